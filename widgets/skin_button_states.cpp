/*
 * Holds the state tables of the skinned buttons as plain functions over SkinButtonState. Each
 * table changes the state for one mouse message and reports in SkinMouseOutcome what the widget
 * should do: send hover help, repaint, pass the event on, or report a release. The picture
 * functions map the resulting state to an index into the button's loaded pictures.
 */
#include "widgets/skin_button_states.h"

SkinMouseOutcome StateButtonMouse(SkinButtonState& button, ESkinMouse mouse) {
  const bool disabled = button.state == kSkinDisabled;
  SkinMouseOutcome outcome;
  // hover is set before the disabled check, so a move sends the hover help even while the button
  // is disabled.
  outcome.hover = mouse == ESkinMouse::kMove;
  if (disabled) return outcome;
  switch (mouse) {
    case ESkinMouse::kLeftDown: button.state = kSkinPressed; break;
    case ESkinMouse::kMove: button.state = kSkinHover; break;
    case ESkinMouse::kLeftUp:
    case ESkinMouse::kRightDown:
    case ESkinMouse::kRightUp: button.state = kSkinNormal; break;
  }
  outcome.repaint = true;
  outcome.passOn = true;
  return outcome;
}

SkinMouseOutcome ToggleButtonMouse(SkinButtonState& button, ESkinMouse mouse) {
  SkinMouseOutcome outcome;
  // The right button is handled before the disabled check. It is passed on even while the button
  // is disabled, and it changes no state.
  if (mouse == ESkinMouse::kRightDown || mouse == ESkinMouse::kRightUp) {
    outcome.passOn = true;
    return outcome;
  }
  outcome.hover = mouse == ESkinMouse::kMove;
  if (button.state == kSkinDisabled) return outcome;
  switch (mouse) {
    case ESkinMouse::kLeftDown:
      // This assumes toggle is 0 or 1 and flips it: 0 becomes 1, and 1 becomes 0.
      button.toggle = 1 - button.toggle;
      button.state = kSkinPressed;
      break;
    case ESkinMouse::kLeftUp: button.state = kSkinNormal; break;
    case ESkinMouse::kMove: button.state = kSkinHover; break;
    default: break;
  }
  outcome.repaint = true;
  outcome.passOn = true;
  return outcome;
}

// There is no disabled check here. A left press or release sets the state even from 3. A move
// neither sets hover nor repaints.
SkinMouseOutcome PanelButtonMouse(SkinButtonState& button, ESkinMouse mouse, bool inside) {
  SkinMouseOutcome outcome;
  outcome.passOn = true;
  switch (mouse) {
    case ESkinMouse::kLeftDown:
      button.state = kSkinPressed;
      outcome.repaint = true;
      break;
    case ESkinMouse::kLeftUp:
      button.state = kSkinNormal;
      outcome.released = inside;
      outcome.repaint = true;
      break;
    case ESkinMouse::kRightDown:
    case ESkinMouse::kRightUp: outcome.repaint = true; break;
    case ESkinMouse::kMove: break;
  }
  return outcome;
}

void SetSkinState(SkinButtonState& button, int state) {
  // Only 0 to 3 are accepted, and nothing is changed from state 3.
  if (button.state == kSkinDisabled || state < kSkinNormal || state > kSkinDisabled) return;
  button.state = state;
}

int StateButtonPicture(const SkinButtonState& button) { return button.state; }

// Hover with toggle 1 gives index 4 (on hover); with toggle 0 it gives 3. Normal, and any value
// not listed, gives 1 when on and 0 when off.
int ToggleButtonPicture(const SkinButtonState& button) {
  switch (button.state) {
    case kSkinPressed: return 2;
    case kSkinHover: return button.toggle == 1 ? 4 : 3;
    case kSkinDisabled: return 5;
    default: return button.toggle == 1 ? 1 : 0;
  }
}
