#pragma once
// Paints the latest picture of a movie scaled into the widget, black before
// the first. Pictures are handed over on the UI thread only (a playback
// graph's surface notification posts to the UI thread, which calls
// ShowFrame); the widget never reads a graph from its paint event.
#include <QImage>
#include <QWidget>

class CVideoSurfaceWidget : public QWidget {
 public:
  explicit CVideoSurfaceWidget(QWidget* parent = nullptr);

  void ShowFrame(const QImage& frame);
  void Clear();
  const QImage& Frame() const { return m_frame; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage m_frame;
};
