/*
 * Animates an effect on a button-derived widget. SetSamples copies two frame-form samples and
 * resets the work picture. Start arms a single-shot timer whose Tick lets the animation rewrite
 * the work picture, then arms it again while running. Stop puts the plain picture back, and each
 * new work picture becomes the QImage that paintEvent stretches over the window.
 */
#include "drovitong/stage/effect_preview_window.h"

#include <QMouseEvent>
#include <QPainter>

#include "drovitong/stage/stage_widget.h"
#include "drovitong/timeline/frame_form.h"

CEffectPreviewWindow::CEffectPreviewWindow(QWidget* parent) : QAbstractButton(parent) {
  // Each frame covers the whole window: its ticks repaint nothing behind it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  m_timer.setSingleShot(true);
  connect(&m_timer, &QTimer::timeout, this, &CEffectPreviewWindow::Tick);
}

bool CEffectPreviewWindow::SetSamples(std::span<const std::uint8_t> picture, std::span<const std::uint8_t> previous,
                                      int width, int height) {
  const std::size_t bytes = FrameFormBytes(width, height);
  // Each sample must hold at least the frame-form size for width × height; extra bytes are
  // ignored, and a refusal leaves the earlier samples in place.
  if (bytes == 0 || picture.size() < bytes || previous.size() < bytes) return false;
  m_picture.assign(picture.begin(), picture.begin() + static_cast<std::ptrdiff_t>(bytes));
  m_previous.assign(previous.begin(), previous.begin() + static_cast<std::ptrdiff_t>(bytes));
  m_work = m_picture;
  m_width = width;
  m_height = height;
  m_image = FrameFormToImage(m_work, m_width, m_height);
  update();
  return true;
}

void CEffectPreviewWindow::SetEffect(int effect) { m_animation.SetEffect(effect); }

void CEffectPreviewWindow::Start() {
  m_running = true;
  m_timer.start(m_animation.IntervalMs());
}

void CEffectPreviewWindow::Stop() {
  const bool wasRunning = m_running;
  m_running = false;
  m_timer.stop();
  m_animation.SetEffect(0);
  // Only a window that was running puts its plain picture back and repaints; Stop on an idle
  // window changes nothing shown.
  if (wasRunning && !m_picture.empty()) {
    m_work = m_picture;
    m_image = FrameFormToImage(m_work, m_width, m_height);
    update();
  }
}

void CEffectPreviewWindow::Tick() {
  m_timer.stop();
  if (m_animation.Tick(m_picture, m_previous, m_work, m_width, m_height)) {
    m_image = FrameFormToImage(m_work, m_width, m_height);
    update();
  }
  // The interval is asked for again after each tick, so it follows any effect change made
  // meanwhile.
  if (m_running) m_timer.start(m_animation.IntervalMs());
}

void CEffectPreviewWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (m_image.isNull())
    painter.fillRect(rect(), palette().window());
  else
    painter.drawImage(rect(), m_image);
  if (m_outlined) {
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

void CEffectPreviewWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    m_outlined = true;
    update();
  }
  QAbstractButton::mousePressEvent(event);
}
