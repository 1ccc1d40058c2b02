/*
 * Paints a track picture with the shared thumb over it, moves the thumb on left presses and on the
 * Up and Down keys, and reports each move to the owner. LoadBitmaps must run before painting or
 * input, because it sets the geometry that SliderThumbAt, SliderValueAtPointer and
 * SliderValueAfterKey read. The widget keeps value, while the page sees range minus value.
 */
#include "widgets/skin_slider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QString>

#include "platform/user_messages.h"
#include "widgets/send_user_message.h"
#include "widgets/skin_bitmaps.h"

CSkinSlider::CSkinSlider(int id, QWidget* parent) : QWidget(parent), m_id(id) {
  setObjectName(QString::number(id));
  setFocusPolicy(Qt::ClickFocus);
}

void CSkinSlider::LoadBitmaps(QObject* owner, int trackId, int originX, int originY, int length, int range,
                              int width, int height, bool horizontal) {
  m_owner = owner;
  m_track = SkinBitmap(trackId, QSize(width, height));
  m_thumb = SkinBitmap(kThumbId, QSize(kThumbSize, kThumbSize));
  // keyStep is carried over, so a SetKeyStep made before loading survives the load.
  m_geometry = {originX, originY, length, range, horizontal, m_geometry.keyStep};
  m_width = width;
  m_height = height;
  // A reload puts the thumb back at value 0, which GetPos reports as the full range.
  m_value = 0;
  resize(width, height);
  update();
}

int CSkinSlider::GetPos() const { return m_geometry.range - m_value; }

void CSkinSlider::SetPos(int pos) {
  m_value = SliderValueForPosition(m_geometry, pos);
  update();
}

void CSkinSlider::SetDisabledFlag(bool disabled) {
  m_disabled = disabled;
  setFocusPolicy(disabled ? Qt::NoFocus : Qt::ClickFocus);
}

void CSkinSlider::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(QPoint(0, 0), m_track, QRect(0, 0, m_width, m_height));
  const SliderPoint thumb = SliderThumbAt(m_geometry, m_value);
  painter.drawImage(QPoint(thumb.x, thumb.y), m_thumb, QRect(0, 0, kThumbSize, kThumbSize));
}

void CSkinSlider::MoveTo(int value) {
  m_value = value;
  update();
  SendUserMessage(m_owner, kMsgSliderPressed, m_id, GetPos());
}

void CSkinSlider::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  event->accept();
  // The press is accepted even when it is ignored, so it does not pass on to the parent.
  if (m_disabled || SliderIsInert(m_geometry)) return;
  const QPoint at = event->position().toPoint();
  MoveTo(SliderValueAtPointer(m_geometry, at.x(), at.y()));
}

void CSkinSlider::keyPressEvent(QKeyEvent* event) {
  const bool up = event->key() == Qt::Key_Up;
  if ((!up && event->key() != Qt::Key_Down) || m_disabled) {
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
  if (SliderIsInert(m_geometry)) return;
  const int value = SliderValueAfterKey(m_geometry, m_value, up);
  // No message is sent when the key step leaves the value unchanged.
  if (value != m_value) MoveTo(value);
}
