/*
 * Fits the six-picture toggle table onto the hover button. LoadBitmaps stores the ids in the order
 * that ToggleButtonPicture indexes them. Mouse messages go through ToggleButtonMouse.
 */
#include "widgets/skin_bitmap_button.h"

// false makes state changes from the mouse repaint later with update(), not at once.
CSkinBitmapButton::CSkinBitmapButton(int id, QWidget* parent) : CSkinHoverButton(id, parent, false) {}

void CSkinBitmapButton::LoadBitmaps(QObject* owner, int offNormal, int onNormal, int pressed, int offHover,
                                    int onHover, int disabled, int width, int height) {
  LoadPictures(owner, {offNormal, onNormal, pressed, offHover, onHover, disabled}, width, height);
}

void CSkinBitmapButton::SetToggle(bool on) {
  m_button.toggle = on ? 1 : 0;
  update();
}

QImage CSkinBitmapButton::CurrentPicture() const { return Picture(ToggleButtonPicture(m_button)); }

SkinMouseOutcome CSkinBitmapButton::ApplyMouse(ESkinMouse mouse) { return ToggleButtonMouse(m_button, mouse); }
