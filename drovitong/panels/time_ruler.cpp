/*
 * Paints the ruler from three stored times (current, scroll offset and document length) and turns
 * left clicks into a new current time. SetTimes is the only setter and repaints only on a change.
 * A click goes through RulerTimeAtClick, moves the ruler itself, then calls the listener, so the
 * listener sees the ruler already moved.
 */
#include "drovitong/panels/time_ruler.h"

#include <algorithm>

#include <QFont>
#include <QMouseEvent>
#include <QPainter>

#include "drovitong/panels/time_ruler_math.h"
#include "drovitong/timeline/colorref.h"

namespace {

QFont PixelFont(const char* family, int pixels, QFont::Weight weight) {
  QFont font(QString::fromUtf8(family));
  font.setPixelSize(pixels);
  font.setWeight(weight);
  return font;
}

}  // namespace

CTimeRuler::CTimeRuler(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("1009"));
  setMinimumHeight(kHeight);
}

void CTimeRuler::SetTimes(int current, int offset, int length) {
  if (current == m_current && offset == m_offset && length == m_length) return;
  m_current = current;
  m_offset = offset;
  m_length = length;
  update();
}

void CTimeRuler::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), FromColorRef(0x4B4B2E));

  painter.setFont(PixelFont("Arial Black", 14, QFont::Black));
  painter.setPen(FromColorRef(0x445217));
  painter.drawText(QRect(8, kStripTop, kRulerStripLeft - 10, kStripHeight), Qt::AlignLeft | Qt::AlignTop,
                   QString::fromStdString(FormatRulerTime(m_current)));

  // The strip and its marks end with the document (the last mark included).
  const int stripRight =
      m_length > 0 ? std::min(width(), kRulerStripLeft + (m_length - m_offset) * kRulerPixelsPerQuarter + 1) : width();
  // The +1 in stripRight lets the last quarter's mark pass x < stripRight: length 40 at offset 8
  // ends at 165 + 32 × 8 + 1 = 422, with the mark at 421. An offset past the length makes the
  // width negative; it is held to 0 and no marks are drawn.
  const QRect strip(kRulerStripLeft, kStripTop, std::max(0, stripRight - kRulerStripLeft), kStripHeight);
  painter.fillRect(strip, Qt::white);
  painter.setPen(Qt::black);
  painter.setFont(PixelFont("돋움", 12, QFont::Normal));
  // Each quarter gets a 4-pixel tick and each fourth, a whole second, an 8-pixel one; each eighth
  // gets a label, so labels fall every two seconds.
  for (int quarter = m_offset, x = kRulerStripLeft; x < stripRight; ++quarter, x += kRulerPixelsPerQuarter) {
    const bool second = quarter % 4 == 0;
    painter.drawLine(x, strip.bottom(), x, strip.bottom() - (second ? 8 : 4));
    if (quarter % 8 == 0)
      painter.drawText(x + 2, kStripTop + 12, QString::fromStdString(FormatRulerLabel(quarter)));
  }

  // The mark is a red 2-pixel line from kMarkY to the bottom, topped by a cyan ring around a red
  // dot.
  const int markX = RulerMarkX(m_current, m_offset);
  painter.fillRect(QRect(markX - 1, kMarkY, 2, height() - kMarkY), Qt::red);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::cyan);
  painter.drawEllipse(QPoint(markX, kMarkY), 8, 8);
  painter.setBrush(Qt::red);
  painter.drawEllipse(QPoint(markX, kMarkY), 5, 5);
}

void CTimeRuler::mousePressEvent(QMouseEvent* event) {
  // The busy query is asked only when one is set; without it clicks always act.
  if (event->button() != Qt::LeftButton || (m_busy && m_busy())) return;
  const auto time = RulerTimeAtClick(event->position().toPoint().x(), m_offset, m_length);
  if (!time) return;
  SetTimes(*time, m_offset, m_length);
  if (m_listener) m_listener(*time);
}
