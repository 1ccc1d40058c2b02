#pragma once
// The recording window ("Orvanta"): the surface the movie composer shows each
// composed picture on while a movie or the camera is recorded. Beneath the
// pictures lies an optional background picture (black without one); on top
// lie a hidden movie preview and the camera overlay. The movie-recording page
// places, shows and hides it.
//
// As the composer's display it is called on the composer's threads: the
// latest picture is kept under a lock and painted at (0, 0) on the UI thread.
#include <QImage>
#include <QWidget>

#include <memory>
#include <mutex>
#include <string>

#include "drovi/pages/cam_overlay_dlg.h"
#include "drovi/recording/movie_composer_events.h"
#include "drovi/pages/repaint_poster.h"

class CDibImage;
class IDroviWindow;
class CPreviewDlg;

inline constexpr const char* kRecordWindowTitle = "Orvanta";

class CRecordDlg : public QWidget, public IMovieComposerDisplay {
 public:
  static constexpr int kClientWidth = 640;
  static constexpr int kClientHeight = 480;

  // A top-level window with a 640 × 480 client area, centred on the screen,
  // the preview hidden at (0, 0) 640 × 480 and the overlay hidden at (0, 0)
  // 160 × 120.
  explicit CRecordDlg(QWidget* parent = nullptr);
  ~CRecordDlg() override;

  void SetMainWindow(IDroviWindow* main) { m_main = main; }
  CCamOverlayDlg* CamOverlay() { return &m_camOverlay; }
  CPreviewDlg* Preview() { return m_preview; }

  // Moves the window to (x, y) with a client area of (right − x) × (bottom − y).
  void SetClientRect(int x, int y, int right, int bottom);
  // The picture file (BMP, JPEG, GIF) becomes the background, drawn stretched
  // over the client area: 1. 0 when it does not load; the window is then
  // black. Either way the last composed picture is cleared.
  int SetBackgroundPicture(const std::string& path);
  bool HasBackgroundPicture() const { return m_background != nullptr; }
  void ShowOverlay(int flag);
  int OverlayShown() const { return m_overlayShown; }

  // The composer's display: any thread.
  void OnFrameComposed(const QImage& picture) override;
  // The latest composed picture (null when none).
  QImage ComposedPicture() const;
  void ClearComposedPicture();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  IDroviWindow* m_main = nullptr;
  CCamOverlayDlg m_camOverlay;
  CPreviewDlg* m_preview = nullptr;  // a child: Qt deletes it
  std::unique_ptr<CDibImage> m_background;
  int m_overlayShown = 0;

  mutable std::mutex m_pictureMutex;
  QImage m_picture;
  CRepaintPoster m_repaint{this};
};
