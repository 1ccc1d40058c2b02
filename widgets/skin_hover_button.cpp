#include "widgets/skin_hover_button.h"

#include <QMouseEvent>

#include "platform/user_messages.h"

CSkinHoverButton::CSkinHoverButton(int id, QWidget* parent, bool paintAtOnce)
    : CSkinButtonBase(id, parent), m_paintAtOnce(paintAtOnce) {}

void CSkinHoverButton::SetState(int state) {
  SetSkinState(m_button, state);
  update();
}

void CSkinHoverButton::Disable() {
  m_button.state = kSkinDisabled;
  update();
}

void CSkinHoverButton::Enable() {
  m_button.state = kSkinNormal;
  // A press or key taken before the button was disabled was never released
  // here; it must not complete as a click now.
  setDown(false);
  update();
}

bool CSkinHoverButton::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      ESkinMouse mouse;
      if (!SkinMouseFromEvent(event->type(), static_cast<QMouseEvent*>(event)->button(), &mouse)) break;
      const SkinMouseOutcome outcome = ApplyMouse(mouse);
      if (outcome.hover && !Notify(kMsgHoverHelp)) return true;
      if (outcome.repaint) Refresh(m_paintAtOnce);
      if (outcome.passOn && event->type() == QEvent::MouseMove) {
        // The ordinary handling follows, but the move stays with the button:
        // a page takes a move that reaches it as the pointer leaving its
        // buttons and would take the help just shown away again.
        CSkinButtonBase::event(event);
        event->accept();
        return true;
      }
      if (outcome.passOn) break;
      event->accept();
      return true;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      if (m_button.state != kSkinDisabled) break;
      event->ignore();
      return false;
    case QEvent::Shortcut:
      if (m_button.state != kSkinDisabled) break;
      return true;
    default: break;
  }
  return CSkinButtonBase::event(event);
}
