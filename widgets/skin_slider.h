#pragma once
// A slider painted from a track picture and the shared 8 × 8 thumb (picture
// 433). Only presses move the thumb (dragging does not); the Up and Down
// arrows step it. Each move tells the owner (kMsgSliderPressed, wParam the
// identifier, lParam the new position). The position the page sees is
// range − value: the thumb stands at the origin for the full range.
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "widgets/slider_geometry.h"

class CSkinSlider : public QWidget {
 public:
  static constexpr int kThumbId = 433;
  static constexpr int kThumbSize = 8;

  // The object name is the identifier in decimal.
  explicit CSkinSlider(int id, QWidget* parent = nullptr);

  // Loads the track and the thumb and stores the rest; the slider is sized
  // width × height.
  void LoadBitmaps(QObject* owner, int trackId, int originX, int originY, int length, int range, int width,
                   int height, bool horizontal);
  // range − value.
  int GetPos() const;
  // value = range − pos, held to 0 … range; repaints.
  void SetPos(int pos);
  // A display-only slider (the lecture page's progress bar) ignores presses
  // and keys.
  void SetDisabledFlag(bool disabled);
  // How far an arrow key moves the thumb (kept over LoadBitmaps).
  void SetKeyStep(ESliderKeyStep step) { m_geometry.keyStep = step; }

  int Id() const { return m_id; }
  int Value() const { return m_value; }
  QSize sizeHint() const override { return {m_width, m_height}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void MoveTo(int value);

  int m_id;
  QPointer<QObject> m_owner;
  QImage m_track;
  QImage m_thumb;
  SliderGeometry m_geometry;
  int m_width = 0;
  int m_height = 0;
  int m_value = 0;
  bool m_disabled = false;
};
