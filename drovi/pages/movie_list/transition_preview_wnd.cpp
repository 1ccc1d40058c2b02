/*
 * A transition preview button. It holds a fade preview, turns the current picture into a QImage
 * after the start and each tick, and paints it. The timer drives Tick, and a left press posts the
 * mode to the parent page.
 */
#include "drovi/pages/movie_list/transition_preview_wnd.h"

#include <QMouseEvent>
#include <QPainter>

#include <utility>

#include "platform/user_messages.h"

CFadePreviewWnd::CFadePreviewWnd(int mode, CTransitionPreviewPictures pictures, QWidget* parent)
    : QAbstractButton(parent), m_preview(mode, std::move(pictures)) {
  // The object name is the id (500 plus the mode), so the window can be found by name.
  setObjectName(QString::number(Id()));
  setText(QStringLiteral("nochange"));
  setFocusPolicy(Qt::NoFocus);
  setFixedSize(kTransitionPreviewWidth, kTransitionPreviewHeight);
  // The starting picture is shown even when the preview is never animated.
  m_shown = TransitionPreviewImage(m_preview.Picture());
  m_timer.setInterval(m_preview.IntervalMs());
  connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
}

void CFadePreviewWnd::SetAnimating() {
  m_preview.Start();
  m_shown = TransitionPreviewImage(m_preview.Picture());
  // The mode's interval is passed again, so a restart picks it up.
  m_timer.start(m_preview.IntervalMs());
  update();
}

void CFadePreviewWnd::StopAnimating() { m_timer.stop(); }

void CFadePreviewWnd::Tick() {
  m_preview.Tick();
  m_shown = TransitionPreviewImage(m_preview.Picture());
  update();
}

void CFadePreviewWnd::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Without a picture, the window is filled with its background.
  if (m_shown.isNull())
    painter.fillRect(rect(), palette().window());
  else
    painter.drawImage(QPoint(0, 0), m_shown);
}

void CFadePreviewWnd::mousePressEvent(QMouseEvent* event) {
  // Other buttons pass the press on to the parent.
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  // The message is posted, not called, so the page handles the click after this event returns.
  PostUserMessage(parentWidget(), kMsgTransitionClicked, Mode());
}
