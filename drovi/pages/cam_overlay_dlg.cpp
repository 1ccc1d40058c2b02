/*
 * Shows camera frames in a movable child widget. The camera thread scales each frame into
 * m_display under m_bufferMutex and asks for a repaint. The UI thread reads that buffer under the
 * lock to paint, and Resize reallocates it under the lock. The widget can be masked to an ellipse,
 * is dragged with the left button inside its parent, and reports its place on release.
 */
#include "drovi/pages/cam_overlay_dlg.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>

#include "drovi/pages/cam_overlay_scaler.h"
#include "drovi/whiteboard/region_from_mask.h"
#include "platform/video_format.h"

namespace {

constexpr ColorRef kWhite = 0xFFFFFF;

}  // namespace

CCamOverlayDlg::CCamOverlayDlg(QWidget* parent) : QWidget(parent) {
  // paintEvent fills every pixel, so Qt need not erase first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  m_display.assign(CamDisplayBytes(m_displayWidth, m_displayHeight), 0);
  resize(m_displayWidth, m_displayHeight);
}

bool CCamOverlayDlg::ShowCamFrame(const uint8_t* data, size_t length, int width, int height) {
  {
    // The camera thread never waits: while the UI thread holds the buffer, the frame is dropped
    // and false is returned.
    std::unique_lock lock(m_bufferMutex, std::try_to_lock);
    if (!lock.owns_lock()) return false;
    if (!ScaleCamPicture(data, length, width, height, m_display.data(), m_display.size(), m_displayWidth,
                         m_displayHeight))
      return false;
    m_cameraFrameSize = QSize(width, height);
    // The listener runs on the camera thread under the lock, so Resize cannot reallocate the
    // buffer it is given during the call.
    if (m_frameListener) m_frameListener(m_displayWidth, m_displayHeight, m_display.data(), m_display.size());
  }
  m_repaint.Post();
  return true;
}

void CCamOverlayDlg::Resize(int left, int top, int right, int bottom) {
  const int width = std::max(1, right - left);
  // At least 1, so right == left still gives a 1 × 1 buffer.
  const int height = std::max(1, bottom - top);
  {
    std::lock_guard lock(m_bufferMutex);
    m_displayWidth = width;
    m_displayHeight = height;
    // Zero-filled, so black shows until the next frame arrives.
    m_display.assign(CamDisplayBytes(width, height), 0);
  }
  resize(width, height);
  update();
}

void CCamOverlayDlg::SetRoundShape(int left, int top, int right, int bottom) {
  QImage mask(size(), QImage::Format_RGB32);
  mask.fill(Qt::white);
  {
    QPainter painter(&mask);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // A QRect built from two corners includes both, so right - 1 and bottom - 1 keep the ellipse
    // right - left wide and bottom - top high.
    painter.drawEllipse(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
  }
  setMask(RegionFromMask(mask, kWhite, 0));
  m_round = true;
  update();
}

void CCamOverlayDlg::SetSquareShape() {
  setMask(QRegion(rect()));
  m_round = false;
  update();
}

QRect CCamOverlayDlg::GetPositionInParent() {
  m_positionInParent = geometry();
  return m_positionInParent;
}

void CCamOverlayDlg::SetFrameListener(FrameListener listener) {
  std::lock_guard lock(m_bufferMutex);
  m_frameListener = std::move(listener);
}

QSize CCamOverlayDlg::DisplaySize() const {
  std::lock_guard lock(m_bufferMutex);
  return {m_displayWidth, m_displayHeight};
}

QSize CCamOverlayDlg::CameraFrameSize() const {
  std::lock_guard lock(m_bufferMutex);
  return m_cameraFrameSize;
}

QImage CCamOverlayDlg::DisplayImage() const {
  std::lock_guard lock(m_bufferMutex);
  // The buffer's rows in memory order are the picture's rows bottom first.
  const QImage bottomUp(m_display.data(), m_displayWidth, m_displayHeight,
                        static_cast<qsizetype>(DibStride(m_displayWidth, 24)), QImage::Format_BGR888);
  // mirrored makes a separate image, so the result stays valid after the lock is released and the
  // buffer changes.
  return bottomUp.mirrored(false, true);
}

void CCamOverlayDlg::paintEvent(QPaintEvent*) {
  const QImage picture = DisplayImage();
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  painter.drawImage(0, 0, picture);
}

void CCamOverlayDlg::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  m_dragging = true;
  m_pressGlobal = event->globalPosition().toPoint();
  m_pressPosition = pos();
}

void CCamOverlayDlg::mouseMoveEvent(QMouseEvent* event) {
  if (!m_dragging || !(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
  // Pressed at (500, 300) with the widget at (20, 40), a mouse at (530, 290) asks for (50, 30)
  // before the clamp.
  move(KeptInsideParent(m_pressPosition + (event->globalPosition().toPoint() - m_pressGlobal)));
}

void CCamOverlayDlg::mouseReleaseEvent(QMouseEvent* event) {
  if (!m_dragging || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  m_dragging = false;
  const QRect rect = GetPositionInParent();
  if (m_movedListener) m_movedListener(rect);
}

QPoint CCamOverlayDlg::KeptInsideParent(QPoint position) const {
  const QWidget* parent = parentWidget();
  if (parent == nullptr) return position;
  const int keepX = std::min(kKeptInside, width());
  const int keepY = std::min(kKeptInside, height());
  // At least keepX columns stay inside the parent. std::max lifts the upper bound to the lower one
  // when the parent is narrower than 2 keepX - width, so clamp always gets an ordered range.
  const int x = std::clamp(position.x(), keepX - width(), std::max(keepX - width(), parent->width() - keepX));
  const int y = std::clamp(position.y(), keepY - height(), std::max(keepY - height(), parent->height() - keepY));
  return {x, y};
}
