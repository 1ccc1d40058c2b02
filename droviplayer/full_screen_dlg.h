#pragma once
// The player's full-screen window: a frameless top-level window over the
// whole screen the control is on, kept above the others. It shows the
// movie's latest picture in the fitted rectangle, black everywhere else.
// Any key, a left or right click, or closing it leaves full screen: the
// window hides and tells the control, which shows the picture itself again.
// The control owns it and destroys it before it closes its engine; it is
// painted only on the UI thread, from pictures the control hands it.
#include <QImage>
#include <QRect>
#include <QWidget>

#include <functional>

class CFullScreenDlg final : public QWidget {
  Q_OBJECT

 public:
  // Created hidden; onLeave runs each time full screen is left.
  CFullScreenDlg(QWidget* control, std::function<void()> onLeave);
  ~CFullScreenDlg() override;

  // The movie's size, known at its first picture.
  void Fit(int width, int height);
  // The latest picture; repaints when shown.
  void SetPicture(const QImage& picture);
  // Covers the control's screen, on top, with the focus.
  void Enter();
  // Hides the window and calls onLeave; nothing when not shown.
  void Leave();
  bool IsShown() const { return isVisible(); }

  // Where the picture goes, in the window's coordinates.
  QRect FittedRect() const { return m_fitted; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CoverControlScreen();
  void Refit();

  QWidget* m_control;
  std::function<void()> m_onLeave;
  int m_movieWidth = 0;
  int m_movieHeight = 0;
  QRect m_fitted;
  QImage m_picture;
};
