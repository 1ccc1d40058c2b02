#pragma once
// One of the movie list's three small transition previews (ids 500, 501 and
// 502 for modes 0, 1 and 2): a button-like child window that shows its
// animated picture (CTransitionFadePreview) and, on a left press, posts
// kMsgTransitionClicked with its mode to its parent page. The animation runs
// on a UI-thread timer, 1000 ms for mode 0 and 200 ms for the others; every
// tick builds the next picture and repaints. Without pictures the window is
// blank and still takes presses.
#include <QAbstractButton>
#include <QImage>
#include <QTimer>

#include "drovi/editing/transition_fade_preview.h"

class CFadePreviewWnd : public QAbstractButton {
 public:
  static constexpr int kFirstId = 500;

  CFadePreviewWnd(int mode, CTransitionPreviewPictures pictures, QWidget* parent);

  int Id() const { return kFirstId + m_preview.Mode(); }
  int Mode() const { return m_preview.Mode(); }

  // Starts again from f = 1 with A shown, ticking at the mode's interval.
  void SetAnimating();
  void StopAnimating();
  bool IsAnimating() const { return m_timer.isActive(); }
  int IntervalMs() const { return m_timer.interval(); }

  // One timer tick: the next picture, then a repaint.
  void Tick();
  const CTransitionFadePreview& Preview() const { return m_preview; }

  QSize sizeHint() const override { return {kTransitionPreviewWidth, kTransitionPreviewHeight}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  CTransitionFadePreview m_preview;
  QImage m_shown;
  QTimer m_timer;
};
