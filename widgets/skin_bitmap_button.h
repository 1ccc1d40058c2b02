#pragma once
// A toggle button with six pictures: off normal, on normal, pressed, off
// hover, on hover, disabled. A left press flips the toggle (unless disabled);
// the normal and hover pictures show whether it is on.
#include <QObject>

#include "widgets/skin_hover_button.h"

class CSkinBitmapButton : public CSkinHoverButton {
 public:
  explicit CSkinBitmapButton(int id, QWidget* parent = nullptr);

  // Loads the six pictures, stores the painted size and the owner.
  void LoadBitmaps(QObject* owner, int offNormal, int onNormal, int pressed, int offHover, int onHover, int disabled,
                   int width, int height);
  // 0 off, 1 on.
  int Toggle() const { return m_button.toggle; }
  // Shows the toggle as its owner keeps it.
  void SetToggle(bool on);

 protected:
  QImage CurrentPicture() const override;
  SkinMouseOutcome ApplyMouse(ESkinMouse mouse) override;
};
