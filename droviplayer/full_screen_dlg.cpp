/*
 * Implements the full-screen window. Construction and each Enter cover the control's screen. Refit
 * turns the movie size given to Fit and the window's size into the picture rectangle, and
 * paintEvent draws the latest picture there with black bands around it. Keys, left or right clicks
 * and close requests all go through Leave, which hides the window and calls the leave callback.
 */
#include "droviplayer/full_screen_dlg.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>

#include "droviplayer/full_screen_fit.h"

CFullScreenDlg::CFullScreenDlg(QWidget* control, std::function<void()> onLeave)
    : QWidget(control, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_control(control),
      m_onLeave(std::move(onLeave)) {
  // Every pixel is painted: black around the picture, no erase before.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::ArrowCursor);
  CoverControlScreen();
}

CFullScreenDlg::~CFullScreenDlg() = default;

void CFullScreenDlg::CoverControlScreen() {
  // Falls back to the primary screen when there is no control or it has no screen. With neither,
  // the geometry stays as it is and only the fit is recomputed.
  QScreen* screen = m_control ? m_control->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (screen) setGeometry(screen->geometry());
  Refit();
}

void CFullScreenDlg::Refit() {
  // Until Fit is called the movie size is 0 × 0, so the picture rectangle is the whole window.
  const FullScreenRect r = FitFullScreen(m_movieWidth, m_movieHeight, width(), height());
  m_fitted = QRect(r.left, r.top, r.width, r.height);
}

void CFullScreenDlg::Fit(int width, int height) {
  m_movieWidth = width;
  m_movieHeight = height;
  Refit();
  if (isVisible()) update();
}

void CFullScreenDlg::SetPicture(const QImage& picture) {
  m_picture = picture;
  if (isVisible()) update(m_fitted);
}

void CFullScreenDlg::Enter() {
  CoverControlScreen();
  show();
  raise();
  activateWindow();
  setFocus(Qt::ActiveWindowFocusReason);
}

void CFullScreenDlg::Leave() {
  // Returning while hidden means onLeave runs at most once per showing, however many keys, clicks
  // or closes arrive.
  if (!isVisible()) return;
  hide();
  if (m_onLeave) m_onLeave();
}

void CFullScreenDlg::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QRegion black(rect());
  // A null picture or an empty fitted rectangle leaves the whole window black.
  if (!m_picture.isNull() && !m_fitted.isEmpty()) {
    painter.drawImage(m_fitted, m_picture);
    black -= QRegion(m_fitted);
  }
  // QRegion iterates as its rectangles, so after the picture is subtracted only the bands around
  // it are filled.
  for (const QRect& band : black) painter.fillRect(band, Qt::black);
}

void CFullScreenDlg::resizeEvent(QResizeEvent*) { Refit(); }

void CFullScreenDlg::keyPressEvent(QKeyEvent* event) {
  event->accept();
  Leave();
}

void CFullScreenDlg::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
    event->accept();
    Leave();
    return;
  }
  QWidget::mousePressEvent(event);
}

void CFullScreenDlg::closeEvent(QCloseEvent* event) {
  // Closing is leaving: the window stays, hidden, for the next time.
  event->ignore();
  Leave();
}
