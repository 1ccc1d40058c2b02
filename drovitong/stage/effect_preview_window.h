#pragma once
// CEffectPreviewWindow: one of the effect panel's two small windows that
// animate the chosen start or end effect on two sample pictures (the
// picture and a previous screen). A single-shot timer, armed again after
// every tick while the window runs, calls Tick: 500 ms for the plain
// picture, 200 ms for an animated effect. The window paints its work
// picture; a left press draws a one-pixel outline along its edges.
#include <QAbstractButton>
#include <QImage>
#include <QTimer>
#include <cstdint>
#include <span>
#include <vector>

#include "drovitong/compose/effect_preview_animation.h"

class CEffectPreviewWindow : public QAbstractButton {
  Q_OBJECT

 public:
  explicit CEffectPreviewWindow(QWidget* parent = nullptr);

  // The two samples in the frame form, width × height each; false (and
  // nothing kept) when one is short.
  bool SetSamples(std::span<const std::uint8_t> picture, std::span<const std::uint8_t> previous, int width,
                  int height);
  // Chooses the effect and starts the animation from its beginning.
  void SetEffect(int effect);
  int Effect() const { return m_animation.Effect(); }
  // Runs the timer (Start) or stops it with the effect set back to 0.
  void Start();
  void Stop();
  bool IsRunning() const { return m_running; }
  // One step of the animation, as the timer does it.
  void Tick();

  const QImage& WorkImage() const { return m_image; }
  const QTimer& Timer() const { return m_timer; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  CEffectPreviewAnimation m_animation;
  std::vector<std::uint8_t> m_picture, m_previous, m_work;
  int m_width = 0;
  int m_height = 0;
  QImage m_image;
  QTimer m_timer;
  bool m_running = false;
  bool m_outlined = false;
};
