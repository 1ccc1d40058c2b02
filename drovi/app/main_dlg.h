#pragma once
// Drovi's main window. It owns every page of the making and editing sides,
// the microphone and the two webcams, keeps the current mode, and routes what
// the pages cannot route themselves: camera frames to the current frame sink,
// dropped files to the page of the current mode, and the request to quit.
#include <QDialog>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drovi/app/capture_devices.h"
#include "drovi/pages/drop_routing.h"
#include "drovi/editing/project_file.h"
#include "drovi/pages/drovi_window.h"
#include "drovi/recording/lecture_frame_pacer.h"
#include "drovi/recording/movie_composer_pacing.h"

class QTabBar;
class CMicCapture;
class CLectureRecorderDlg;
class CMakeMovieDlg;
class CMovieListDlg;
class CMovieRecordDlg;
class CRecordDlg;
class CWhiteboardDlg;

inline constexpr const char* kMainWindowTitle = "Orvanta 동영상 편집기";
inline constexpr const char* kAboutMenuText = "Orvanta 정보(&A)...";
inline constexpr unsigned kAboutCommand = 0x10;

class CMainDlg : public QDialog, public IDroviWindow {
 public:
  enum EMode { kModeEdit = 0, kModeRecord = 1, kModeWhiteboard = 2 };

  // handOver: started by DroviTong to convert a movie; the window opens on the
  // movie-recording page.
  explicit CMainDlg(bool handOver = false, QWidget* parent = nullptr);
  ~CMainDlg() override;

  int Mode() const { return m_mode; }
  int CameraCount() const override { return m_cameraCount; }
  CMicCapture* Microphone() const override { return m_microphone.get(); }
  double LectureEngineFactor() const override { return m_lectureEngineFactor; }
  double MovieFrameDropStep() const override { return m_movieFrameDropStep; }
  // The sound-synchronisation dialog sets both; recordings read them when
  // they start.
  void SetSyncValues(double movieFrameDropStep, double lectureEngineFactor) override {
    m_movieFrameDropStep = movieFrameDropStep;
    m_lectureEngineFactor = lectureEngineFactor;
  }
  ICameraDevice* Camera(int index) const { return m_cameras.at(static_cast<size_t>(index)).get(); }

  CLectureRecorderDlg* LectureRecorderPage() const { return m_lectureRecorder; }
  CWhiteboardDlg* Whiteboard() const { return m_whiteboard; }
  CMovieListDlg* MovieListPage() const { return m_movieList; }
  CMakeMovieDlg* MakeMoviePage() const { return m_makeMovie; }
  CMovieRecordDlg* MovieRecordPage() const { return m_movieRecord; }
  CRecordDlg* RecordWindow() const { return m_record; }
  QTabBar* TabBar() const { return m_tab; }

  // What the pages ask of the window (drovi/pages/drovi_window.h).
  void ShowRecordMode() override;
  void ShowWhiteboardMode() override;
  void ShowEditMode() override;
  void RecordMovie(const std::string& path) override;
  void PrepareMovieRecording(const std::string& path) override;
  void RequestQuit() override { OnCancel(); }
  QWidget* Frame() override { return this; }
  void SetCamPreviewRect(int left, int top, int right, int bottom);
  void SetCamPreviewSize(int index) override;
  void SetCameras320() override;
  // The movie page routes the cameras once it is ready.
  bool SetCameras640() override;
  void ShowCameraReason() const override;
  void ClearCamFrameSink();
  void SwapCameras() override;
  void MoveWindowInScreen(int left, int top, int right, int bottom);
  // A camera's frame, on the camera's thread: one bottom-up 24-bit picture.
  int OnCamFrame(const uint8_t* data, size_t length, int width, int height);

  void OnSelchangeTab(int index);
  void OnDropFiles(const std::vector<std::string>& files);
  void OnSysCommand(unsigned command);
  // The close box, Escape or a page's close request.
  void OnCancel();
  // Enter: the same guarded quit as OnCancel.
  void OnOK();

  // Runs the About dialog.
  void ShowAboutDialog();

  // QDialog's ends lead to the guarded quit.
  void reject() override { OnCancel(); }
  void accept() override { OnOK(); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // The tab bar's two tabs.
  static constexpr int kMakeTab = 0;
  static constexpr int kEditTab = 1;

  void OnInitDialog();
  void CreatePages();
  // Shows one page in the client area, hides the others and puts the tab bar
  // on its tab.
  void ShowPage(QWidget* page, int tab);
  void OpenCameras();
  void ReopenCameras(int width, int height);
  void CloseCameras();
  bool IsModeBusy() const;
  bool AnyBusy() const;
  void ApplyDrop(const DropRoute& route);
  void Quit();

  // Each drops one frame in about 1001, as the header's rate over 1001 needs.
  double m_lectureEngineFactor = CLectureFramePacer::kProgramDropStep;
  double m_movieFrameDropStep = CMovieComposerPacing::kDefaultDropStep;
  const bool m_handOver;
  int m_mode = kModeEdit;
  int m_cameraCount = 0;
  std::unique_ptr<CMicCapture> m_microphone;
  std::array<std::unique_ptr<ICameraDevice>, 2> m_cameras;

  // Children of this window (Qt deletes them after the destructor's body).
  QTabBar* m_tab = nullptr;
  QWidget* m_client = nullptr;
  CRecordDlg* m_record = nullptr;
  CMovieRecordDlg* m_movieRecord = nullptr;
  CMakeMovieDlg* m_makeMovie = nullptr;
  CMovieListDlg* m_movieList = nullptr;
  CLectureRecorderDlg* m_lectureRecorder = nullptr;
  CWhiteboardDlg* m_whiteboard = nullptr;
};
