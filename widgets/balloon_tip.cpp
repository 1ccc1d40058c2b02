/*
 * Implements the hover tip. The constructor wires a single-shot timer to hide the window kShowMs
 * after each Show. SetText measures the text in the Korean UI font and resizes the window while
 * keeping its top-left corner. ShowUnder places the tip, then sets its text, then shows it.
 */
#include "widgets/balloon_tip.h"

#include <QFontMetrics>
#include <QPainter>

#include "widgets/korean_ui_font.h"

CBalloonTip::CBalloonTip(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setFont(KoreanUiFont());
  m_hideTimer.setSingleShot(true);
  m_hideTimer.setInterval(kShowMs);
  connect(&m_hideTimer, &QTimer::timeout, this, &QWidget::hide);
}

void CBalloonTip::SetText(const QString& text) {
  m_text = text;
  // Flags 0 measure the text as laid out with its line breaks, so a multi-line text gets the
  // height of all its lines.
  const QSize size = fontMetrics().size(0, text);
  const QPoint corner = pos();
  resize(size.width() + 5, size.height() + 2);
  move(corner);
}

void CBalloonTip::Show() {
  show();
  raise();
  // repaint paints now instead of queueing an update, so the new text appears at once.
  repaint();
  // Starting the running single-shot timer again restarts the second from now.
  m_hideTimer.start();
}

void CBalloonTip::ShowUnder(const QString& text, QPoint point) {
  move(point);
  SetText(text);
  Show();
}

void CBalloonTip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(Qt::black);
  painter.setBrush(Background());
  // Shrinking by one pixel keeps the right and bottom edges of the one-pixel black outline inside
  // the widget.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  painter.drawText(QRect(2, 1, width() - 2, height() - 1), Qt::AlignLeft | Qt::AlignTop, m_text);
}
