/*
 * Draws the current state's picture with the colour swatch painted over a copy of it. The mouse is
 * run through PanelButtonMouse before Qt's own button handling. A left release over the button
 * notifies the owner.
 */
#include "widgets/skin_panel_button.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/user_messages.h"

CSkinPanelButton::CSkinPanelButton(int id, QWidget* parent) : CSkinButtonBase(id, parent) {}

void CSkinPanelButton::LoadBitmaps(QObject* owner, int normal, int pressed, int hover, int disabled) {
  LoadPictures(owner, {normal, pressed, hover, disabled}, kSize, kSize);
}

void CSkinPanelButton::SetSwatchRect(int left, int top, int right, int bottom) {
  // Right and bottom are exclusive here but inclusive in QRect. So (5, 20, 25, 26) covers x 5 to
  // 24 and y 20 to 25.
  m_swatch = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void CSkinPanelButton::SetColor(const QColor& color) {
  m_color = color;
  update();
}

void CSkinPanelButton::SetSelected(bool selected) {
  // Selected shows the hover picture. Unlike SetSkinState, this replaces even the disabled state.
  m_button.state = selected ? kSkinHover : kSkinNormal;
  update();
}

QImage CSkinPanelButton::CurrentPicture() const {
  // The picture is copied so the swatch never marks the stored one. The default rect is invalid,
  // so no swatch is painted until one is set.
  QImage picture = Picture(m_button.state).copy();
  if (m_swatch.isValid()) {
    QPainter painter(&picture);
    painter.fillRect(m_swatch, m_color);
  }
  return picture;
}

bool CSkinPanelButton::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      auto* mouseEvent = static_cast<QMouseEvent*>(event);
      ESkinMouse mouse;
      if (!SkinMouseFromEvent(event->type(), mouseEvent->button(), &mouse)) break;
      // The test uses widget coordinates, so a release dragged outside the button counts as
      // outside.
      const bool inside = rect().contains(mouseEvent->position().toPoint());
      const SkinMouseOutcome outcome = PanelButtonMouse(m_button, mouse, inside);
      // If the owner deleted the button during the message, this returns at once without touching
      // it.
      if (outcome.released && !Notify(kMsgPanelReleased)) return true;
      if (outcome.repaint) update();
      // The event still goes to the base class, so QAbstractButton's pressed and clicked handling
      // runs as usual.
      break;
    }
    default: break;
  }
  return CSkinButtonBase::event(event);
}
