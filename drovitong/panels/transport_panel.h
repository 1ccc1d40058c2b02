#pragma once
// The transport panel (dialog 143): the seek track with its marker above
// five skinned buttons (play, pause, stop, next, previous). The buttons and
// the track go through CTransportControl; the marker follows the item's
// position whenever the panel is told (RefreshMarker).
#include <QImage>
#include <QWidget>

#include "drovitong/panels/transport_control.h"

class CSkinStateButton;

class CTransportPanel : public QWidget {
 public:
  static constexpr int kHeight = 60;
  static constexpr int kButtonTop = 22;
  static constexpr int kTrackTop = 5;
  static constexpr int kTrackBottom = 14;
  static constexpr int kMarkerId = 433;

  CTransportPanel(CTransportControl& control, QWidget* parent = nullptr);

  // The track in panel coordinates: 10 pixels in from both sides.
  QRect TrackRect() const;
  void RefreshMarker();
  int MarkerX() const { return m_markerX; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void Press(int id);

  CTransportControl& m_control;
  QImage m_marker;
  int m_markerX = 0;
};
