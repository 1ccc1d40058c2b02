/*
 * Implements the position bar. Each setter passes milliseconds to the seek-bar arithmetic on m_bar
 * and repaints. paintEvent draws the track, then, when there is a thumb, the green end line and
 * the thumb. A left release hands the x coordinate to SeekBarRelease and, if the position changed,
 * posts kMsgSeekBar to the owner.
 */
#include "widgets/seek_bar.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/user_messages.h"
#include "widgets/send_user_message.h"
#include "widgets/skin_bitmaps.h"

CSeekBar::CSeekBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("seekBar"));
  m_track = SkinBitmap(kTrackId, QSize(kSeekBarWidth, kSeekBarHeight));
  m_thumb = SkinBitmap(kThumbId, QSize(kThumbSize, kThumbSize));
  resize(kSeekBarWidth, kSeekBarHeight);
}

void CSeekBar::SetLength(std::int64_t ms) {
  SeekBarSetLength(m_bar, ms);
  update();
}

void CSeekBar::SetPosition(std::int64_t ms) {
  SeekBarSetPosition(m_bar, ms);
  update();
}

void CSeekBar::SetEnd(std::int64_t ms) {
  SeekBarSetEnd(m_bar, ms);
  update();
}

void CSeekBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(QPoint(0, 0), m_track, QRect(0, 0, kSeekBarWidth, kSeekBarHeight));
  // With no thumb only the track is drawn, not the end line either.
  if (m_bar.thumbX == kSeekBarNoThumb) return;
  painter.setPen(QColor(0x00, 0xFF, 0x00));
  // The green line runs along row 9 from the start of the track to the end marker.
  painter.drawLine(kSeekBarTrackStart, 9, m_bar.endX + kSeekBarTrackStart, 9);
  painter.drawImage(QPoint(m_bar.thumbX + 3, 6), m_thumb, QRect(0, 0, kThumbSize, kThumbSize));
}

void CSeekBar::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  event->accept();
  // SeekBarRelease refuses while locked or with no length; the click is still accepted, but
  // nothing is repainted or sent.
  if (!SeekBarRelease(m_bar, static_cast<int>(event->position().x()))) return;
  update();
  // m_owner is a QPointer, so it reads as null once the owner is deleted. The position travels in
  // wParam.
  SendUserMessage(m_owner, kMsgSeekBar, static_cast<std::intptr_t>(m_bar.positionMs));
}
