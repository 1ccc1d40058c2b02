#pragma once
// The behaviour CSkinStateButton and CSkinBitmapButton share: every mouse
// move tells the owner (kMsgHoverHelp, wParam the identifier), also while the
// button is disabled, so the page's hover help works on locked buttons; the
// page locks and unlocks with Disable and Enable. A disabled button stays
// enabled in Qt's sense (it must still see the mouse) but ignores presses,
// releases and keys, so it never emits clicked(). Nothing returns a hovered
// button to normal when the pointer leaves.
#include "widgets/skin_button_base.h"

class CSkinHoverButton : public CSkinButtonBase {
 public:
  // Unless disabled: state n (0-3), repaint.
  void SetState(int state);
  // State 3; only Enable leaves it.
  void Disable();
  // State 0.
  void Enable();

 protected:
  CSkinHoverButton(int id, QWidget* parent, bool paintAtOnce);
  // The class's state table for one mouse message.
  virtual SkinMouseOutcome ApplyMouse(ESkinMouse mouse) = 0;
  bool event(QEvent* event) override;

 private:
  bool m_paintAtOnce;
};
