/*
 * Builds the main window: a two-tab bar above a client area in which the movie-list, make-movie,
 * movie-record and lecture pages lie stacked in one grid cell. The record window and the
 * whiteboard are separate child windows. A mode field (edit, record, whiteboard) decides which
 * page counts as busy and where dropped files go. The window also owns the microphone and up to
 * two cameras. Camera frames arrive on the camera thread and are handed to whichever frame sink is
 * currently set. Every way of closing (Escape, Enter, reject, accept, a page's request) goes
 * through one confirmation before Quit.
 */
#include "drovi/app/main_dlg.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <cstdio>

#include "drovi/app/about_dlg.h"
#include "drovi/pages/whiteboard/board_drop.h"
#include "drovi/pages/cam_frame_sinks.h"
#include "drovi/pages/lecture/lecture_recorder_dlg.h"
#include "drovi/pages/make_movie/make_movie_dlg.h"
#include "drovi/pages/movie_list/movie_list_dlg.h"
#include "drovi/pages/movie_record/movie_record_dlg.h"
#include "drovi/pages/movie_list/quit_confirm.h"
#include "drovi/pages/movie_record/record_dlg.h"
#include "drovi/pages/whiteboard/whiteboard_dlg.h"
#include "drovi/editing/movie_list_project_files.h"
#include "media/camera_capture.h"
#include "media/mic_capture.h"
#include "platform/message_box.h"
#include "platform/paths.h"

namespace {

// Preview sizes by index: 0 is 160×120, 1 is 320×240, 2 is 640×480.
constexpr int kCamPreviewSizes[3][2] = {{160, 120}, {320, 240}, {640, 480}};

}  // namespace

// The whole window is built in the constructor, so the pages exist as soon as it returns.
CMainDlg::CMainDlg(bool handOver, QWidget* parent) : QDialog(parent), m_handOver(handOver) {
  OnInitDialog();
}

CMainDlg::~CMainDlg() {
  // The movie-recording page takes its recording apart while the microphone
  // and the cameras still exist; then both stop before Qt destroys the pages.
  m_movieRecord->ReleaseRecording();
  m_lectureRecorder->ReleaseRecording();
  if (m_microphone) m_microphone->Close();
  m_microphone.reset();
  SetCamOverlaySink(nullptr);
  SetCamPageSink(nullptr);
  CloseCameras();
}

void CMainDlg::OnInitDialog() {
  setWindowTitle(QString::fromUtf8(kMainWindowTitle));
  resize(800, 600);

  const CaptureDeviceFactory& devices = CurrentCaptureDeviceFactory();
  // The microphone stays null when the device factory offers no opener; Microphone() then returns
  // null.
  m_microphone = devices.openMicrophone ? devices.openMicrophone() : nullptr;

  // The pages must exist first: the whiteboard supplies the initial overlay sink, and OpenCameras
  // enables a lecture-page button.
  CreatePages();
  SetCamOverlaySink(m_whiteboard->CamOverlay());
  OpenCameras();
  setAcceptDrops(true);

  // A hand-over start hides the movie list and begins on the movie-record page.
  if (m_handOver) {
    m_movieList->hide();
    ShowRecordMode();
    m_movieRecord->BeginHandOver();
  }
}

void CMainDlg::CreatePages() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  m_tab = new QTabBar(this);
  m_tab->addTab(QString::fromUtf8("영화만들기"));
  m_tab->addTab(QString::fromUtf8("영화편집하기"));
  layout->addWidget(m_tab);
  m_client = new QWidget(this);
  layout->addWidget(m_client, 1);

  // The pages lie on top of each other in the client area; the mode
  // operations show and hide them.
  auto* pages = new QGridLayout(m_client);
  pages->setContentsMargins(0, 0, 0, 0);
  auto addPage = [&](QWidget* page, bool shown) {
    pages->addWidget(page, 0, 0);
    page->setVisible(shown);
  };

  // The record window and the whiteboard are parented to the window itself, not to the client
  // area, so they are not part of the page stack.
  m_record = new CRecordDlg(this);
  m_record->hide();
  m_movieRecord = new CMovieRecordDlg(m_client);
  addPage(m_movieRecord, false);
  m_makeMovie = new CMakeMovieDlg(m_client);
  addPage(m_makeMovie, false);
  m_movieList = new CMovieListDlg(m_client);
  // The movie list starts with an empty project path, and the hand-over flag is passed on.
  m_movieList->SetListFiles(std::make_unique<CMovieListProjectFiles>(std::string(), m_handOver));
  addPage(m_movieList, true);
  // The tab is set before the signal is connected, so this first selection switches no page.
  m_tab->setCurrentIndex(kEditTab);
  m_lectureRecorder = new CLectureRecorderDlg(m_client);
  addPage(m_lectureRecorder, false);
  m_whiteboard = new CWhiteboardDlg(this);
  m_whiteboard->hide();

  m_record->SetMainWindow(this);
  m_movieRecord->SetMainWindow(this);
  m_movieRecord->SetRecordDlg(m_record);
  m_makeMovie->SetMainWindow(this);
  m_movieList->SetMainWindow(this);
  m_lectureRecorder->SetMainWindow(this);
  m_lectureRecorder->SetWhiteboard(m_whiteboard);
  m_whiteboard->SetMainWindow(this);

  // Connected after the first selection: only the user's choice switches pages.
  connect(m_tab, &QTabBar::currentChanged, this, [this](int index) { OnSelchangeTab(index); });
}

// Both slots are filled from the factory. Camera 0 opens as device 1 at 320×240, and its Open
// result is taken as the camera count. Camera 1 opens as device 2 only when that count is above 1.
void CMainDlg::OpenCameras() {
  const CaptureDeviceFactory& devices = CurrentCaptureDeviceFactory();
  for (auto& camera : m_cameras) camera = devices.makeCamera ? devices.makeCamera() : nullptr;
  if (!m_cameras[0]) return;
  m_cameraCount = m_cameras[0]->Open(1, 320, 240);
  m_cameras[0]->ShowFrames();
  if (m_cameraCount > 1 && m_cameras[1]) {
    m_lectureRecorder->EnableSkinButton(true);
    m_cameras[1]->Open(2, 320, 240);
  }
}

// Both frame sinks are cleared before the cameras close, so no frame reaches a sink while the
// cameras reopen. Callers set a sink again afterwards.
void CMainDlg::ReopenCameras(int width, int height) {
  SetCamOverlaySink(nullptr);
  SetCamPageSink(nullptr);
  if (m_cameras[0]) {
    m_cameras[0]->Close();
    m_cameraCount = m_cameras[0]->Open(1, width, height);
  }
  if (m_cameraCount > 1 && m_cameras[1]) {
    m_cameras[1]->Close();
    m_cameras[1]->Open(2, width, height);
  }
}

void CMainDlg::CloseCameras() {
  if (m_cameras[0]) m_cameras[0]->Close();
  if (m_cameraCount > 1 && m_cameras[1]) m_cameras[1]->Close();
}

// The QSignalBlocker keeps this tab change from reaching OnSelchangeTab, which would otherwise
// switch pages again.
void CMainDlg::ShowPage(QWidget* page, int tab) {
  for (QWidget* other : {static_cast<QWidget*>(m_movieList), static_cast<QWidget*>(m_makeMovie),
                         static_cast<QWidget*>(m_movieRecord), static_cast<QWidget*>(m_lectureRecorder)})
    if (other != page) other->hide();
  page->show();
  page->raise();
  // The tab bar follows the page shown: 영화편집하기 for the movie list,
  // 영화만들기 for every page that makes a movie.
  const QSignalBlocker quiet(m_tab);
  m_tab->setCurrentIndex(tab);
}

void CMainDlg::ShowRecordMode() {
  m_tab->setEnabled(true);  // whiteboard mode took it away
  ShowPage(m_movieRecord, kMakeTab);
  SetCamOverlaySink(m_record->CamOverlay());
  m_mode = kModeRecord;
}

void CMainDlg::RecordMovie(const std::string& path) {
  ShowRecordMode();
  m_movieRecord->LoadMovie(path);
}

void CMainDlg::PrepareMovieRecording(const std::string& path) {
  ShowRecordMode();
  m_movieRecord->PrepareFromMakeMoviePage(path);
}

// The main window moves 20 px right of the whiteboard's frame. A board at x 0 with width 600 puts
// the window at x 620, keeping its y.
void CMainDlg::ShowWhiteboardMode() {
  m_tab->setEnabled(false);
  m_lectureRecorder->ResetSession();
  ShowPage(m_lectureRecorder, kMakeTab);
  SetCamOverlaySink(m_whiteboard->CamOverlay());
  m_whiteboard->show();
  const QRect board = m_whiteboard->frameGeometry();
  move(board.x() + board.width() + 20, y());
  m_mode = kModeWhiteboard;
}

void CMainDlg::ShowEditMode() {
  m_tab->setEnabled(true);  // whiteboard mode took it away
  ShowPage(m_movieList, kEditTab);
  m_mode = kModeEdit;
}

void CMainDlg::SetCamPreviewRect(int, int, int, int) {}

// An index outside 0..2 leaves the rectangle alone, but the earlier sink is restored either way.
void CMainDlg::SetCamPreviewSize(int index) {
  // The overlay takes frames again at its new size once the rectangle is set.
  CCamOverlayDlg* overlay = CamOverlaySink();
  SetCamOverlaySink(nullptr);  // returns once a frame in flight is delivered
  if (index >= 0 && index <= 2) SetCamPreviewRect(0, 0, kCamPreviewSizes[index][0], kCamPreviewSizes[index][1]);
  SetCamOverlaySink(overlay);
}

void CMainDlg::SetCameras320() {
  ReopenCameras(320, 240);
  SetCamOverlaySink(m_whiteboard->CamOverlay());
}

// True when at least one camera opened at the new size.
bool CMainDlg::SetCameras640() {
  ReopenCameras(640, 480);
  return m_cameraCount > 0;
}

// Falls back to the generic missing-camera message when there is no first camera or
// ShowCameraError shows nothing.
void CMainDlg::ShowCameraReason() const {
  if (m_cameras[0] != nullptr && ShowCameraError(*m_cameras[0])) return;
  ShowMessageBox(kCameraMissingText, kCameraErrorTitle);
}

void CMainDlg::ClearCamFrameSink() { SetCamOverlaySink(nullptr); }

// Toggles which of the two cameras shows frames, and does nothing unless both exist and the count
// is at least 2.
void CMainDlg::SwapCameras() {
  if (m_cameraCount < 2 || !m_cameras[0] || !m_cameras[1]) return;
  if (m_cameras[0]->IsShowingFrames()) {
    m_cameras[0]->HideFrames();
    m_cameras[1]->ShowFrames();
  } else {
    m_cameras[1]->HideFrames();
    m_cameras[0]->ShowFrames();
  }
}

// Refuses when right exceeds the available width or top exceeds the available height. Otherwise
// the width is right−left and the height bottom−top.
void CMainDlg::MoveWindowInScreen(int left, int top, int right, int bottom) {
  const QScreen* screen = this->screen();
  if (screen == nullptr) return;
  const QRect available = screen->availableGeometry();
  if (right > available.width() || top > available.height()) return;
  setGeometry(left, top, right - left, bottom - top);
}

// Runs on the camera thread and only forwards the frame to the current sink; it always returns 0.
int CMainDlg::OnCamFrame(const uint8_t* data, size_t length, int width, int height) {
  DeliverCamFrame(data, length, width, height);
  return 0;
}

// Qt has already moved the tab when this runs. With only two tabs, a busy mode is answered by
// putting the bar back on the other tab, signals blocked: a click on edit (1) during recording
// returns it to make (0).
void CMainDlg::OnSelchangeTab(int index) {
  // A page at work keeps the window (its own tabs are disabled meanwhile).
  if (IsModeBusy()) {
    const QSignalBlocker quiet(m_tab);
    m_tab->setCurrentIndex(index == kEditTab ? kMakeTab : kEditTab);
    return;
  }
  if (index == kEditTab) {
    ShowEditMode();
  } else {
    ShowPage(m_makeMovie, kMakeTab);
  }
}

// Only the page of the current mode is asked, so a busy page in another mode does not block a tab
// switch.
bool CMainDlg::IsModeBusy() const {
  switch (m_mode) {
    case kModeEdit: return m_movieList->IsJobRunning();
    case kModeRecord: return m_movieRecord->IsRecording();
    case kModeWhiteboard: return m_lectureRecorder->IsRecording();
    default: return false;
  }
}

// Asks all three pages whatever the mode; the quit confirmation uses this.
bool CMainDlg::AnyBusy() const {
  return m_lectureRecorder->IsRecording() || m_movieRecord->IsRecording() ||
         m_movieList->IsJobRunning();
}

void CMainDlg::OnDropFiles(const std::vector<std::string>& files) {
  ApplyDrop(RouteDroppedFiles(m_mode, files, IsModeBusy()));
}

// The whiteboard gets the first chance at the drop; if it takes it, no page action runs.
void CMainDlg::ApplyDrop(const DropRoute& route) {
  const std::string& path = route.path;
  if (ApplyBoardDrop(*m_whiteboard, route)) return;
  switch (route.action) {
    case EDropAction::kNone: break;
    case EDropAction::kAddMovie: m_movieList->AddMovieFile(path, route.fileName); break;
    case EDropAction::kOpenProject: m_movieList->OpenProjectFile(path, route.fileName); break;
    case EDropAction::kRecordLoadMovie: m_movieRecord->LoadMovie(path); break;
    case EDropAction::kRecordSetMusic: m_movieRecord->SetMusicFile(path); break;
    case EDropAction::kLectureLoadMovie: m_lectureRecorder->LoadMovie(path); break;
    case EDropAction::kLectureSetMusic: m_lectureRecorder->SetMusicFile(path); break;
    default: break;  // the board's own, above
  }
}

// The low four bits are masked off, so 0x13 & 0xFFF0 gives 0x10 and opens About.
void CMainDlg::OnSysCommand(unsigned command) {
  if ((command & 0xFFF0u) == kAboutCommand) ShowAboutDialog();
}

void CMainDlg::ShowAboutDialog() {
  CAboutDlg about(this);
  about.exec();
}

// ConfirmQuit is given three steps: whether anything is busy, whether the project changed, and how
// to save it. Quit runs only when it answers yes.
void CMainDlg::OnCancel() {
  const bool quit = ConfirmQuit({[this] { return AnyBusy(); },
                                 [this] { return m_movieList->IsModified(); },
                                 [this] { return m_movieList->SaveProject(); }});
  if (quit) Quit();
}

void CMainDlg::OnOK() { OnCancel(); }

// The cameras are closed before the dialog ends, and the recovery file is deleted only when not in
// hand-over mode.
void CMainDlg::Quit() {
  CloseCameras();
  // The movie list's recovery file survives only an abnormal end; a
  // hand-over run leaves it to the user's next start.
  if (!m_handOver) CMovieListProjectFiles().DeleteRecoveryFile();
  QDialog::done(QDialog::Rejected);
}

void CMainDlg::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape: OnCancel(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: OnOK(); break;
    default: QDialog::keyPressEvent(event); break;
  }
}

void CMainDlg::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  QAction* about = menu.addAction(QString::fromUtf8(kAboutMenuText));
  if (menu.exec(event->globalPos()) == about) OnSysCommand(kAboutCommand);
}

// Only drags that carry URLs are accepted, so plain text cannot be dropped.
void CMainDlg::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

// URLs that are not local files are skipped. The file list is captured by value because the event
// is gone by the time the timer fires.
void CMainDlg::dropEvent(QDropEvent* event) {
  std::vector<std::string> files;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
  event->acceptProposedAction();
  // The drop ends first, so the file manager is not held while a document is
  // converted; the files are taken up from the event loop right after.
  QTimer::singleShot(0, this, [this, files] { OnDropFiles(files); });
}
