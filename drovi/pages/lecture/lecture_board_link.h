#pragma once
// Every call the lecture page makes into the whiteboard window, in one
// place: the movie frame and its subtitles, the board size, the recording
// flags, the camera overlay, the files that open on the board, and the
// board as the engine's picture source. All on the UI thread.
#include <memory>
#include <string>

#include "drovi/recording/board_lecture_frame_source.h"

class CSamiReader;
class CWhiteboardDlg;

class CLectureBoardLink {
 public:
  explicit CLectureBoardLink(CWhiteboardDlg* board);
  ~CLectureBoardLink();

  bool HasBoard() const { return m_board != nullptr; }

  // The movie's frame (24-bit bottom-up rows padded to four bytes) and the
  // subtitles (the board's, or null) seeked to its time, then the board
  // repaints.
  void ShowMovieFrame(int width, int height, const std::uint8_t* bits, std::size_t length, std::uint32_t timeMs,
                      CSamiReader* subtitles);
  void ClearMovieFrame();
  // The reader must stay alive until it is replaced here (null: none).
  void SetSubtitles(const CSamiReader* reader);

  // The board's size; the recorded frame stays 640 × 480.
  void SetBoardSize(int width, int height);
  // A lecture starts (recording and changed flags on) or ends.
  void StartRecording();
  void SetRecording(bool on);
  // The engine's picture source (null without a board).
  ILectureFrameSource* FrameSource() { return m_source.get(); }

  // The camera overlay: shown or hidden, round or square, size code 0-2,
  // position code 0-8.
  void ShowCamera(bool shown);
  void SetCameraRound(bool round);
  void SetCameraSizeCode(int code);
  void SetCameraPosition(int code);

  // A file chosen with "영화로드" that belongs on the board (pictures,
  // documents, board files) goes there as a drop on the main window does
  // (board_drop.h): true. False for movies.
  bool OpenOnBoard(const std::string& path);

  void Hide();

 private:
  void Repaint();

  CWhiteboardDlg* m_board;
  std::unique_ptr<CBoardLectureFrameSource> m_source;
};
