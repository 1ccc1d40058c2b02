#pragma once
// The movie-recording page's position bar: the track picture 478 (360 × 20)
// with the 8 × 8 thumb 433 and a green line from the start to the end marker.
// A left-button release moves the thumb there and tells the owner the new
// position (kMsgSeekBar, wParam the milliseconds). The arithmetic lives in
// seek_bar_geometry.h.
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>

#include "widgets/seek_bar_geometry.h"

class CSeekBar : public QWidget {
 public:
  static constexpr int kTrackId = 478;
  static constexpr int kThumbId = 433;
  static constexpr int kThumbSize = 8;

  // Object name "seekBar"; sized 360 × 20; no thumb until a length is set.
  explicit CSeekBar(QWidget* parent = nullptr);

  void SetOwner(QObject* owner) { m_owner = owner; }
  void SetLength(std::int64_t ms);
  void SetPosition(std::int64_t ms);
  void SetEnd(std::int64_t ms);
  void SetLock(bool locked) { m_bar.locked = locked; }

  const SeekBarState& State() const { return m_bar; }
  std::int64_t Position() const { return m_bar.positionMs; }
  QSize sizeHint() const override { return {kSeekBarWidth, kSeekBarHeight}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QPointer<QObject> m_owner;
  QImage m_track;
  QImage m_thumb;
  SeekBarState m_bar;
};
