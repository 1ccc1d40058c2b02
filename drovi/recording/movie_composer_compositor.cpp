#include "drovi/recording/movie_composer_compositor.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "media/dib_image.h"

namespace {

// The program's own mark: its name in white on dark blue.
QImage DrawnMark() {
  QImage mark(CMovieComposerCompositor::kMarkWidth, CMovieComposerCompositor::kMarkHeight, QImage::Format_RGB888);
  mark.fill(QColor(24, 40, 96));
  QPainter painter(&mark);
  QFont font = painter.font();
  font.setPixelSize(13);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(mark.rect(), Qt::AlignCenter, QStringLiteral("Orvanta"));
  return mark;
}

}  // namespace

void CMovieComposerCompositor::SetSourceSize(int width, int height) {
  m_sourceWidth = std::max(width, 0);
  m_sourceHeight = std::max(height, 0);
}

void CMovieComposerCompositor::SetFrameSize(int width, int height, bool fill) {
  m_width = std::max(width, 0);
  m_height = std::max(height, 0);
  m_fill = fill;
  m_x = 0;
  m_y = 0;
  m_picture = m_width > 0 && m_height > 0 ? QImage(m_width, m_height, QImage::Format_BGR888) : QImage();
  if (!m_picture.isNull()) m_picture.fill(0);
  m_band = m_width > 0 ? QImage(m_width, kBandRows, QImage::Format_RGB888) : QImage();
  if (!m_band.isNull()) m_band.fill(Qt::black);
  m_bandDrawn = false;
}

void CMovieComposerCompositor::SetPlacement(int code) {
  const int dw = std::max(m_width - m_sourceWidth, 0);
  const int dh = std::max(m_height - m_sourceHeight, 0);
  // x: left, centre or right; y: top, middle or bottom, as the codes list them.
  static constexpr int kColumn[9] = {0, 1, 2, 1, 0, 2, 0, 1, 2};
  static constexpr int kRow[9] = {0, 0, 0, 1, 1, 1, 2, 2, 2};
  if (code < 0 || code > 8) code = 0;
  m_x = kColumn[code] == 0 ? 0 : kColumn[code] == 1 ? dw / 2 : dw;
  m_y = kRow[code] == 0 ? 0 : kRow[code] == 1 ? dh / 2 : dh;
}

bool CMovieComposerCompositor::LoadMarkPicture(const std::string& path) {
  if (path.empty()) {
    m_mark = DrawnMark();
    return true;
  }
  CDibImage picture;
  if (picture.LoadFile(path) != 1) {
    m_mark = QImage();
    return false;
  }
  // The picture's top-left 80 x 20 pixels; black where it is smaller.
  const QImage topDown = picture.BottomUpView().mirrored(false, true).convertToFormat(QImage::Format_RGB888);
  QImage mark(kMarkWidth, kMarkHeight, QImage::Format_RGB888);
  mark.fill(Qt::black);
  QPainter painter(&mark);
  painter.drawImage(0, 0, topDown, 0, 0, kMarkWidth, kMarkHeight);
  painter.end();
  m_mark = mark;
  return true;
}

void CMovieComposerCompositor::ReplacePicture(QImage spare) {
  if (m_picture.isNull()) return;  // released, or no size yet
  if (spare.size() == QSize(m_width, m_height) && spare.format() == QImage::Format_BGR888 && spare.isDetached()) {
    m_picture = std::move(spare);
  }
}

std::uint8_t* CMovieComposerCompositor::FreshRows() {
  if (m_picture.isDetached()) return Rows();
  m_picture = QImage(m_width, m_height, QImage::Format_BGR888);
  return m_picture.bits();
}

std::uint8_t* CMovieComposerCompositor::Rows() {
  // The last other copy may have been let go on another thread, which QImage
  // tells with a relaxed load: the fence orders the writes that follow after
  // that copy's reads. (bits() copies a picture still shared.) The thread
  // sanitizer models no fences, nor sees Qt's own atomics.
#if !defined(__SANITIZE_THREAD__)
  std::atomic_thread_fence(std::memory_order_acquire);
#endif
  return m_picture.bits();
}

void CMovieComposerCompositor::ComposeFrame(const std::uint8_t* frame, std::size_t size) {
  if (m_picture.isNull() || frame == nullptr) return;
  std::uint8_t* picture = FreshRows();
  if (picture == nullptr) return;
  const std::size_t stride = Stride();
  if (m_fill) {
    // Never more than was delivered, never more than the picture holds: the
    // frame's bottom-up row r is the picture's row height - 1 - r.
    for (int r = 0; r < m_height; ++r) {
      const std::size_t offset = static_cast<std::size_t>(r) * stride;
      const std::size_t bytes = offset < size ? std::min(stride, size - offset) : 0;
      std::uint8_t* out = picture + static_cast<std::size_t>(m_height - 1 - r) * stride;
      if (bytes > 0) std::memcpy(out, frame + offset, bytes);
      if (bytes < stride) std::memset(out + bytes, 0, stride - bytes);
    }
    return;
  }
  std::memset(picture, 0, PictureBytes());
  const std::size_t sourceStride = DibStride(m_sourceWidth, 24);
  if (sourceStride == 0 || m_sourceHeight == 0) return;
  const int rows = std::min(m_sourceHeight, m_height - m_y);
  const int columns = std::min(m_sourceWidth, m_width - m_x);
  if (rows <= 0 || columns <= 0) return;
  for (int y = 0; y < rows; ++y) {
    // Source row y from the top lies at (source height - 1 - y) in its bottom-up rows.
    const std::size_t sourceOffset = static_cast<std::size_t>(m_sourceHeight - 1 - y) * sourceStride;
    if (sourceOffset + static_cast<std::size_t>(columns) * 3 > size) continue;
    std::memcpy(picture + static_cast<std::size_t>(m_y + y) * stride + static_cast<std::size_t>(m_x) * 3,
                frame + sourceOffset, static_cast<std::size_t>(columns) * 3);
  }
}

void CMovieComposerCompositor::DrawCaption(const CSubtitleItem& caption, const QFont& font) {
  if (m_picture.isNull() || m_band.isNull()) return;
  if (!m_bandDrawn || caption.Text() != m_bandText || caption.Color() != m_bandColor) {
    m_band.fill(Qt::black);
    if (!caption.Text().empty()) {
      QPainter painter(&m_band);
      painter.setFont(font);
      const SCaptionColor colour = caption.Color();
      painter.setPen(QColor(colour.red, colour.green, colour.blue));
      painter.drawText(m_band.rect(), Qt::AlignCenter | Qt::TextWordWrap, QString::fromStdString(caption.Text()));
    }
    m_bandText = caption.Text();
    m_bandColor = caption.Color();
    m_bandDrawn = true;
  }
  if (m_bandText.empty()) return;
  const std::size_t stride = Stride();
  std::uint8_t* picture = Rows();
  const int rows = std::min(kBandRows, m_height);
  for (int r = 0; r < rows; ++r) {
    // Band row r covers picture row height - rows + r from the top.
    const std::uint8_t* band = m_band.constScanLine(kBandRows - rows + r);
    std::uint8_t* out = picture + static_cast<std::size_t>(m_height - rows + r) * stride;
    for (int x = 0; x < m_width; ++x, band += 3, out += 3) {
      if ((band[0] | band[1] | band[2]) == 0) continue;
      out[0] = band[2];
      out[1] = band[1];
      out[2] = band[0];
    }
  }
}

void CMovieComposerCompositor::DrawMark() {
  if (m_picture.isNull() || m_mark.isNull()) return;
  const std::size_t stride = Stride();
  std::uint8_t* picture = Rows();
  const int columns = std::min(kMarkWidth, m_width);
  for (int r = 0; r < kMarkHeight && kMarkTopRow + r < m_height; ++r) {
    const std::uint8_t* mark = m_mark.constScanLine(r);
    std::uint8_t* out = picture + static_cast<std::size_t>(kMarkTopRow + r) * stride;
    for (int x = 0; x < columns; ++x, mark += 3, out += 3) {
      out[0] = mark[2];
      out[1] = mark[1];
      out[2] = mark[0];
    }
  }
}

void CMovieComposerCompositor::Release() {
  m_picture = QImage();
  m_band = QImage();
  m_bandDrawn = false;
  m_mark = QImage();
}
