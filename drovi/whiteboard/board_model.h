#pragma once
// CBoardModel: everything the whiteboard shows and records: its pages, the
// current page and scroll position, the drawing style, the selection, the
// playing movie's frame with the subtitles, the camera picture and the board's
// flags. The board window owns it; the lecture engine's video thread reads it
// through CBoardFrameProducer while the window edits it.
//
// Threads: one lock guards all of it. Every method here takes the lock itself;
// a caller that works on pages, shapes or the selection through the pointers
// and references it gets holds Lock() for as long as it uses them, so that a
// frame being recorded never reads a shape, a page or a picture that another
// thread is changing or freeing.
#include <QPoint>
#include <QRect>
#include <QSize>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "drovi/whiteboard/shape_list.h"
#include "drovi/whiteboard/whiteboard_shape.h"
#include "media/dib_image.h"

class CSamiReader;

// The recorded lecture frame: always 640 × 480, 24-bit, bottom-up.
inline constexpr int kLectureFrameWidth = 640;
inline constexpr int kLectureFrameHeight = 480;
inline constexpr size_t kLectureFrameBytes = size_t{kLectureFrameWidth} * kLectureFrameHeight * 3;
// The board scrolls over a 1024 × 1024 area.
inline constexpr int kBoardScrollExtent = 1024;
// Movie frames and camera pictures larger than this are refused.
inline constexpr int kMaxBoardPictureSide = 4096;

class CBoardModel {
 public:
  // One empty page, current; board 640 × 480.
  CBoardModel();
  CBoardModel(const CBoardModel&) = delete;
  CBoardModel& operator=(const CBoardModel&) = delete;

  // Held while using pages, shapes, the selection or the style.
  std::unique_lock<std::recursive_mutex> Lock() const { return std::unique_lock(m_mutex); }

  // Pages. The references stay valid while the page exists (hold Lock()).
  int PageCount() const;
  int CurrentPageIndex() const;
  CShapeList& Page(int index);
  CShapeList& CurrentPage();
  // A new empty page at the end becomes current.
  CShapeList& AddPage();
  // Pages made elsewhere (a board file read whole) appended in one step, as
  // AddPage appends each: the last becomes current and the board is changed.
  // Nothing changes for none.
  void AppendPages(std::vector<std::unique_ptr<CShapeList>> pages);
  // The page at index (the last one when index lies beyond), scroll at 0.
  void SelectPage(int index);
  // Hides the current page's shapes; unless a lecture is being recorded the
  // page then goes: the previous page (or else the next) becomes current, and
  // the only page is emptied instead. The selection is cleared.
  void DeleteCurrentPage();

  // The settings new shapes take.
  CShapeStyle& Style() { return m_style; }

  // The selected shape (on the current page) and the selection frame.
  CShape* Selected() const;
  void Select(CShape* shape);
  CWhiteboardShape& Frame() { return m_frame; }

  // Board size (640 × 480 unless the window sets another) and scroll
  // position, kept within 0 … 1024 − board size.
  QSize BoardSize() const;
  void SetBoardSize(int width, int height);
  QPoint Scroll() const;
  void SetScroll(int x, int y);

  // The playing movie's frame: width × height, 24-bit bottom-up rows padded
  // to four bytes. Copies at most what the frame holds (a shorter buffer
  // leaves the rest black); a frame of another size replaces the buffer.
  // False, and no frame, for sizes outside 1 … 4096.
  bool SetMovieFrame(int width, int height, const uint8_t* bits, size_t length);
  void ClearMovieFrame();
  bool HasMovieFrame() const;
  // The subtitles whose current caption is drawn under the movie frame, or
  // null. The reader must stay loaded until it is replaced here.
  void SetSubtitles(const CSamiReader* reader);

  // The camera picture: shown or not, round (an ellipse in its rectangle) or
  // square, its rectangle in board coordinates.
  void SetCamera(bool shown, bool round, const QRect& rect);
  // The latest camera picture (24-bit bottom-up rows padded to four bytes),
  // published by the camera side; the same rules as SetMovieFrame.
  bool SetCameraPicture(int width, int height, const uint8_t* bits, size_t length);

  // Capture mode: the recorded frame becomes a grab of screenRect (screen
  // coordinates), the hole of the board window.
  void SetCapture(bool on, const QRect& screenRect);
  bool Capture() const;
  QRect CaptureRect() const;

  bool Recording() const { return m_recording; }
  void SetRecording(bool on) { m_recording = on; }
  bool Changed() const { return m_changed; }
  void SetChanged(bool on) { m_changed = on; }

  // For the frame producer (hold Lock()).
  const CDibImage& MovieFrame() const { return m_movie; }
  const CSamiReader* Subtitles() const { return m_subtitles; }
  bool CameraShown() const { return m_cameraShown; }
  bool CameraRound() const { return m_cameraRound; }
  const QRect& CameraRect() const { return m_cameraRect; }
  const CDibImage& CameraPicture() const { return m_camera; }

 private:
  void ClampScroll();

  mutable std::recursive_mutex m_mutex;
  std::vector<std::unique_ptr<CShapeList>> m_pages;
  int m_current = 0;
  CShapeStyle m_style;
  CShape* m_selected = nullptr;
  CWhiteboardShape m_frame;
  QSize m_boardSize{kLectureFrameWidth, kLectureFrameHeight};
  QPoint m_scroll;
  CDibImage m_movie;
  const CSamiReader* m_subtitles = nullptr;
  bool m_cameraShown = false;
  bool m_cameraRound = false;
  QRect m_cameraRect;
  CDibImage m_camera;
  bool m_capture = false;
  QRect m_captureRect;
  std::atomic<bool> m_recording{false};
  std::atomic<bool> m_changed{false};
};
