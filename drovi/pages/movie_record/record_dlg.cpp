/*
 * Shows the movie composer's pictures in a top-level window. The composer's threads hand each
 * picture to OnFrameComposed, which stores it under m_pictureMutex and posts a repaint.
 * paintEvent, on the UI thread, then draws the background stretched over the client area (or black
 * without one) and the latest picture at (0, 0) on top. SetBackgroundPicture replaces the
 * background and clears the stored picture, so only the new background shows until the composer
 * sends another frame.
 */
#include "drovi/pages/movie_record/record_dlg.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>

#include "drovi/avi_tools/preview_dlg.h"
#include "media/dib_image.h"

CRecordDlg::CRecordDlg(QWidget* parent) : QWidget(parent, Qt::Window), m_camOverlay(this) {
  setWindowTitle(QString::fromUtf8(kRecordWindowTitle));
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(kClientWidth, kClientHeight);
  // Centres on the parent's screen, or on the primary screen without a parent; when no screen is
  // found the window keeps Qt's default position.
  if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
    const QRect available = screen->availableGeometry();
    move(available.x() + (available.width() - kClientWidth) / 2,
         available.y() + (available.height() - kClientHeight) / 2);
  }
  m_preview = new CPreviewDlg(this);
  m_preview->setGeometry(0, 0, kClientWidth, kClientHeight);
  m_preview->hide();
  m_camOverlay.setGeometry(0, 0, 160, 120);
  m_camOverlay.hide();
  m_camOverlay.raise();  // above the preview
}

CRecordDlg::~CRecordDlg() = default;

void CRecordDlg::SetClientRect(int x, int y, int right, int bottom) {
  // max(1, …) keeps the size positive when right ≤ x or bottom ≤ y; e.g. (10, 10, 10, 50) gives 1
  // × 40.
  resize(std::max(1, right - x), std::max(1, bottom - y));
  move(x, y);
}

int CRecordDlg::SetBackgroundPicture(const std::string& path) {
  // The old background goes first, so a file that fails to load leaves the window black rather
  // than showing the previous picture.
  m_background.reset();
  ClearComposedPicture();
  auto picture = std::make_unique<CDibImage>();
  const bool loaded = picture->LoadFile(path) != 0;
  if (loaded) m_background = std::move(picture);
  // The new background is drawn under the preview; the preview keeps its
  // visibility.
  const bool previewShown = m_preview->isVisible();
  m_preview->hide();
  // repaint() paints at once while the preview is hidden, so the new background is drawn before
  // the preview's visibility is restored.
  repaint();
  m_preview->setVisible(previewShown);
  return loaded ? 1 : 0;
}

void CRecordDlg::ShowOverlay(int flag) {
  m_overlayShown = flag;
  m_camOverlay.setVisible(flag != 0);
  if (flag) m_camOverlay.raise();
}

void CRecordDlg::OnFrameComposed(const QImage& picture) {
  {
    std::lock_guard lock(m_pictureMutex);
    m_picture = picture;
  }
  // Posted rather than calling update(), because this runs on the composer's threads, where the
  // widget must not be touched directly.
  m_repaint.Post();
}

QImage CRecordDlg::ComposedPicture() const {
  std::lock_guard lock(m_pictureMutex);
  return m_picture;
}

void CRecordDlg::ClearComposedPicture() {
  {
    std::lock_guard lock(m_pictureMutex);
    m_picture = QImage();
  }
  update();
}

void CRecordDlg::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (m_background) {
    m_background->Draw(0, 0, m_background->Width(), m_background->Height(), 0, 0, width(), height(), painter);
  } else {
    painter.fillRect(rect(), Qt::black);
  }
  // A copy taken under the lock, so the composer can replace m_picture while this paints.
  const QImage picture = ComposedPicture();
  if (!picture.isNull()) painter.drawImage(0, 0, picture);
}
