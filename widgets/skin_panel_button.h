#pragma once
// A 30 × 30 button with one picture per state (0-3) and a colour swatch
// painted over a copy of the picture: the whiteboard's pen, highlighter and
// fill buttons. A left release over the button tells the owner
// (kMsgPanelReleased, wParam the identifier); a press released elsewhere
// sends nothing.
#include <QColor>
#include <QObject>
#include <QRect>

#include "widgets/skin_button_base.h"

class CSkinPanelButton : public CSkinButtonBase {
 public:
  static constexpr int kSize = 30;

  explicit CSkinPanelButton(int id, QWidget* parent = nullptr);

  // Stores the owner, loads the four pictures.
  void LoadBitmaps(QObject* owner, int normal, int pressed, int hover, int disabled);
  // The swatch, in the picture's pixels, right and bottom excluded. No repaint.
  void SetSwatchRect(int left, int top, int right, int bottom);
  // The swatch colour; repaints.
  void SetColor(const QColor& color);
  // State 2 (selected) when true, else 0; repaints.
  void SetSelected(bool selected);

  QColor Color() const { return m_color; }

 protected:
  QImage CurrentPicture() const override;
  bool event(QEvent* event) override;

 private:
  QRect m_swatch;
  QColor m_color = Qt::black;
};
