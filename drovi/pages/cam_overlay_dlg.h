#pragma once
// The camera overlay: a borderless child window showing the live camera
// picture on the recording window or the whiteboard, square or elliptic, that
// the user drags about inside its parent.
//
// Camera frames arrive on the camera's thread (ShowCamFrame). Under a
// try-lock the frame is scaled into the display buffer and handed to the
// frame listener; a frame that arrives while the lock is held (another frame
// being rendered, Resize, a paint copying the buffer) is dropped, never
// queued. Then the UI thread is asked to repaint; the window is only ever
// drawn on the UI thread. The owner clears the camera's sink (which waits for
// a frame in flight) before this window goes.
#include <QRect>
#include <QSize>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "drovi/pages/repaint_poster.h"

class CCamOverlayDlg : public QWidget {
 public:
  // The display picture after each frame: width × height, 24-bit bottom-up
  // rows padded to four bytes. Called on the camera's thread with the buffer
  // locked: copy and return (the whiteboard hands it to
  // CBoardModel::SetCameraPicture). Never wait for the UI thread in it.
  using FrameListener = std::function<void(int width, int height, const uint8_t* bits, size_t length)>;
  // The window's rectangle in its parent after a drag ended.
  using MovedListener = std::function<void(const QRect& rect)>;

  static constexpr int kStartWidth = 320;
  static constexpr int kStartHeight = 240;
  // A drag keeps at least this much of the window (or all of a smaller one)
  // inside the parent.
  static constexpr int kKeptInside = 16;

  explicit CCamOverlayDlg(QWidget* parent = nullptr);

  // One bottom-up 24-bit picture of width × height (length at least
  // width × height × 3), on the camera's thread. False when it was dropped:
  // too short, or the buffer was busy.
  bool ShowCamFrame(const uint8_t* data, size_t length, int width, int height);

  // The display size becomes (right − left) × (bottom − top), its buffer
  // cleared; the window takes that size where it is.
  void Resize(int left, int top, int right, int bottom);
  // The window's shape becomes the ellipse in the rectangle (window
  // coordinates), or its full rectangle.
  void SetRoundShape(int left, int top, int right, int bottom);
  void SetSquareShape();
  bool IsRound() const { return m_round; }
  // The window's rectangle in its parent's coordinates (stored as well).
  QRect GetPositionInParent();

  // Both set on the UI thread.
  void SetFrameListener(FrameListener listener);
  void SetMovedListener(MovedListener listener) { m_movedListener = std::move(listener); }

  QSize DisplaySize() const;
  // The size of the last camera frame shown (empty before the first).
  QSize CameraFrameSize() const;
  // A top-down copy of the display buffer.
  QImage DisplayImage() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QPoint KeptInsideParent(QPoint position) const;

  // Guards the display size, buffer and frame listener.
  mutable std::mutex m_bufferMutex;
  int m_displayWidth = kStartWidth;
  int m_displayHeight = kStartHeight;
  std::vector<uint8_t> m_display;
  QSize m_cameraFrameSize;
  FrameListener m_frameListener;
  CRepaintPoster m_repaint{this};

  bool m_round = false;
  QRect m_positionInParent;
  MovedListener m_movedListener;
  bool m_dragging = false;
  QPoint m_pressGlobal;
  QPoint m_pressPosition;
};
