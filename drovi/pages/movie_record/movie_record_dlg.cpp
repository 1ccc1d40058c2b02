/*
 * Runs the page that records a loaded movie, or the cameras with the microphone, into an output
 * file, and shows the recording's progress. OpenMovie or OnCameraOn builds a composer and a player
 * through m_session. StartRecording reopens the movie, routes its sound and starts the composer. A
 * single tick timer then moves the seek bar while playing, or redraws meters and counters while
 * recording. Recording ends through the Stop button, a stall, or a writer-finished message that
 * arms a 500 ms stop timer; each path reaches StopRecording, which tears the session down and
 * reports the outcome. In hand-over mode a one-second timer opens and records the handed-over
 * movie, and FinishHandOver writes the result line and closes the main window.
 */
#include "drovi/pages/movie_record/movie_record_dlg.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSignalBlocker>

#include <algorithm>

#include "drovi/avi_tools/avi_info_dlg.h"
#include "drovi/pages/cam_frame_sinks.h"
#include "drovi/pages/movie_record/convert_error_dlg.h"
#include "drovi/app/drovi_app.h"
#include "drovi/pages/movie_record/frame_rate_dlg.h"
#include "drovi/pages/drovi_window.h"
#include "drovi/avi_tools/preview_dlg.h"
#include "drovi/pages/movie_record/record_dlg.h"
#include "drovi/pages/movie_record/recording_window_placement.h"
#include "drovi/pages/recording_page_chrome.h"
#include "drovi/recording/movie_record_help.h"
#include "drovi/recording/movie_record_names.h"
#include "drovi/recording/movie_record_output_size.h"
#include "drovi/recording/movie_record_texts.h"
#include "drovi/pages/movie_record/screen_size_dlg.h"
#include "drovi/pages/movie_record/section_dlg.h"
#include "media/camera_capture.h"
#include "media/mic_capture.h"
#include "platform/help_pages.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "platform/user_messages.h"
#include "widgets/balloon_tip.h"
#include "widgets/korean_ui_font.h"
#include "widgets/seek_bar.h"
#include "widgets/skin_bitmap_button.h"
#include "widgets/skin_bitmaps.h"
#include "widgets/skin_slider.h"
#include "widgets/skin_state_button.h"

namespace {

// Where the page's skinned buttons sit; the echo toggle (six pictures) is
// made apart.
constexpr PageButtonPlace kButtonPlaces[] = {
    // The tab row.
    {kIdEditTab, 600, 0, 0, 100, 30},
    {kIdLeave, 604, 200, 0, 100, 30},
    {kIdHelp, 608, 304, 3, 70, 26},
    // Files.
    {kIdMovieFile, 612, 8, 36, 78, 26},
    {kIdMusicFile, 616, 88, 36, 78, 26},
    {kIdBackground, 620, 168, 36, 78, 26},
    {kIdOutputFile, 624, 248, 36, 78, 26},
    {kIdRepair, 628, 328, 36, 78, 26},
    // Camera and sound.
    {kIdCameraOn, 632, 8, 66, 56, 26},
    {kIdSwapCameras, 636, 65, 66, 56, 26},
    {kIdMicrophone, 640, 122, 66, 56, 26},
    {kIdMovieSoundOff, 650, 236, 66, 56, 26},
    {kIdMusicOff, 654, 293, 66, 56, 26},
    {kIdChromaKey, 658, 350, 66, 56, 26},
    // Transport.
    {kIdPlay, 662, 8, 148, 56, 24},
    {kIdPause, 666, 65, 148, 56, 24},
    {kIdStopPlaying, 670, 122, 148, 56, 24},
    {kIdBack10, 674, 179, 148, 56, 24},
    {kIdForward10, 678, 236, 148, 56, 24},
    {kIdEndHere, 682, 293, 148, 56, 24},
    {kIdSection, 686, 350, 148, 56, 24},
    // Recording.
    {kIdStart, 690, 8, 176, 100, 28},
    {kIdStop, 694, 112, 176, 100, 28},
};
// The echo toggle uses this picture and the five after it, in the order given at its LoadBitmaps
// call.
constexpr int kEchoFirstPicture = 644;
// Every level slider draws its track from this picture.
constexpr int kSliderTrackId = 476;

// ShowTransport shows and hides these buttons together with the seek bar, which is not in this
// list.
constexpr int kTransport[] = {kIdPlay, kIdPause, kIdStopPlaying, kIdBack10, kIdForward10, kIdEndHere};
// Slider i is placed at the left edge of meter frame i, so this order follows the meter frames:
// movie, music, microphone.
constexpr int kSliderIds[] = {kIdMovieLevel, kIdMusicLevel, kIdMicLevel};

// Hot spots of the page's own surface (right and bottom excluded).
const QRect kProgramHelpSpot(QPoint(380, 8), QPoint(397, 26));
// A left release here opens edit mode, but only when no recording runs.
const QRect kEditTabSpot(QPoint(4, 4), QPoint(100, 30));
// A left release here leaves the page, but only when no recording runs.
const QRect kLeaveSpot(QPoint(203, 3), QPoint(301, 31));
// The strip where CPageHoverHelp's text is painted; the same rectangle is handed to the helper.
const QRect kHelpStrip(QPoint(6, 480), QPoint(402, 507));

// StatusBox right and bottom are exclusive while QRect's corner point is inclusive, so 1 is
// subtracted: left 10 and right 20 give a width of 10.
QRect BoxRect(const StatusBox& box) { return QRect(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1)); }

// Monotonic milliseconds, used only as differences from m_cameraStartMs, so the clock's epoch
// never matters.
std::int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// m_session holds two callbacks: the first detaches the microphone from the composer, the second
// drops this page as the camera frame sink.
CMovieRecordDlg::CMovieRecordDlg(QWidget* parent)
    : QWidget(parent),
      m_session({[this] {
                   // ReleaseRecording sets m_main to null, so the callback must check before
                   // reaching the microphone.
                   if (m_main == nullptr) return;
                   // Routing is switched off before the composer pointer is cleared, the reverse
                   // of OnCameraOn, which sets the composer and only then turns routing on.
                   if (CMicCapture* mic = m_main->Microphone()) {
                     mic->SetComposerRouting(false);
                     mic->SetComposer(nullptr);
                   }
                 },
                 [this] {
                   // The global sink is cleared only while it still points at this page, so
                   // another page's registration is left in place.
                   if (CamPageSink() == this) SetCamPageSink(nullptr);
                 }}) {
  setObjectName(QStringLiteral("movieRecordPage"));
  setFont(KoreanUiFont());
  // Mouse moves arrive without a pressed button, so mouseMoveEvent can clear the hover help.
  setMouseTracking(true);
  setFixedSize(kWidth, kHeight);  // centred in the window, as every page
  m_background = SkinBitmap(kBackgroundId, QSize(kWidth, kHeight));
  m_musicName = kNoMusicName;
  // Each meter starts as an empty picture, so paintEvent has something to draw before the first
  // recording tick.
  for (QImage& meter : m_meters) meter = DrawSoundMeter({});

  // Builds m_seekBar and m_hover, which paintEvent and most later calls use without a null check.
  CreateControls();
  // The hand-over timer fires only once for each BeginHandOver.
  m_handOverTimer.setSingleShot(true);
  // All three timers go through OnTimer with the same ids that IsTimerActive reports on.
  connect(&m_handOverTimer, &QTimer::timeout, this, [this] { OnTimer(kHandOverTimer); });
  connect(&m_tickTimer, &QTimer::timeout, this, [this] { OnTimer(kTickTimer); });
  connect(&m_stopTimer, &QTimer::timeout, this, [this] { OnTimer(kStopTimer); });
  // The page starts with a default output name in the AVI folder, so Start needs no file choice
  // first.
  NewDefaultOutputName();
}

// Stops the timers and tears down any running session before the page goes.
CMovieRecordDlg::~CMovieRecordDlg() { ReleaseRecording(); }

// The timers are stopped before Teardown so no later tick finds the session gone. m_main is
// cleared last, and the session callbacks check it.
void CMovieRecordDlg::ReleaseRecording() {
  m_tickTimer.stop();
  m_stopTimer.stop();
  m_handOverTimer.stop();
  m_session.Teardown();
  m_recording = false;
  m_stopPending = false;
  m_main = nullptr;
}

// ---- controls --------------------------------------------------------------

void CMovieRecordDlg::CreateControls() {
  // Fills m_buttons from kButtonPlaces; a click on any of these buttons calls OnCommand with its
  // id.
  AddPageButtons(this, kButtonPlaces, m_buttons, [this](int id) { OnCommand(id); });
  // The make-movie tab: this page; shown disabled.
  auto* makeMovie = new CSkinStateButton(kIdMakeMovieTab, this);
  // The make-movie tab gets no click connection and is disabled below, so it only marks the
  // current page.
  makeMovie->LoadBitmaps(this, 290, 292, 289, 291, 100, 30);
  makeMovie->move(100, 0);
  m_buttons[kIdMakeMovieTab] = makeMovie;
  // The echo button is a six-picture toggle; OnEcho reads its new state from Toggle.
  auto* echo = new CSkinBitmapButton(kIdEcho, this);
  echo->LoadBitmaps(this, kEchoFirstPicture, kEchoFirstPicture + 1, kEchoFirstPicture + 2, kEchoFirstPicture + 3,
                    kEchoFirstPicture + 4, kEchoFirstPicture + 5, 56, 26);
  echo->move(179, 66);
  m_buttons[kIdEcho] = echo;
  connect(echo, &QAbstractButton::clicked, this, [this] { OnCommand(kIdEcho); });

  // The combos, in the order 1027, 1026, 1005, 1021.
  const int comboIds[] = {kIdCamPreviewCombo, kIdCamPlacementCombo, kIdOutputSizeCombo, kIdPlacementCombo};
  // The four combos sit 103 pixels apart from x 12, at 12, 115, 218 and 321, all at y 97.
  for (int i = 0; i < 4; ++i) {
    auto* combo = new QComboBox(this);
    // Each combo is named by its id number.
    combo->setObjectName(QString::number(comboIds[i]));
    combo->setGeometry(12 + 103 * i, 97, 75, 19);
    m_combos[comboIds[i]] = combo;
  }
  for (const char* item : kCamPreviewItems) m_combos[kIdCamPreviewCombo]->addItem(QString::fromUtf8(item));
  // Both placement combos get the same list of items.
  for (const char* item : kPlacementItems) {
    m_combos[kIdCamPlacementCombo]->addItem(QString::fromUtf8(item));
    m_combos[kIdPlacementCombo]->addItem(QString::fromUtf8(item));
  }
  for (const char* item : kOutputSizeItems) m_combos[kIdOutputSizeCombo]->addItem(QString::fromUtf8(item));
  // SelectCombo blocks the combo's signals, and the handler is connected only afterwards, so this
  // default choice calls nothing.
  SelectCombo(kIdOutputSizeCombo, kOutputSize640);
  // activated is emitted only for a choice the user makes, so the programmatic SelectCombo calls
  // never run these handlers.
  connect(m_combos[kIdOutputSizeCombo], &QComboBox::activated, this, [this](int index) { OnOutputSizeSelected(index); });
  connect(m_combos[kIdPlacementCombo], &QComboBox::activated, this, [this](int index) { OnPlacementSelected(index); });

  m_seekBar = new CSeekBar(this);
  m_seekBar->SetOwner(this);
  m_seekBar->move(25, 122);

  // Three level sliders in a row at y 443; each starts at full level.
  for (int i = 0; i < 3; ++i) {
    auto* slider = new CSkinSlider(kSliderIds[i], this);
    slider->LoadBitmaps(this, kSliderTrackId, 8, 4, 108, kFullLevel, 124, 16, true);
    slider->SetPos(kFullLevel);
    slider->move(kStatusMeterFrames[static_cast<size_t>(i)].left, 443);
    m_sliders[kSliderIds[i]] = slider;
  }

  // Hover help is drawn into kHelpStrip, and the helper keeps the text that paintEvent shows.
  m_hover = std::make_unique<CPageHoverHelp>(this, kHelpStrip);

  // What stays disabled, what starts disabled, what starts hidden.
  for (int id : {kIdMicrophone, kIdMovieSoundOff, kIdChromaKey, kIdMakeMovieTab, kIdStart, kIdStop, kIdSection,
                 kIdMusicFile, kIdSwapCameras, kIdEcho, kIdMusicOff, kIdPause})
    EnableButton(id, false);
  // Every combo starts disabled; OpenMovie or OnCameraOn enables the ones that apply.
  for (int id : {kIdCamPreviewCombo, kIdCamPlacementCombo, kIdPlacementCombo, kIdOutputSizeCombo})
    EnableCombo(id, false);
  // Transport, seek bar and sliders stay hidden until a movie or camera makes them useful.
  ShowTransport(false);
  ShowSliders(false);

  // Every key-down on its way to the page or its controls is swallowed.
  installEventFilter(this);
  // Only children that exist at this point get the filter; the page's own filter was installed
  // just above.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

// Looks for the id in the buttons, then the combos, then the sliders; an id found in none of them
// gives nullptr.
QWidget* CMovieRecordDlg::Control(int id) const {
  if (auto it = m_buttons.find(id); it != m_buttons.end()) return it->second;
  if (auto it = m_combos.find(id); it != m_combos.end()) return it->second;
  if (auto it = m_sliders.find(id); it != m_sliders.end()) return it->second;
  return nullptr;
}

// An id with no button counts as disabled.
bool CMovieRecordDlg::IsButtonEnabled(int id) const {
  auto it = m_buttons.find(id);
  return it != m_buttons.end() && it->second->State() != kSkinDisabled;
}

void CMovieRecordDlg::EnableButton(int id, bool enable) {
  SetPageButtonEnabled(m_buttons, id, enable);
}

// An unknown id is ignored.
void CMovieRecordDlg::ShowControl(int id, bool show) {
  if (QWidget* control = Control(id)) control->setVisible(show);
}

void CMovieRecordDlg::ShowTransport(bool show) {
  for (int id : kTransport) ShowControl(id, show);
  m_seekBar->setVisible(show);
}

void CMovieRecordDlg::ShowSliders(bool show) {
  for (int id : kSliderIds) ShowControl(id, show);
}

// at() throws for an id with no combo; the blocker keeps every combo signal quiet while the index
// changes.
void CMovieRecordDlg::SelectCombo(int id, int index) {
  QComboBox* combo = m_combos.at(id);
  const QSignalBlocker blocker(combo);
  combo->setCurrentIndex(index);
}

// at() throws for an id with no combo.
void CMovieRecordDlg::EnableCombo(int id, bool enable) { m_combos.at(id)->setEnabled(enable); }

// ---- folders and names -----------------------------------------------------

std::string CMovieRecordDlg::AviFolder() const {
  // Without an application instance, the fallback folders from paths are used.
  if (const CDroviApp* app = CDroviApp::Instance()) return app->Folders().avidata;
  return paths::DefaultDataRoot();
}

std::string CMovieRecordDlg::SoftwareFolder() const {
  if (const CDroviApp* app = CDroviApp::Instance()) return app->Folders().softwareFolder;
  return paths::ProgramFolder();
}

// Any earlier output choice is replaced by a new default name, and the page repaints to show it.
void CMovieRecordDlg::NewDefaultOutputName() {
  m_outputPath = DefaultOutputName(AviFolder());
  update();
}

void CMovieRecordDlg::SetOutputPath(const std::string& path) {
  m_outputPath = path;
  update();
}

// ---- the main window's calls ---------------------------------------------

void CMovieRecordDlg::BeginHandOver() {
  // m_handOver stays set, so the recording that the timer starts later ends in FinishHandOver
  // instead of the normal boxes.
  m_handOver = true;
  m_handOverTimer.start(1000);
}

// Shows the recording window with the chosen movie; an empty path only updates m_moviePath.
void CMovieRecordDlg::PrepareFromMakeMoviePage(const std::string& path) {
  m_moviePath = path;
  if (m_record != nullptr) {
    m_record->show();
    PlaceWindows(5);
    m_record->ShowOverlay(m_cameraMode ? 1 : 0);
    m_record->Preview()->SetVolumeLevel(14);
    m_record->update();
  }
  // The chosen movie is loaded as a dropped one would be.
  if (!path.empty()) LoadMovie(path);
}

// Computes where the recording window and the main window should go so that Start and Stop stay
// clear, then moves both. It does nothing without a main frame, a recording window or a screen.
void CMovieRecordDlg::PlaceWindows(int gap) {
  QWidget* main = m_main != nullptr ? m_main->Frame() : nullptr;
  if (main == nullptr || m_record == nullptr) return;
  const QScreen* screen = main->screen();
  if (screen == nullptr) return;
  // The record controls relative to the main window's frame.
  const QRect mainFrame = main->frameGeometry();
  // The client area's offset inside the frame: with the frame at (100, 50) and the client area at
  // (108, 81) it is (8, 31), so every control rectangle is measured from the frame corner, like
  // mainFrame.
  const QPoint clientInFrame = main->geometry().topLeft() - mainFrame.topLeft();
  std::vector<QRect> controls;
  for (int id : {kIdStart, kIdStop})
    if (const QWidget* control = Control(id))
      controls.emplace_back(control->mapTo(main, QPoint(0, 0)) + clientInFrame, control->size());
  const RecordingWindowPlacement placed = PlaceRecordingWindow(
      screen->availableGeometry(), m_record->frameGeometry().size(), mainFrame, controls, gap);
  m_record->move(placed.record.topLeft());
  main->move(placed.main.topLeft());
}

void CMovieRecordDlg::OnCamFrame(const uint8_t* data, size_t length, int /*width*/, int /*height*/) {
  // Time since the camera was switched on, floored at 0 so an early frame gets time 0 instead of a
  // huge wrapped unsigned value.
  const auto timeMs = static_cast<std::uint32_t>(std::max<std::int64_t>(SteadyMs() - m_cameraStartMs.load(), 0));
  // The byte length is narrowed to 32 bits for the session.
  m_session.OnCamFrame(timeMs, data, static_cast<std::uint32_t>(length));
}

// ---- commands --------------------------------------------------------------

void CMovieRecordDlg::OnCommand(int id) {
  // Maps each button id to its handler; Stop acts only while a recording runs.
  switch (id) {
    case kIdMovieFile: OnOpenMovie(); break;
    case kIdStart: StartRecording(); break;
    case kIdStop:
      if (m_recording) StopRecording();
      break;
    case kIdBackground: OnBackgroundPicture(); break;
    case kIdPlay: OnPlay(); break;
    case kIdPause: OnPause(); break;
    case kIdStopPlaying: OnStopPlaying(); break;
    // Ten seconds back or forward, in milliseconds.
    case kIdBack10: OnSeekBy(-10000); break;
    case kIdForward10: OnSeekBy(10000); break;
    case kIdMusicFile: OnMusic(); break;
    case kIdOutputFile: OnOutputFile(); break;
    case kIdRepair: OnRepair(); break;
    case kIdLeave: OnLeave(); break;
    case kIdEditTab: OnEditTab(); break;
    case kIdEndHere: OnEndHere(); break;
    case kIdHelp: OnHelp(); break;
    case kIdCameraOn: OnCameraOn(); break;
    case kIdSwapCameras: OnSwapCameras(); break;
    case kIdEcho: OnEcho(); break;
    case kIdMusicOff: OnMusicOff(); break;
    case kIdSection: OnSection(); break;
    default: break;
  }
}

// Refused while recording. The chosen file's folder is remembered, and the frame rate is asked for
// if the movie has none.
void CMovieRecordDlg::OnOpenMovie() {
  if (IsRecording()) return;
  CDroviApp* app = CDroviApp::Instance();
  FileDialogRequest request;
  request.filter = kMovieFilter;
  // Without an application instance the dialog gets an empty folder.
  request.folder = app != nullptr ? app->Folders().video : std::string();
  const std::optional<std::string> path = ShowFileDialog(request);
  if (!path) return;
  if (app != nullptr) app->SetVideoFolder(*path);
  OpenMovie(*path, true, nullptr);
}

// Like OnOpenMovie but never asks for a frame rate; refused while recording.
bool CMovieRecordDlg::LoadMovie(const std::string& path) {
  if (IsRecording()) return false;
  return OpenMovie(path, false, nullptr);
}

// With reason non-null, a failure writes its text there and shows no box; the hand-over timer uses
// this. Returns true only when the movie is loaded.
bool CMovieRecordDlg::OpenMovie(const std::string& path, bool askFrameRate, std::string* reason) {
  // The failure helper returns false, so each early exit can return its result directly.
  auto fail = [&](const char* text, const char* title) {
    if (reason != nullptr) {
      *reason = text;
    } else {
      ShowMessageBox(text, title);
    }
    return false;
  };
  // 1. The camera goes; an existing player is paused and deleted.
  m_cameraMode = false;
  // Pausing first stops the tick timer and resets the transport buttons before the player is
  // deleted.
  if (Player() != nullptr) OnPause();
  // The old player is gone even if the new file then fails, so a failed open leaves the page with
  // no movie.
  m_session.DeletePlayer();
  if (path.empty()) return fail(kNoHandOverMovieText, kMessageTitle);
  auto player = std::make_unique<CMoviePlayer>();
  // 2. A movie that cannot be played changes nothing else.
  if (player->Open(path) != 1) return fail(kUnplayableMovieText, kUnplayableMovieTitle);

  // 3. A composer for this movie.
  CMovieComposer* composer = m_session.ReplaceComposer(MakeMovieComposer(CMovieComposer::EMode::kMovie));
  m_musicName = kNoMusicName;
  m_musicOn = false;
  composer->SetOwner(&m_poster);
  composer->SetDisplay(m_record);
  if (m_main != nullptr) composer->SetFrameDropStep(m_main->MovieFrameDropStep());
  EnableButton(kIdEcho, false);
  EnableButton(kIdSwapCameras, false);
  // Movie mode puts the cameras back to 320.
  if (m_main != nullptr) m_main->SetCameras320();

  int width = 0;
  int height = 0;
  player->GetVideoSize(width, height);
  m_sourceWidth = width;
  m_sourceHeight = height;
  // The output size follows the movie choice and the movie's own size; it is applied once the
  // composer knows the source size.
  const OutputSizeChoice size = ChooseOutputSize(kOutputSizeMovie, m_sizeSelection, {width, height});
  m_moviePath = path;
  if (m_record != nullptr) {
    m_record->setWindowTitle(QString::fromStdString(path));
    const QPoint at = m_record->pos();
    // The recording window keeps its position and its client area becomes the movie's width and
    // height.
    m_record->SetClientRect(at.x(), at.y(), at.x() + width, at.y() + height);
    m_record->show();
    PlaceWindows(20);
  }
  // The combo and m_sizeSelection are kept in step, since OnOutputSizeSelected passes
  // m_sizeSelection to ChooseOutputSize.
  SelectCombo(kIdOutputSizeCombo, kOutputSizeMovie);
  m_sizeSelection = kOutputSizeMovie;
  composer->SetSourceSize(width, height);
  ApplyOutputSize(size.size.width, size.size.height, size.fill);
  // A movie starts with the first placement and the placement combo disabled.
  SelectCombo(kIdPlacementCombo, 0);
  EnableCombo(kIdPlacementCombo, false);
  composer->LoadMarkPicture();
  composer->LoadSubtitles(SubtitlePathFor(path));
  const std::int64_t lengthMs = player->GetDurationMs();
  // Seek bar and composer both start with the full movie length; OnEndHere and OnSection shorten
  // it later.
  m_seekBar->SetLength(lengthMs);
  m_seekBar->SetPosition(0);
  ShowTransport(true);
  composer->SetDuration(lengthMs);
  EnableButton(kIdMusicFile, true);

  // Paused at 0 on the first frame: a recording "from here" takes it all.
  m_session.SetPlayer(std::move(player));
  CMoviePlayer* playing = Player();
  playing->SetVolumeLevel(m_movieLevel);
  // Run, Pause, Seek(0) leaves the player paused on the first frame.
  playing->Run();
  playing->Pause();
  playing->Seek(0);
  // The period is in microseconds; 0 or less means the file gave none. Only the interactive open
  // asks the user, and anything but a positive answer falls back to 40000, which is 25 frames a
  // second.
  std::int64_t period = playing->GetFramePeriod();
  if (period <= 0) {
    period = kDefaultFramePeriodUs;
    if (askFrameRate) {
      CFrameRateDlg question(this);
      question.exec();
      period = question.FramePeriodUs() > 0 ? question.FramePeriodUs() : kDefaultFramePeriodUs;
    }
  }
  // The period is narrowed to 32 bits for the composer.
  composer->SetFrameRate(static_cast<std::uint32_t>(period));
  EnableCombo(kIdOutputSizeCombo, true);
  ShowControl(kIdMovieLevel, true);
  EnableButton(kIdStart, true);
  EnableButton(kIdSection, true);
  EnableButton(kIdPlay, true);
  // The player is paused, so only Play is offered.
  EnableButton(kIdPause, false);
  update();
  return true;
}

// The stored size and fill are reused by the custom-size dialog and by OnSwapCameras; the composer
// gets them only when it exists.
void CMovieRecordDlg::ApplyOutputSize(int width, int height, bool fill) {
  m_outputWidth = width;
  m_outputHeight = height;
  m_fill = fill;
  if (CMovieComposer* composer = Composer()) composer->SetFrameSize(width, height, fill);
}

// A custom choice opens a size dialog seeded with the current output size; a cancelled dialog
// leaves custom empty, and ChooseOutputSize decides what that means.
void CMovieRecordDlg::OnOutputSizeSelected(int index) {
  std::optional<RecordingSize> custom;
  if (index == kOutputSizeCustom) {
    CScreenSizeDlg dialog(m_outputWidth, m_outputHeight, this);
    if (dialog.exec() == QDialog::Accepted) custom = RecordingSize{dialog.Width(), dialog.Height()};
  }
  const OutputSizeChoice choice = ChooseOutputSize(index, m_sizeSelection, {m_sourceWidth, m_sourceHeight}, custom);
  // The combo is set to choice.selection before the apply check, so it shows that entry even when
  // nothing else changes.
  SelectCombo(kIdOutputSizeCombo, choice.selection);
  if (!choice.apply) return;
  m_sizeSelection = choice.selection;
  if (m_record != nullptr) {
    const QPoint at = m_record->pos();
    m_record->SetClientRect(at.x(), at.y(), at.x() + choice.size.width, at.y() + choice.size.height);
  }
  ApplyOutputSize(choice.size.width, choice.size.height, choice.fill);
  // Every applied size resets placement to the first item; whether the combo is usable comes from
  // the choice.
  SelectCombo(kIdPlacementCombo, 0);
  EnableCombo(kIdPlacementCombo, choice.placementEnabled);
  update();
}

void CMovieRecordDlg::OnPlacementSelected(int index) {
  // The combo index goes to the composer unchanged.
  if (CMovieComposer* composer = Composer()) composer->SetPlacement(index);
}

// Refused while recording; the chosen file's folder is remembered.
void CMovieRecordDlg::OnMusic() {
  if (IsRecording()) return;
  CDroviApp* app = CDroviApp::Instance();
  FileDialogRequest request;
  request.filter = kMusicFilter;
  request.defaultExtension = "MP3";
  request.fileName = "*.mp3";
  request.folder = app != nullptr ? app->Folders().audio : std::string();
  const std::optional<std::string> path = ShowFileDialog(request);
  if (!path) return;
  if (app != nullptr) app->SetAudioFolder(*path);
  OpenMusic(*path);
}

// An outside request to load music; it acts only in movie mode with a composer and player and no
// recording.
void CMovieRecordDlg::SetMusicFile(const std::string& path) {
  if (IsRecording() || Composer() == nullptr || m_cameraMode || Player() == nullptr) return;
  OpenMusic(path);
}

// The old music is deleted and switched off first, so a file that fails to open leaves the page
// with no music at all.
bool CMovieRecordDlg::OpenMusic(const std::string& path) {
  CMovieComposer* composer = Composer();
  if (composer == nullptr) return false;
  m_session.DeleteMusic();
  composer->SetMusicOn(false);
  m_musicOn = false;
  auto music = std::make_unique<CAudioPlaybackGraph>();
  // Open must return 1; on failure the music slider is hidden and the name shows no music.
  if (music->Open(path) != 1) {
    m_musicName = kNoMusicName;
    ShowControl(kIdMusicLevel, false);
    update();
    ShowMessageBox(kUnplayableMusicText, kUnplayableMovieTitle);
    return false;
  }
  // The composer gets the music's block total before music is switched on.
  const int blocks = music->GetBlockCount();
  m_session.SetMusic(std::move(music));
  composer->SetMusicBlockTotal(blocks);
  composer->SetMusicOn(true);
  m_musicOn = true;
  ShowControl(kIdMusicLevel, true);
  m_musicName = path;
  update();
  return true;
}

// The picture goes to the recording window only if one exists; there is no recording check.
void CMovieRecordDlg::OnBackgroundPicture() {
  FileDialogRequest request;
  request.filter = kPictureFilter;
  request.defaultExtension = "JPG";
  request.fileName = "*.jpg";
  const std::optional<std::string> path = ShowFileDialog(request);
  if (path && m_record != nullptr) m_record->SetBackgroundPicture(*path);
}

void CMovieRecordDlg::OnOutputFile() {
  if (IsRecording()) return;
  CDroviApp* app = CDroviApp::Instance();
  FileDialogRequest request;
  request.save = true;
  request.filter = kOutputFilter;
  // The name gets ".avi" when it has no extension of its own.
  request.defaultExtension = "avi";
  request.fileName = "*.avi";
  // The save dialog opens in the AVI folder, and the chosen folder is remembered for next time.
  request.folder = AviFolder();
  const std::optional<std::string> path = ShowFileDialog(request);
  if (!path) return;
  if (app != nullptr) app->SetAviDataFolder(*path);
  SetOutputPath(*path);
}

// The chosen AVI file is only shown in the info dialog; this page keeps nothing from it.
void CMovieRecordDlg::OnRepair() {
  FileDialogRequest request;
  request.filter = kRepairFilter;
  request.defaultExtension = "AVI";
  request.fileName = "*.avi";
  request.folder = AviFolder();
  const std::optional<std::string> path = ShowFileDialog(request);
  if (!path) return;
  CAviInfoDlg info(*path, this);
  info.exec();
}

// Does nothing while recording. Start is disabled while the movie plays, and the tick timer moves
// the seek bar through PlayingTick.
void CMovieRecordDlg::OnPlay() {
  CMoviePlayer* player = Player();
  if (player == nullptr || m_recording) return;
  player->Run();
  EnableButton(kIdPlay, false);
  EnableButton(kIdPause, true);
  EnableButton(kIdStart, false);
  m_tickTimer.start(kPlayTickMs);
}

// Does nothing while recording. Start is offered again only if a player exists, which is why
// OpenMovie can call this before deleting the player.
void CMovieRecordDlg::OnPause() {
  CMoviePlayer* player = Player();
  if (m_recording) return;
  m_tickTimer.stop();
  if (player != nullptr) player->Pause();
  EnableButton(kIdPlay, true);
  EnableButton(kIdStart, player != nullptr);
  EnableButton(kIdPause, false);
}

// Pauses and returns to 0, with the seek bar moved to match.
void CMovieRecordDlg::OnStopPlaying() {
  CMoviePlayer* player = Player();
  if (player == nullptr || m_recording) return;
  m_tickTimer.stop();
  player->Pause();
  player->Seek(0);
  m_seekBar->SetPosition(0);
  EnableButton(kIdPlay, true);
  EnableButton(kIdStart, true);
  EnableButton(kIdPause, false);
}

// The target never goes below 0: at 4000 ms, back ten seconds gives -6000, which becomes 0. The
// seek bar then shows the position the player reports, not the target.
void CMovieRecordDlg::OnSeekBy(std::int64_t deltaMs) {
  CMoviePlayer* player = Player();
  if (player == nullptr || m_recording) return;
  const std::int64_t target = std::max<std::int64_t>(player->GetPosition() + deltaMs, 0);
  player->Seek(target);
  m_seekBar->SetPosition(player->GetPosition());
}

// The current position becomes both the seek bar's end and the composer's duration, so a recording
// stops there.
void CMovieRecordDlg::OnEndHere() {
  CMoviePlayer* player = Player();
  CMovieComposer* composer = Composer();
  if (player == nullptr || composer == nullptr) return;
  const std::int64_t position = player->GetPosition();
  m_seekBar->SetEnd(position);
  composer->SetDuration(position);
}

// The dialog works in seconds; its start and end come back truncated to whole milliseconds, so
// 12.3456 s becomes 12345 ms.
void CMovieRecordDlg::OnSection() {
  CMoviePlayer* player = Player();
  CMovieComposer* composer = Composer();
  if (player == nullptr || composer == nullptr || m_recording) return;
  CSectionDlg section(static_cast<double>(player->GetPosition()) / 1000.0,
                      static_cast<double>(composer->DurationMs()) / 1000.0,
                      static_cast<double>(player->GetDurationMs()) / 1000.0, this);
  if (section.exec() != QDialog::Accepted) return;
  const auto startMs = static_cast<std::int64_t>(section.Start() * 1000.0);
  const auto endMs = static_cast<std::int64_t>(section.End() * 1000.0);
  player->Seek(startMs);
  m_seekBar->SetPosition(startMs);
  m_seekBar->SetEnd(endMs);
  composer->SetDuration(endMs);
  // The block offset is the dialog's block count signed by its direction.
  composer->SetPendingBlockOffset(section.Blocks() * section.Direction());
}

// Does nothing outside camera mode; otherwise tears down the session and disables what camera mode
// enabled.
void CMovieRecordDlg::LeaveCameraMode() {
  if (!m_cameraMode) return;
  m_cameraMode = false;
  m_session.Teardown();
  for (int id : {kIdStart, kIdEcho, kIdSwapCameras, kIdMusicFile}) EnableButton(id, false);
  update();
}

// Needs no recording, a main window, at least one camera and a microphone; each missing piece ends
// with its own reason.
void CMovieRecordDlg::OnCameraOn() {
  if (IsRecording() || m_main == nullptr) return;
  if (m_main->CameraCount() <= 0) {
    m_main->ShowCameraReason();
    return;
  }
  CMicCapture* mic = m_main->Microphone();
  if (mic == nullptr) {
    ShowMessageBox(kNoMicrophoneText, kNoMicrophoneTitle);
    return;
  }
  // The cameras reopen at 640 × 480 before anything changes: a camera that
  // fails leaves camera mode off, with its reason.
  if (!m_main->SetCameras640()) {
    // Only tears down an earlier camera session; if camera mode is already off, this does nothing.
    LeaveCameraMode();
    m_main->ShowCameraReason();
    return;
  }
  // From here camera mode is on: transport and movie level are hidden.
  m_cameraMode = true;
  ShowTransport(false);
  ShowControl(kIdMovieLevel, false);
  if (m_record != nullptr) {
    m_record->setWindowTitle(QString::fromUtf8(kCameraWindowTitle));
    // The recording window keeps its y position and gets the fixed client size.
    m_record->SetClientRect(0, m_record->y(), CRecordDlg::kClientWidth, m_record->y() + CRecordDlg::kClientHeight);
    m_record->show();
    PlaceWindows(5);
  }
  // The old composer (with the movie and the music) goes before the camera
  // frames are routed to the page.
  CMovieComposer* composer = m_session.ReplaceComposer(MakeMovieComposer(CMovieComposer::EMode::kCamera));
  m_moviePath.clear();
  m_musicName = kNoMusicName;
  m_musicOn = false;
  composer->SetFrameRate(kCameraFramePeriodUs);
  composer->SetDuration(kCameraRecordingMs);
  SelectCombo(kIdOutputSizeCombo, kOutputSize640);
  m_sizeSelection = kOutputSize640;
  composer->SetOwner(&m_poster);
  composer->SetDisplay(m_record);
  m_sourceWidth = CRecordDlg::kClientWidth;
  m_sourceHeight = CRecordDlg::kClientHeight;
  composer->SetSourceSize(m_sourceWidth, m_sourceHeight);
  // Output starts at the window's size with fill on, so the placement combo is disabled below.
  ApplyOutputSize(CRecordDlg::kClientWidth, CRecordDlg::kClientHeight, true);
  composer->LoadMarkPicture();
  // The start time is set before the page becomes the frame sink, so the first frames get times
  // near 0.
  m_cameraStartMs = SteadyMs();
  SetCamPageSink(this);
  EnableButton(kIdMusicFile, true);
  EnableCombo(kIdOutputSizeCombo, true);
  EnableCombo(kIdPlacementCombo, !m_fill);
  ShowControl(kIdMicLevel, true);
  EnableButton(kIdStart, true);
  // Swapping is offered only with two cameras or more.
  EnableButton(kIdSwapCameras, m_main->CameraCount() >= 2);
  // The composer is set before routing is switched on, the reverse of the teardown callback.
  mic->SetComposer(composer);
  mic->SetComposerRouting(true);
  EnableButton(kIdEcho, true);
  update();
}

// After a swap the source is the window's size again; when the output size differs from it, the
// output is reapplied with fill off.
void CMovieRecordDlg::OnSwapCameras() {
  if (m_main == nullptr) return;
  m_main->SwapCameras();
  // Both cameras run at the recording window's size.
  m_sourceWidth = CRecordDlg::kClientWidth;
  m_sourceHeight = CRecordDlg::kClientHeight;
  if (CMovieComposer* composer = Composer()) composer->SetSourceSize(m_sourceWidth, m_sourceHeight);
  if (m_sourceWidth != m_outputWidth || m_sourceHeight != m_outputHeight) ApplyOutputSize(m_outputWidth, m_outputHeight, false);
}

void CMovieRecordDlg::OnEcho() {
  // CreateControls stores a CSkinBitmapButton under kIdEcho, so this cast matches; a nonzero
  // Toggle result means echo is on.
  auto* echo = static_cast<CSkinBitmapButton*>(m_buttons.at(kIdEcho));
  m_echo = echo->Toggle() != 0;
  if (CMovieComposer* composer = Composer()) composer->SetEcho(m_echo);
}

// Acts only while recording. The composer stops taking music before the music graph is deleted.
void CMovieRecordDlg::OnMusicOff() {
  if (!m_recording) return;
  if (CMovieComposer* composer = Composer()) composer->SetMusicOn(false);
  m_session.DeleteMusic();
  m_musicOn = false;
  ShowControl(kIdMusicLevel, false);
  EnableButton(kIdMusicOff, false);
}

// Refused while recording; hides the page and the recording window and returns the main window to
// whiteboard mode.
void CMovieRecordDlg::OnLeave() {
  if (IsRecording()) return;
  hide();
  if (m_record != nullptr) m_record->hide();
  if (m_main != nullptr) m_main->ShowWhiteboardMode();
}

// Refused while recording; hides the page and the recording window and switches the main window to
// edit mode.
void CMovieRecordDlg::OnEditTab() {
  if (IsRecording()) return;
  hide();
  if (m_record != nullptr) m_record->hide();
  if (m_main != nullptr) m_main->ShowEditMode();
}

void CMovieRecordDlg::OnHelp() { OpenHelpPage(SoftwareFolder(), kDroviHelpPage, kHelpSectionMovieRecord); }

// ---- recording -------------------------------------------------------------

void CMovieRecordDlg::StartRecording() {
  // Needs a composer and no recording already running. The steps below are numbered, and
  // StopRecording names its own steps to match.
  CMovieComposer* composer = Composer();
  if (composer == nullptr || IsRecording()) return;
  // 1.
  EnableButton(kIdSection, false);
  EnableButton(kIdOutputFile, false);
  EnableButton(kIdRepair, false);
  // m_recording is set before the player is reopened; a failed reopen clears it and tears
  // everything down through StopRecording.
  m_recording = true;
  // 2. The movie is played again from where it stands, its sound going to the
  // composer (or silence, for a movie without sound).
  const bool movieMode = !m_cameraMode && Player() != nullptr;
  if (movieMode) {
    // The position is read before the player is deleted, so the new player resumes where the old
    // one stood.
    const std::int64_t position = Player()->GetPosition();
    m_session.DeletePlayer();
    auto player = std::make_unique<CMoviePlayer>();
    if (player->Open(m_moviePath) != 1) {
      m_recording = false;
      ShowMessageBox(kUnplayableMovieText, kUnplayableMovieTitle);
      StopRecording();
      return;
    }
    m_session.SetPlayer(std::move(player));
    // Movie sound is routed only after the session owns the new player.
    m_session.RouteMovieSound();
    Player()->Seek(position);
    Player()->SetVolumeLevel(m_movieLevel);
    // The composer skips to the same position, and m_startPosition is where RecordingTick measures
    // the seek bar from.
    composer->SkipStart(position);
    m_startPosition = position;
  } else {
    composer->SetDuration(kCameraRecordingMs);
    m_startPosition = 0;
  }
  // 3.
  m_stall.Reset();
  m_counters = {};
  composer->SetOutputPath(m_outputPath);
  // A composer that fails to start ends the attempt through StopRecording, which also reports the
  // outcome.
  if (!composer->Start()) {
    StopRecording();
    return;
  }
  // 4.
  EnableButton(kIdCameraOn, false);
  EnableCombo(kIdOutputSizeCombo, false);
  EnableCombo(kIdPlacementCombo, false);
  EnableButton(kIdMovieFile, false);
  EnableButton(kIdStart, false);
  EnableButton(kIdStop, true);
  EnableButton(kIdMusicFile, false);
  EnableButton(kIdEditTab, false);
  EnableButton(kIdLeave, false);
  // 5.
  if (movieMode) Player()->Run();
  if (CAudioPlaybackGraph* music = Music()) {
    music->Run();
    EnableButton(kIdMusicOff, true);
  }
  // 6.
  ShowTransport(false);
  // Only a movie recording shows the seek bar; the transport buttons stay hidden.
  m_seekBar->setVisible(movieMode);
  m_tickTimer.start(kRecordTickMs);
  update();
}

// Reached from Stop, a stall, the stop timer, or a failed start. Timers and the stop-pending flag
// are cleared first so no tick runs during teardown.
void CMovieRecordDlg::StopRecording() {
  // 1.
  m_recording = false;
  m_stopPending = false;
  m_tickTimer.stop();
  m_stopTimer.stop();
  EnableButton(kIdStop, false);
  EnableButton(kIdMusicOff, false);
  EnableButton(kIdRepair, true);
  EnableButton(kIdEditTab, true);
  EnableButton(kIdLeave, true);
  // 2.-3. The recording taken apart; what it made is read once the composer
  // has stopped.
  const RecordingSummary summary = m_session.Teardown();
  // The final counts come from the summary, so the last numbers stay on screen while any box is
  // shown.
  m_counters = {summary.framesCompressed, summary.soundBlocksMixed, summary.musicBlocks, summary.blocksWritten};
  m_lastSummary = summary;
  m_musicOn = false;
  m_musicName = kNoMusicName;
  const ERecordingOutcome outcome = DecideRecordingOutcome(summary);

  // 5. (before any box, so the page is settled while it is shown)
  EnableButton(kIdMovieFile, true);
  ShowTransport(false);
  EnableButton(kIdCameraOn, true);
  // Start stays off until a movie or the camera is loaded again, since the session is gone.
  EnableButton(kIdStart, false);
  EnableButton(kIdSection, false);
  ShowSliders(false);
  EnableCombo(kIdOutputSizeCombo, true);
  // The size combo goes back to the movie choice, and m_sizeSelection follows it.
  SelectCombo(kIdOutputSizeCombo, kOutputSizeMovie);
  m_sizeSelection = kOutputSizeMovie;
  update();

  // Hand-over ends in FinishHandOver, which closes the main window, so step 6 is skipped.
  if (m_handOver) {
    FinishHandOver(outcome, summary.errorText);
    return;
  }
  // 4.
  switch (outcome) {
    case ERecordingOutcome::kFailed: ShowMessageBox(summary.errorText, kMessageTitle); break;
    case ERecordingOutcome::kNoFrames: {
      CConvertErrorDlg error(this);
      error.exec();
      break;
    }
    case ERecordingOutcome::kConverted: ShowMessageBox(kRecordingEndedText, kRecordingEndedTitle); break;
  }
  // 6. The page is ready for the next recording: its counters start at zero.
  m_counters = {};
  NewDefaultOutputName();
  if (m_record != nullptr) m_record->hide();
  EnableButton(kIdOutputFile, true);
}

// Writes the result line first, then shows the outcome, then asks the main window to quit.
void CMovieRecordDlg::FinishHandOver(ERecordingOutcome outcome, const std::string& reasonText) {
  // The editor polls for the result: it is written whole before any box.
  const bool written = WriteHandOverResult(HandOverResultLine(outcome, m_outputPath));
  switch (outcome) {
    case ERecordingOutcome::kFailed: ShowMessageBox(reasonText, kMessageTitle); break;
    case ERecordingOutcome::kNoFrames: {
      CConvertErrorDlg error(this);
      error.exec();
      break;
    }
    case ERecordingOutcome::kConverted:
      // One box: the editor has the movie already; the window closes once it
      // is answered.
      if (written) ShowMessageBox(ConvertedText(m_outputPath));
      break;
  }
  // Shown for every outcome when the line could not be written.
  if (!written) ShowMessageBox(kResultNotWrittenText);
  CloseMainWindow();
}

void CMovieRecordDlg::CloseMainWindow() {
  if (m_main != nullptr) m_main->RequestQuit();
}

// ---- timers and messages ---------------------------------------------------

bool CMovieRecordDlg::IsTimerActive(int id) const {
  // Reports on the same ids OnTimer handles; any other id counts as inactive.
  switch (id) {
    case kHandOverTimer: return m_handOverTimer.isActive();
    case kTickTimer: return m_tickTimer.isActive();
    case kStopTimer: return m_stopTimer.isActive();
    default: return false;
  }
}

void CMovieRecordDlg::OnTimer(int id) {
  switch (id) {
    case kHandOverTimer: {
      // The timer is stopped here as well, so a second firing cannot open the movie again.
      m_handOverTimer.stop();
      const CDroviApp* app = CDroviApp::Instance();
      const std::string path = app != nullptr ? app->HandOverPath() : std::string();
      std::string reason;
      // With a reason string OpenMovie shows no box; on failure the editor gets a no-frames line
      // with an empty path, and the window closes.
      if (!OpenMovie(path, false, &reason)) {
        // No recording: the editor gets an empty line, the user the reason.
        const bool written = WriteHandOverResult(HandOverResultLine(ERecordingOutcome::kNoFrames, {}));
        ShowMessageBox(reason, path.empty() ? kMessageTitle : kUnplayableMovieTitle);
        if (!written) ShowMessageBox(kResultNotWrittenText);
        CloseMainWindow();
        return;
      }
      // A loaded hand-over movie is recorded at once, from its start.
      StartRecording();
      break;
    }
    case kTickTimer:
      // One timer serves both playing and recording; m_recording chooses which tick runs.
      if (m_recording) {
        RecordingTick();
      } else {
        PlayingTick();
      }
      break;
    case kStopTimer:
      m_stopTimer.stop();
      // The pending flag from OnWriterFinished, or a composer still present, makes this call
      // StopRecording once.
      if (Composer() != nullptr || m_stopPending) StopRecording();
      break;
    default: break;
  }
}

void CMovieRecordDlg::PlayingTick() {
  if (CMoviePlayer* player = Player()) m_seekBar->SetPosition(player->GetPosition());
}

// Redraws the meters and counters from the composer, moves the seek bar, ends the music at its
// end, and stops a recording that has stalled.
void CMovieRecordDlg::RecordingTick() {
  CMovieComposer* composer = Composer();
  if (composer == nullptr) return;
  // The meters: movie sound, music while it is on, camera sound in camera mode.
  const std::vector<std::uint8_t> movie = composer->LastMovieSound();
  // Meter 0 is always redrawn; meters 1 and 2 only when music or camera sound applies, otherwise
  // they keep their last picture.
  m_meters[0] = DrawSoundMeter(SoundMeterBarsOf(movie.data(), movie.size()));
  if (m_musicOn) {
    const std::vector<std::uint8_t> music = composer->LastMusic();
    m_meters[1] = DrawSoundMeter(SoundMeterBarsOf(music.data(), music.size()));
  }
  if (m_cameraMode) {
    const std::vector<std::uint8_t> camera = composer->LastCameraSound();
    m_meters[2] = DrawSoundMeter(SoundMeterBarsOf(camera.data(), camera.size()));
  }
  const std::int64_t blocks = composer->BlocksWritten();
  m_counters = {composer->FramesCompressed(), composer->SoundBlocksMixed(), composer->MusicBlocks(), blocks};
  // Each written block counts as 250 ms: starting at 60000 ms, 8 blocks put the seek bar at 62000.
  m_seekBar->SetPosition(m_startPosition + blocks * 250);
  // The music graph's end ends the music.
  if (CAudioPlaybackGraph* music = Music(); music != nullptr && music->IsEndOfStream()) composer->EndMusic();
  update();
  // m_stall sees the block count on each tick; when it reports true, the recording is stopped.
  if (m_stall.Tick(blocks)) {
    m_tickTimer.stop();
    StopRecording();
  }
}

// Only user messages are handled here. Each of them is accepted, even one with an unknown message
// number.
bool CMovieRecordDlg::event(QEvent* event) {
  if (event->type() != CUserMessageEvent::Type()) return QWidget::event(event);
  const auto* message = static_cast<CUserMessageEvent*>(event);
  switch (message->Message()) {
    case kMsgHoverHelp: {
      // For hover help, WParam holds the control id.
      const int id = static_cast<int>(message->WParam());
      m_hover->Show(id, Control(id), FindMovieRecordHoverHelp(id));
      break;
    }
    // For a slider, WParam is its id and LParam its level.
    case kMsgSliderPressed: OnSlider(static_cast<int>(message->WParam()), static_cast<int>(message->LParam())); break;
    case kMsgSeekBar: OnSeekBarMessage(message->WParam()); break;
    case kMsgMusicFinished: OnMusicFinished(); break;
    case kMsgWriterFinished: OnWriterFinished(); break;
    default: break;
  }
  return true;
}

// The level is clamped to 0 through kFullLevel. The movie level is also kept, so OpenMovie and
// StartRecording give it to each new player.
void CMovieRecordDlg::OnSlider(int id, int level) {
  level = std::clamp(level, 0, kFullLevel);
  switch (id) {
    case kIdMovieLevel:
      m_movieLevel = level;
      if (CMoviePlayer* player = Player()) player->SetVolumeLevel(level);
      break;
    case kIdMusicLevel:
      // The music level goes both to the playing graph and to the composer's mix.
      if (CAudioPlaybackGraph* music = Music()) music->SetVolumeLevel(level);
      if (CMovieComposer* composer = Composer()) composer->SetMusicLevel(level);
      break;
    case kIdMicLevel:
      if (CMovieComposer* composer = Composer()) composer->SetMicLevel(level);
      break;
    default: break;
  }
}

// A seek bar drag moves the player only when no recording runs.
void CMovieRecordDlg::OnSeekBarMessage(std::int64_t ms) {
  CMoviePlayer* player = Player();
  if (player == nullptr || m_recording) return;
  player->Seek(ms);
  m_seekBar->SetPosition(ms);
}

// The end of the music hides its slider and disables Music Off.
void CMovieRecordDlg::OnMusicFinished() {
  ShowControl(kIdMusicLevel, false);
  EnableButton(kIdMusicOff, false);
}

// Ignored unless recording, so repeats do nothing. The tick stops now, and StopRecording runs 500
// ms later through the stop timer because m_stopPending is set.
void CMovieRecordDlg::OnWriterFinished() {
  if (!m_recording) return;
  m_recording = false;
  m_stopPending = true;
  m_tickTimer.stop();
  m_stopTimer.start(500);
}

// ---- hover help, mouse and keys ------------------------------------------

void CMovieRecordDlg::mouseMoveEvent(QMouseEvent* event) {
  // Any move over the page's own surface clears the hover help.
  m_hover->Clear(m_buttons);
  QWidget::mouseMoveEvent(event);
}

// Left releases only. The program help spot works even during a recording; the edit and leave
// spots do not.
void CMovieRecordDlg::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  const QPoint at = event->position().toPoint();
  if (kProgramHelpSpot.contains(at)) {
    OpenHelpPage(SoftwareFolder(), kDroviHelpPage, kHelpSectionOverview);
  } else if (!IsRecording() && kEditTabSpot.contains(at)) {
    OnEditTab();
  } else if (!IsRecording() && kLeaveSpot.contains(at)) {
    OnLeave();
  }
  // The release is accepted even when it hits no spot.
  event->accept();
}

bool CMovieRecordDlg::eventFilter(QObject* watched, QEvent* event) {
  // Enter and Esc never close the page (nor the main window behind it).
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
    event->accept();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// ---- painting --------------------------------------------------------------

void CMovieRecordDlg::paintEvent(QPaintEvent*) {
  // Paints the background, the name boxes, the stage labels, the counters, the meters and the help
  // strip, in that order.
  QPainter painter(this);
  painter.drawImage(QPoint(0, 0), m_background, QRect(0, 0, kWidth, kHeight));
  painter.setFont(KoreanUiFont());

  // The program's help spot.
  PaintProgramHelpSpot(painter, kProgramHelpSpot);

  // The three names in boxes with curved corners.
  const QColor frame(0xA5, 0x9F, 0xBE);  // COLORREF 0x00BE9FA5
  // Index i pairs label i, name i and name box i.
  const char* labels[] = {kMovieFileLabel, kMusicFileLabel, kOutputFileLabel};
  const std::string* names[] = {&m_moviePath, &m_musicName, &m_outputPath};
  for (size_t i = 0; i < kStatusNameBoxes.size(); ++i) {
    const QRect box = BoxRect(kStatusNameBoxes[i]);
    painter.setPen(frame);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(box, 3, 3);
    painter.setPen(Qt::black);
    // The text keeps 4 pixels from each side of its box.
    const QRect text = box.adjusted(4, 0, -4, 0);
    // Middle elision keeps both the start and the end of a long path visible.
    const QString line = QString::fromUtf8(labels[i]) + QLatin1Char(' ') + QString::fromStdString(*names[i]);
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(line, Qt::ElideMiddle, text.width()));
  }

  // The stage labels and the composer's counters on their background.
  for (const StatusLabelBox& label : kStatusStageLabels) {
    // Stage labels are white text on black rounded boxes.
    const QRect box = BoxRect(label.box);
    painter.setPen(Qt::white);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(box, 3, 3);
    painter.drawText(box, Qt::AlignCenter, QString::fromUtf8(label.label));
  }
  // Counter boxes are drawn first so the counter texts land on top of them.
  for (const StatusBox& counter : kStatusCounterBoxes) {
    painter.setPen(frame);
    painter.setBrush(kStatusCounterBackground);
    painter.drawRoundedRect(BoxRect(counter), 3, 3);
  }
  painter.setPen(Qt::black);
  const int lineHeight = painter.fontMetrics().height();
  // MovieStatusTexts gives each counter text with its place; each text gets a box 90 pixels wide
  // and one line tall.
  for (const MovieStatusText& text : MovieStatusTexts(m_counters))
    painter.drawText(QRect(text.x, text.y, 90, lineHeight), Qt::AlignLeft | Qt::AlignTop,
                     QString::fromStdString(text.text));

  // The meters.
  for (size_t i = 0; i < kStatusMeterFrames.size(); ++i) {
    // Each meter gets a black frame, then its picture cropped to the shown width and height.
    painter.setPen(frame);
    painter.setBrush(Qt::black);
    painter.drawRect(BoxRect(kStatusMeterFrames[i]));
    painter.drawImage(QPoint(kStatusMeterPlaces[i].x, kStatusMeterPlaces[i].y), m_meters[i],
                      QRect(0, 0, kMeterShownWidth, kMeterHeight));
  }

  // The help strip.
  PaintHelpStrip(painter, kHelpStrip, m_hover->Text());
}
