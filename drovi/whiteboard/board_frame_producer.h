#pragma once
// CBoardFrameProducer: the whiteboard as a picture source. CaptureFrame
// builds the recorded lecture frame (640 × 480, 24-bit, bottom-up) on the
// lecture engine's video thread: the white page with its edge, the playing
// movie's frame with its caption line, the current page's shapes at the
// scroll position and the camera picture, square or round; in capture mode a
// grab of the screen under the board's hole instead. RenderBoard draws the
// same board (without the caption line, with the selection frame while not
// recording) for the window. A board of another size than 640 × 480 is
// scaled into the frame.
#include <QImage>
#include <QRect>

#include <cstdint>
#include <memory>
#include <vector>

#include "drovi/whiteboard/board_model.h"
#include "drovi/whiteboard/screen_grabber.h"

class CPictureShape;

class CBoardFrameProducer {
 public:
  // grabber may be null (capture mode then records black).
  CBoardFrameProducer(CBoardModel& model, std::unique_ptr<IScreenGrabber> grabber);

  // One frame into the frame buffer, which it returns (kLectureFrameBytes,
  // rows bottom-up, blue, green, red). Call from one thread; the buffer stays
  // valid and unchanged until the next call.
  const std::vector<uint8_t>& CaptureFrame();
  const std::vector<uint8_t>& Frame() const { return m_frame; }

  // The board for the window: screen becomes an RGB32 picture of the board size.
  void RenderBoard(QImage& screen);

  // A grab of the capture rectangle into picture (RGB32, its size); false when
  // the screen cannot be read.
  bool GrabScreen(QImage& picture);

  // A lecture starts: recording and changed flags on.
  void StartRecording();

  // Capture mode on: the frame becomes the screen under screenHole (screen
  // coordinates; the window makes that area its hole with CaptureModeRegion).
  // The selection is cleared.
  void EnterCaptureMode(const QRect& screenHole);
  // The window moved: the hole is now at screenHole.
  void MoveCaptureHole(const QRect& screenHole);
  // Capture mode off: a snapshot of the hole becomes a picture of the board
  // size on the current page, selected; returned (null when no picture could
  // be made). The changed flag goes off.
  CPictureShape* LeaveCaptureMode();

 private:
  void GrabIntoCanvas();
  void ConvertCanvasToFrame();

  CBoardModel& m_model;
  std::unique_ptr<IScreenGrabber> m_grabber;
  // Used by CaptureFrame only.
  QImage m_canvas;
  QImage m_grab;
  std::vector<uint8_t> m_frame;
};

// Draws the board into painter: white page with its one-pixel black edge, the
// movie frame at (0, 0) with its caption line when withCaption, the current
// page's shapes at the scroll position, the camera picture. The caller holds
// the model's lock. target is the painter's area; the board is scaled to it.
void PaintBoard(QPainter& painter, const QSize& target, CBoardModel& model, bool withCaption);

// An RGB32 picture as 24-bit rows, bottom row first, each stride bytes apart.
void CopyToBottomUpBgr(const QImage& in, uint8_t* out, size_t stride);
