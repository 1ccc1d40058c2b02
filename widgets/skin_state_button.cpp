/*
 * A four-picture button: LoadBitmaps passes the ids in normal, pressed, hover, disabled order, and
 * StateButtonPicture and StateButtonMouse map the shared state m_button onto one of them and onto
 * a mouse outcome.
 */
#include "widgets/skin_state_button.h"

CSkinStateButton::CSkinStateButton(int id, QWidget* parent) : CSkinHoverButton(id, parent, true) {}

void CSkinStateButton::LoadBitmaps(QObject* owner, int normal, int pressed, int hover, int disabled, int width,
                                   int height) {
  LoadPictures(owner, {normal, pressed, hover, disabled}, width, height);
}

QImage CSkinStateButton::CurrentPicture() const { return Picture(StateButtonPicture(m_button)); }

SkinMouseOutcome CSkinStateButton::ApplyMouse(ESkinMouse mouse) { return StateButtonMouse(m_button, mouse); }
