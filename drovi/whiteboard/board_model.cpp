/*
 * Holds the whiteboard state behind one recursive mutex. Every public method takes Lock() itself,
 * so AddPage and the others can call Select while already holding it. The shown methods never
 * leave the page list empty, so m_current always names a page. ClampScroll runs after each change
 * of scroll, board size or page, and keeps the selection frame's scroll in step.
 */
#include "drovi/whiteboard/board_model.h"

#include <algorithm>
#include <cstring>

namespace {

// Copies a bottom-up 24-bit picture into image, remaking it for another size.
bool CopyPicture(CDibImage& image, int width, int height, const uint8_t* bits, size_t length) {
  // Out-of-range sizes, or a positive length with no bytes, empty the picture, so HasMovieFrame
  // reports false rather than keeping a stale frame.
  if (width <= 0 || height <= 0 || width > kMaxBoardPictureSide || height > kMaxBoardPictureSide ||
      (bits == nullptr && length > 0)) {
    image = CDibImage();
    return false;
  }
  // The buffer is remade only when the size or depth differs; a frame of the same size is copied
  // into the existing buffer.
  if (image.IsEmpty() || image.Width() != width || image.Height() != height ||
      image.BitCount() != 24) {
    if (!image.Create(width, height, 24, 0)) {
      image = CDibImage();
      return false;
    }
  }
  // For example, 1920-byte rows × 480 give 921600 bytes; a longer buffer is cut to that.
  const size_t size = static_cast<size_t>(image.Stride()) * static_cast<size_t>(height);
  const size_t copied = std::min(size, length);
  if (copied > 0) std::memcpy(image.Bits(), bits, copied);
  // A shorter buffer, or none at all with length 0, leaves the remaining bytes zero, that is
  // black.
  if (copied < size) std::memset(image.Bits() + copied, 0, size - copied);
  return true;
}

}  // namespace

CBoardModel::CBoardModel() { m_pages.push_back(std::make_unique<CShapeList>()); }

int CBoardModel::PageCount() const {
  auto lock = Lock();
  return static_cast<int>(m_pages.size());
}

int CBoardModel::CurrentPageIndex() const {
  auto lock = Lock();
  return m_current;
}

CShapeList& CBoardModel::Page(int index) {
  auto lock = Lock();
  return *m_pages.at(static_cast<size_t>(index));
}

CShapeList& CBoardModel::CurrentPage() {
  auto lock = Lock();
  return *m_pages[static_cast<size_t>(m_current)];
}

CShapeList& CBoardModel::AddPage() {
  auto lock = Lock();
  m_pages.push_back(std::make_unique<CShapeList>());
  m_current = static_cast<int>(m_pages.size()) - 1;
  Select(nullptr);
  m_changed = true;
  return *m_pages.back();
}

void CBoardModel::AppendPages(std::vector<std::unique_ptr<CShapeList>> pages) {
  auto lock = Lock();
  const size_t before = m_pages.size();
  for (auto& page : pages)
    if (page) m_pages.push_back(std::move(page));
  // All pages were null or none were given: the current page, the selection and the changed flag
  // stay as they were.
  if (m_pages.size() == before) return;
  m_current = static_cast<int>(m_pages.size()) - 1;
  Select(nullptr);
  m_changed = true;
}

void CBoardModel::SelectPage(int index) {
  auto lock = Lock();
  // An index past the end picks the last page, and a negative one picks the first.
  m_current = std::clamp(index, 0, static_cast<int>(m_pages.size()) - 1);
  m_scroll = QPoint();
  ClampScroll();
  Select(nullptr);
}

void CBoardModel::DeleteCurrentPage() {
  auto lock = Lock();
  Select(nullptr);
  CurrentPage().HideAll();
  m_changed = true;
  // While recording, the hidden page stays, so page indices are unchanged; it is marked changed
  // either way.
  if (m_recording) return;
  if (m_pages.size() == 1) {
    m_pages.front()->DeleteAll();
    return;
  }
  // Erasing index m_current and then stepping back makes the previous page current; from page 0
  // the next page slides into index 0.
  m_pages.erase(m_pages.begin() + m_current);
  if (m_current > 0) --m_current;
}

CShape* CBoardModel::Selected() const {
  auto lock = Lock();
  return m_selected;
}

void CBoardModel::Select(CShape* shape) {
  auto lock = Lock();
  m_selected = shape;
  if (shape)
    m_frame.Set(shape->Rect(), shape->Kind());
  else
    m_frame.Clear();
}

QSize CBoardModel::BoardSize() const {
  auto lock = Lock();
  return m_boardSize;
}

void CBoardModel::SetBoardSize(int width, int height) {
  auto lock = Lock();
  // Clamped to 1 … 1024 so the scroll range 0 … 1024 − size never goes negative.
  m_boardSize = QSize(std::clamp(width, 1, kBoardScrollExtent), std::clamp(height, 1, kBoardScrollExtent));
  ClampScroll();
}

QPoint CBoardModel::Scroll() const {
  auto lock = Lock();
  return m_scroll;
}

void CBoardModel::SetScroll(int x, int y) {
  auto lock = Lock();
  m_scroll = QPoint(x, y);
  ClampScroll();
}

// Callers hold the lock. With a 640 × 480 board, x stays in 0 … 384 and y in 0 … 544.
void CBoardModel::ClampScroll() {
  m_scroll.setX(std::clamp(m_scroll.x(), 0, kBoardScrollExtent - m_boardSize.width()));
  m_scroll.setY(std::clamp(m_scroll.y(), 0, kBoardScrollExtent - m_boardSize.height()));
  m_frame.SetScroll(m_scroll.x(), m_scroll.y());
}

bool CBoardModel::SetMovieFrame(int width, int height, const uint8_t* bits, size_t length) {
  auto lock = Lock();
  return CopyPicture(m_movie, width, height, bits, length);
}

void CBoardModel::ClearMovieFrame() {
  auto lock = Lock();
  m_movie = CDibImage();
}

bool CBoardModel::HasMovieFrame() const {
  auto lock = Lock();
  return !m_movie.IsEmpty();
}

void CBoardModel::SetSubtitles(const CSamiReader* reader) {
  auto lock = Lock();
  m_subtitles = reader;
}

void CBoardModel::SetCamera(bool shown, bool round, const QRect& rect) {
  auto lock = Lock();
  m_cameraShown = shown;
  m_cameraRound = round;
  m_cameraRect = rect;
}

bool CBoardModel::SetCameraPicture(int width, int height, const uint8_t* bits, size_t length) {
  auto lock = Lock();
  return CopyPicture(m_camera, width, height, bits, length);
}

void CBoardModel::SetCapture(bool on, const QRect& screenRect) {
  auto lock = Lock();
  m_capture = on;
  m_captureRect = screenRect;
}

bool CBoardModel::Capture() const {
  auto lock = Lock();
  return m_capture;
}

QRect CBoardModel::CaptureRect() const {
  auto lock = Lock();
  return m_captureRect;
}
