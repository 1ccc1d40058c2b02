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

// The frame's row y counted from the top in a bottom-up picture.
std::uint8_t* RowFromTop(std::uint8_t* picture, std::size_t stride, int height, int y) {
  return picture + static_cast<std::size_t>(height - 1 - y) * stride;
}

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
  m_picture.assign(static_cast<std::size_t>(Stride()) * m_height, 0);
  if (m_picture.empty()) m_picture.shrink_to_fit();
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

void CMovieComposerCompositor::ComposeFrame(const std::uint8_t* frame, std::size_t size) {
  if (m_picture.empty() || frame == nullptr) return;
  if (m_fill) {
    // Never more than was delivered, never more than the picture holds.
    const std::size_t bytes = std::min(size, m_picture.size());
    std::memcpy(m_picture.data(), frame, bytes);
    if (bytes < m_picture.size()) std::memset(m_picture.data() + bytes, 0, m_picture.size() - bytes);
    return;
  }
  std::fill(m_picture.begin(), m_picture.end(), std::uint8_t{0});
  const std::size_t sourceStride = DibStride(m_sourceWidth, 24);
  if (sourceStride == 0 || m_sourceHeight == 0) return;
  const int rows = std::min(m_sourceHeight, m_height - m_y);
  const int columns = std::min(m_sourceWidth, m_width - m_x);
  if (rows <= 0 || columns <= 0) return;
  const std::size_t stride = Stride();
  for (int y = 0; y < rows; ++y) {
    // Source row y from the top lies at (source height - 1 - y) in its bottom-up rows.
    const std::size_t sourceOffset = static_cast<std::size_t>(m_sourceHeight - 1 - y) * sourceStride;
    if (sourceOffset + static_cast<std::size_t>(columns) * 3 > size) continue;
    std::memcpy(RowFromTop(m_picture.data(), stride, m_height, m_y + y) + static_cast<std::size_t>(m_x) * 3,
                frame + sourceOffset, static_cast<std::size_t>(columns) * 3);
  }
}

void CMovieComposerCompositor::DrawCaption(const CSubtitleItem& caption, const QFont& font) {
  if (m_picture.empty() || m_band.isNull()) return;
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
  const int rows = std::min(kBandRows, m_height);
  for (int r = 0; r < rows; ++r) {
    // Band row r covers picture row height - rows + r from the top.
    const std::uint8_t* band = m_band.constScanLine(kBandRows - rows + r);
    std::uint8_t* out = RowFromTop(m_picture.data(), stride, m_height, m_height - rows + r);
    for (int x = 0; x < m_width; ++x, band += 3, out += 3) {
      if ((band[0] | band[1] | band[2]) == 0) continue;
      out[0] = band[2];
      out[1] = band[1];
      out[2] = band[0];
    }
  }
}

void CMovieComposerCompositor::DrawMark() {
  if (m_picture.empty() || m_mark.isNull()) return;
  const std::size_t stride = Stride();
  const int columns = std::min(kMarkWidth, m_width);
  for (int r = 0; r < kMarkHeight && kMarkTopRow + r < m_height; ++r) {
    const std::uint8_t* mark = m_mark.constScanLine(r);
    std::uint8_t* out = RowFromTop(m_picture.data(), stride, m_height, kMarkTopRow + r);
    for (int x = 0; x < columns; ++x, mark += 3, out += 3) {
      out[0] = mark[2];
      out[1] = mark[1];
      out[2] = mark[0];
    }
  }
}

std::vector<std::uint8_t> CMovieComposerCompositor::TakePicture(std::vector<std::uint8_t> spare) {
  if (m_picture.empty()) return {};
  if (spare.size() != m_picture.size()) spare.resize(m_picture.size());
  m_picture.swap(spare);
  return spare;
}

QImage CMovieComposerCompositor::DisplayImage() {
  if (m_picture.empty()) return {};
  const QSize size(m_width, m_height);
  const auto reusable = [&](const QImage& image) {
    return image.isDetached() && image.size() == size && image.format() == QImage::Format_BGR888;
  };
  QImage* image = reusable(m_shown[0]) ? &m_shown[0] : reusable(m_shown[1]) ? &m_shown[1] : nullptr;
  if (image != nullptr) {
    // The display's last reference was dropped on its own thread: see its
    // reads before writing over them.
    std::atomic_thread_fence(std::memory_order_acquire);
  } else {
    image = &m_shown[m_nextShown];
    m_nextShown = 1 - m_nextShown;
    *image = QImage(size, QImage::Format_BGR888);
    if (image->isNull()) return {};
  }
  const std::size_t stride = Stride();
  std::uint8_t* rows = image->bits();
  const auto lineBytes = static_cast<std::size_t>(image->bytesPerLine());
  const std::size_t rowBytes = std::min(stride, lineBytes);
  for (int y = 0; y < m_height; ++y) {
    std::memcpy(rows + static_cast<std::size_t>(y) * lineBytes, RowFromTop(m_picture.data(), stride, m_height, y),
                rowBytes);
  }
  return *image;
}

void CMovieComposerCompositor::Release() {
  m_picture.clear();
  m_picture.shrink_to_fit();
  m_band = QImage();
  m_bandDrawn = false;
  m_mark = QImage();
  m_shown[0] = QImage();
  m_shown[1] = QImage();
}
