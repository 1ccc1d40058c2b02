#pragma once
// A button with four pictures: normal, pressed, hover, disabled. Any button
// message sets its state unless it is disabled (left down pressed, left up
// and the right button normal, a move hover), painted at once.
#include <QObject>

#include "widgets/skin_hover_button.h"

class CSkinStateButton : public CSkinHoverButton {
 public:
  explicit CSkinStateButton(int id, QWidget* parent = nullptr);

  // Stores the owner and the painted size, loads the four pictures.
  void LoadBitmaps(QObject* owner, int normal, int pressed, int hover, int disabled, int width, int height);

 protected:
  QImage CurrentPicture() const override;
  SkinMouseOutcome ApplyMouse(ESkinMouse mouse) override;
};
