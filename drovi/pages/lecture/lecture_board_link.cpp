/*
 * Forwards the lecture page's calls to the whiteboard window. Every call is skipped when no board
 * was given. The one exception is OpenOnBoard, whose answer depends only on how the path is
 * routed. Movie frames are set together with the subtitle seek under the model's lock, and the
 * board rerenders once that lock is released.
 */
#include "drovi/pages/lecture/lecture_board_link.h"

#include "drovi/pages/whiteboard/board_drop.h"
#include "drovi/pages/drop_routing.h"
#include "drovi/pages/whiteboard/whiteboard_dlg.h"
#include "media/sami_reader.h"

CLectureBoardLink::CLectureBoardLink(CWhiteboardDlg* board) : m_board(board) {
  // The frame source exists only when there is a board, so FrameSource returns null without one.
  if (m_board != nullptr) m_source = std::make_unique<CBoardLectureFrameSource>(m_board->Producer());
}

CLectureBoardLink::~CLectureBoardLink() = default;

void CLectureBoardLink::Repaint() {
  if (m_board != nullptr) m_board->Rerender();
}

// Does nothing without a board. If there is no subtitle reader, only the frame is set.
void CLectureBoardLink::ShowMovieFrame(int width, int height, const std::uint8_t* bits, std::size_t length,
                                       std::uint32_t timeMs, CSamiReader* subtitles) {
  if (m_board == nullptr) return;
  CBoardModel& model = m_board->Model();
  {
    // The engine's video thread reads the caption under the same lock.
    const auto lock = model.Lock();
    // The caption is seeked to the frame's time inside the same locked section that stores the
    // frame, so both change together.
    if (subtitles != nullptr) subtitles->Seek(timeMs);
    m_board->SetMovieFrame(width, height, bits, length);
  }
  // The repaint is requested only after the lock has been released.
  Repaint();
}

void CLectureBoardLink::ClearMovieFrame() {
  if (m_board == nullptr) return;
  m_board->ClearMovieFrame();
  Repaint();
}

void CLectureBoardLink::SetSubtitles(const CSamiReader* reader) {
  if (m_board != nullptr) m_board->Model().SetSubtitles(reader);
}

// Forwards the size to the board window. The recorded frame keeps its fixed size.
void CLectureBoardLink::SetBoardSize(int width, int height) {
  // The window sets the model's size, lays itself out and places the camera.
  if (m_board != nullptr) m_board->SetBoardSize(width, height);
}

void CLectureBoardLink::StartRecording() {
  if (m_board != nullptr) m_board->StartRecording();
}

void CLectureBoardLink::SetRecording(bool on) {
  // Sets only the model's recording flag, unlike StartRecording, which goes through the window.
  if (m_board != nullptr) m_board->Model().SetRecording(on);
}

void CLectureBoardLink::ShowCamera(bool shown) {
  if (m_board != nullptr) m_board->ShowCamera(shown);
}

void CLectureBoardLink::SetCameraRound(bool round) {
  if (m_board != nullptr) m_board->SetCameraRound(round);
}

void CLectureBoardLink::SetCameraSizeCode(int code) {
  if (m_board != nullptr) m_board->SetCameraSizeCode(code);
}

void CLectureBoardLink::SetCameraPosition(int code) {
  if (m_board != nullptr) m_board->SetCameraPosition(code);
}

// The path is routed as a whiteboard-mode drop that is never busy. IsBoardDrop then decides
// whether the route belongs on the board.
bool CLectureBoardLink::OpenOnBoard(const std::string& path) {
  const DropRoute route = RouteDroppedFiles(2, {path}, false);
  if (!IsBoardDrop(route)) return false;
  // The route is applied only when a board exists. The return value is the same either way.
  if (m_board != nullptr) ApplyBoardDrop(*m_board, route);
  return true;
}

void CLectureBoardLink::Hide() {
  if (m_board != nullptr) m_board->hide();
}
