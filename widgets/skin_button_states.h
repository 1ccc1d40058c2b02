#pragma once
// What the skinned buttons do with each mouse message: their state tables,
// kept apart from the widgets.
//
// States: 0 normal, 1 pressed, 2 hover, 3 disabled. State 3 is sticky: only
// Enable leaves it, and while it holds the mouse changes nothing.

inline constexpr int kSkinNormal = 0;
inline constexpr int kSkinPressed = 1;
inline constexpr int kSkinHover = 2;
inline constexpr int kSkinDisabled = 3;

enum class ESkinMouse { kLeftDown, kLeftUp, kRightDown, kRightUp, kMove };

struct SkinButtonState {
  int state = kSkinNormal;
  int toggle = 0;  // the toggle buttons: 0 off, 1 on
};

struct SkinMouseOutcome {
  bool hover = false;     // send the hover message to the owner
  bool repaint = false;   // the picture may have changed
  bool passOn = false;    // the ordinary button handling follows (press, click)
  bool released = false;  // panel buttons: send the released message
};

// The four-state button: every button message sets a state unless disabled;
// a move always sends hover, even while disabled.
SkinMouseOutcome StateButtonMouse(SkinButtonState& button, ESkinMouse mouse);
// The six-picture toggle button: a left press flips the toggle; the right
// button only gets the ordinary handling.
SkinMouseOutcome ToggleButtonMouse(SkinButtonState& button, ESkinMouse mouse);
// The panel button: pressed while the left button is down; `inside` tells
// whether a release happened over the button.
SkinMouseOutcome PanelButtonMouse(SkinButtonState& button, ESkinMouse mouse, bool inside);

// The page's SetState: ignored while disabled and for values outside 0-3.
void SetSkinState(SkinButtonState& button, int state);

// Which picture shows: an index into the four pictures (normal, pressed,
// hover, disabled) or the six (off normal, on normal, pressed, off hover,
// on hover, disabled).
int StateButtonPicture(const SkinButtonState& button);
int ToggleButtonPicture(const SkinButtonState& button);
