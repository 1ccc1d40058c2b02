/*
 * Builds the lecture page's skinned buttons, switches, combos and sliders at fixed places, routes
 * every click and selection through OnCommand or OnComboSelected by control id, and paints a
 * status panel from state that the session code fills in. Commands that change the output file,
 * the page mode or the options are refused while m_recording is set, and EnableControls locks the
 * matching controls. The page owns the board link and the movie feed. The feed keeps a reference
 * to the link, so the feed is always destroyed before the link it was built on.
 */
#include "drovi/pages/lecture/lecture_recorder_dlg.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>

#include <algorithm>

#include "drovi/app/drovi_app.h"
#include "drovi/pages/lecture/lecture_board_link.h"
#include "drovi/pages/lecture/lecture_hover_help.h"
#include "drovi/pages/lecture/lecture_meter.h"
#include "drovi/pages/lecture/lecture_movie_feed.h"
#include "drovi/pages/lecture/lecture_output_name.h"
#include "drovi/pages/lecture/lecture_page_texts.h"
#include "drovi/pages/lecture/lecture_progress.h"
#include "drovi/pages/drovi_window.h"
#include "drovi/recording/lecture_recorder.h"
#include "drovi/pages/movie_record/screen_size_dlg.h"
#include "drovi/pages/movie_record/track_timing_dlg.h"
#include "drovi/pages/whiteboard/whiteboard_dlg.h"
#include "media/sami_reader.h"
#include "drovi/pages/recording_page_chrome.h"
#include "platform/help_pages.h"
#include "platform/file_dialog.h"
#include "platform/fonts.h"
#include "platform/paths.h"
#include "platform/user_messages.h"
#include "widgets/balloon_tip.h"
#include "widgets/skin_bitmap_button.h"
#include "widgets/korean_ui_font.h"
#include "widgets/skin_bitmaps.h"
#include "widgets/skin_button_states.h"
#include "widgets/skin_hover_button.h"
#include "widgets/skin_slider.h"

namespace {

// Each place carries a control id, its first skin picture and its rectangle. Ids step by four, so
// each button owns four pictures in a row; the leave button uses 804–807.
constexpr PageButtonPlace kButtonPlaces[] = {
    // The tab row.
    {kLectureIdEditTab, 800, 2, 2, 100, 30},
    {kLectureIdLeave, 804, 102, 2, 100, 30},
    {kLectureIdHelp, 808, 304, 4, 70, 26},
    // Recording and files.
    {kLectureIdStart, 812, 8, 38, 78, 26},
    {kLectureIdStop, 816, 88, 38, 78, 26},
    {kLectureIdOutputFile, 820, 168, 38, 78, 26},
    {kLectureIdMusicFile, 824, 248, 38, 78, 26},
    {kLectureIdOptions, 828, 328, 38, 78, 26},
    // The movie and the sound.
    {kLectureIdLoadMovie, 832, 8, 68, 78, 26},
    {kLectureIdStopMovie, 836, 88, 68, 78, 26},
    // The camera.
    {kLectureIdCameraOn, 848, 8, 98, 78, 26},
    {kLectureIdSwapCameras, 856, 168, 98, 78, 26},
};

// The switches: while one is on its pressed picture stays.
constexpr PageButtonPlace kSwitchPlaces[] = {
    {kLectureIdEcho, 840, 168, 68, 78, 26},
    {kLectureIdMuteMusic, 844, 248, 68, 96, 26},
    {kLectureIdCameraRound, 852, 88, 98, 78, 26},
};
// Skin picture ids handed to the level sliders' and the progress slider's LoadBitmaps.
constexpr int kLevelTrackId = 476;
constexpr int kProgressTrackId = 478;
// Combo i sits at x = 12 + 130·i, so camera size is at 12, camera place at 142 and board size at
// 272.
constexpr int kComboIds[] = {kLectureIdCameraSizeCombo, kLectureIdCameraPlaceCombo, kLectureIdBoardSizeCombo};
// Slider i sits at x = 8 + 134·i (8, 142, 276), the same columns as the three meter boxes below.
constexpr int kSliderIds[] = {kLectureIdMusicLevel, kLectureIdMicLevel, kLectureIdMovieLevel};
// The file and mode controls locked while recording.
constexpr int kIdleOnlyButtons[] = {kLectureIdOutputFile, kLectureIdLeave, kLectureIdEditTab, kLectureIdOptions};

// Hot spots of the page's surface (right and bottom excluded).
const QRect kProgramHelpSpot(QPoint(380, 8), QPoint(397, 26));
const QRect kEditTabSpot(QPoint(4, 4), QPoint(100, 30));
const QRect kLeaveSpot(QPoint(103, 3), QPoint(200, 30));
// Hover help is handed this box, and paintEvent draws the current hover text into it.
const QRect kHelpBox(QPoint(6, 480), QPoint(402, 507));

// The panel's background, the status rows and their text areas.
const QColor kPanelColour(174, 201, 194);
// The output, music and movie rows, in that order, matching the labels and values in
// PaintStatusPanel.
const QRect kStatusRows[] = {QRect(QPoint(8, 190), QPoint(365, 209)), QRect(QPoint(8, 213), QPoint(399, 232)),
                             QRect(QPoint(8, 236), QPoint(399, 255))};
const QPoint kStatusLabelPlaces[] = {{10, 194}, {10, 217}, {10, 240}};
const QRect kStatusValueAreas[] = {QRect(QPoint(64, 190), QPoint(364, 209)), QRect(QPoint(70, 213), QPoint(389, 232)),
                                   QRect(QPoint(70, 236), QPoint(389, 255))};
constexpr int kSourceLabelX = 10;
constexpr int kSourceLabelY[] = {270, 293, 316, 339, 362, 385};
// Read from corner to corner, each box is 124 × 64 pixels; a 118 × 60 meter image is drawn 2
// pixels in from its top left.
const QRect kMeterBoxes[] = {QRect(QPoint(8, 415), QPoint(131, 478)), QRect(QPoint(142, 415), QPoint(265, 478)),
                             QRect(QPoint(276, 415), QPoint(399, 478))};
const QPoint kMeterPlaces[] = {{10, 417}, {144, 417}, {278, 417}};
// The movie position text is painted here over a patch of panel colour.
const QPoint kPositionPlace(77, 360);

// A 12-pixel face of the Korean family; its line height sizes every text rectangle in the panel.
QFont PanelFont() {
  QFont font(QString::fromUtf8(KoreanFontFamily()));
  font.setPixelSize(12);
  return font;
}

}  // namespace

// m_board is declared before m_movie, so the link already exists when the feed's initializer takes
// it by reference. Position reports from the feed land in ShowMoviePosition.
CLectureRecorderDlg::CLectureRecorderDlg(QWidget* parent)
    : QWidget(parent),
      m_board(std::make_unique<CLectureBoardLink>(nullptr)),
      m_movie(std::make_unique<CLectureMovieFeed>(*m_board, [this](std::uint32_t ms) { ShowMoviePosition(ms); })) {
  setObjectName(QStringLiteral("lectureRecorderPage"));
  setFont(KoreanUiFont());
  setMouseTracking(true);
  setFixedSize(kWidth, kHeight);  // centred in the window, as every page
  m_background = SkinBitmap(kBackgroundId, QSize(kWidth, kHeight));
  // Until a music file is chosen, the music row shows the no-music text.
  m_musicPath = kLectureNoMusicName;
  ClearMeters();
  CreateControls();
  // Single-shot: each start() yields one OnTimer(kMeterTimer) call, and the timer does not repeat
  // by itself.
  m_timer.setSingleShot(true);
  connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(kMeterTimer); });
  // m_recording is still false here, so the page always opens with a fresh, unused default output
  // name.
  ResetSession();
}

CLectureRecorderDlg::~CLectureRecorderDlg() { ReleaseRecording(); }

void CLectureRecorderDlg::ReleaseRecording() {
  // The timer stops first so that no tick reads the engine while it is being torn down.
  m_timer.stop();
  // The movie's player feeds the engine: it goes first, then the engine
  // (destroyed running, it closes its file without a message).
  m_movie->Release();
  m_engine.reset();
  // The board hears that recording ended only if it had been told it started.
  if (m_recording) m_board->SetRecording(false);
  m_recording = false;
  // With m_main null, the camera, leave and edit-tab handlers stop calling the main window.
  m_main = nullptr;
}

// The new link wraps the given whiteboard, and the rebuilt feed starts empty, so a loaded movie
// does not carry over.
void CLectureRecorderDlg::SetWhiteboard(CWhiteboardDlg* whiteboard) {
  m_movie.reset();  // it uses the old link
  m_whiteboard = whiteboard;
  m_board = std::make_unique<CLectureBoardLink>(whiteboard);
  m_movie = std::make_unique<CLectureMovieFeed>(*m_board, [this](std::uint32_t ms) { ShowMoviePosition(ms); });
}

// ---- controls --------------------------------------------------------------

void CLectureRecorderDlg::CreateControls() {
  // AddPageButtons fills m_buttons by id and sends every click to OnCommand.
  AddPageButtons(this, kButtonPlaces, m_buttons, [this](int id) { OnCommand(id); });
  for (const PageButtonPlace& place : kSwitchPlaces) {
    auto* button = new CSkinBitmapButton(place.id, this);
    const int first = place.firstPicture;  // normal, pressed, hover, disabled
    button->LoadBitmaps(this, first, first + 1, first + 1, first + 2, first + 1, first + 3, place.width, place.height);
    button->move(place.x, place.y);
    // Switches share m_buttons with plain buttons, so EnableButton, Control and ShowSwitch find
    // them by id; echo, for example, uses pictures 840–843.
    m_buttons[place.id] = button;
    connect(button, &QAbstractButton::clicked, this, [this, id = place.id] { OnCommand(id); });
  }

  for (int i = 0; i < 3; ++i) {
    auto* combo = new QComboBox(this);
    combo->setObjectName(QString::number(kComboIds[i]));
    combo->setGeometry(12 + 130 * i, 130, 110, 19);
    const int id = kComboIds[i];
    // activated fires only when the user picks an item, not on setCurrentIndex.
    connect(combo, &QComboBox::activated, this, [this, id](int index) { OnComboSelected(id, index); });
    m_combos[id] = combo;
  }
  for (const char* item : kLectureCameraSizeItems) m_combos[kLectureIdCameraSizeCombo]->addItem(QString::fromUtf8(item));
  for (const char* item : kLectureCameraPlaceItems)
    m_combos[kLectureIdCameraPlaceCombo]->addItem(QString::fromUtf8(item));
  for (const char* item : kLectureBoardSizeItems) m_combos[kLectureIdBoardSizeCombo]->addItem(QString::fromUtf8(item));
  {
    // The starting choices are board 640 X 480 and camera 320 X 240. Setting them here changes
    // only the shown item; the board link is not told.
    const QSignalBlocker quiet(m_combos[kLectureIdBoardSizeCombo]);
    m_combos[kLectureIdBoardSizeCombo]->setCurrentIndex(1);
    m_combos[kLectureIdCameraSizeCombo]->setCurrentIndex(1);
  }

  for (int i = 0; i < 3; ++i) {
    auto* slider = new CSkinSlider(kSliderIds[i], this);
    slider->LoadBitmaps(this, kLevelTrackId, 8, 4, 108, kFullLevel, 124, 16, true);
    // Sliders start at kFullLevel, matching the m_*Level fields' starting values.
    slider->SetPos(kFullLevel);
    slider->move(8 + 134 * i, 154);
    m_sliders[kSliderIds[i]] = slider;
  }
  m_progress = new CSkinSlider(kLectureIdProgress, this);
  // The bar's position runs backwards: 338 is the start, and halfway through a 60 s movie
  // LectureProgressPos gives 338 − 169 = 169.
  m_progress->LoadBitmaps(this, kProgressTrackId, 11, 6, kLectureProgressLength, kLectureProgressLength, 360, 20, true);
  m_progress->SetDisabledFlag(true);
  m_progress->SetPos(kLectureProgressLength);
  m_progress->move(25, 170);

  m_hover = std::make_unique<CPageHoverHelp>(this, kHelpBox);

  // Stop waits for a recording and stop-movie for a movie. Swap waits for EnableSkinButton from
  // the main window, and the music slider stays hidden while no music is set.
  EnableButton(kLectureIdStop, false);
  EnableButton(kLectureIdStopMovie, false);
  EnableButton(kLectureIdSwapCameras, false);
  ShowMovieControls(false);
  m_sliders[kLectureIdMusicLevel]->hide();

  // F1 opens help; Enter and Esc never close the page.
  installEventFilter(this);
  // Only the children that exist at this moment get the filter; a widget added later would not
  // have its keys caught.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

// Looks in buttons, then combos, then sliders, then the progress bar; an unknown id gives nullptr,
// which hover help receives as is.
QWidget* CLectureRecorderDlg::Control(int id) const {
  if (auto it = m_buttons.find(id); it != m_buttons.end()) return it->second;
  if (auto it = m_combos.find(id); it != m_combos.end()) return it->second;
  if (auto it = m_sliders.find(id); it != m_sliders.end()) return it->second;
  if (id == kLectureIdProgress) return m_progress;
  return nullptr;
}

// Sliders and the progress bar are neither buttons nor combos, so they always report false.
bool CLectureRecorderDlg::IsControlEnabled(int id) const {
  if (auto it = m_buttons.find(id); it != m_buttons.end()) return it->second->State() != kSkinDisabled;
  if (auto it = m_combos.find(id); it != m_combos.end()) return it->second->isEnabled();
  return false;
}

// Returns the last level OnSlider stored, or 0 for an id that is not a level slider.
int CLectureRecorderDlg::Level(int sliderId) const {
  switch (sliderId) {
    case kLectureIdMusicLevel: return m_musicLevel;
    case kLectureIdMicLevel: return m_micLevel;
    case kLectureIdMovieLevel: return m_movieLevel;
    default: return 0;
  }
}

void CLectureRecorderDlg::EnableButton(int id, bool enable) {
  SetPageButtonEnabled(m_buttons, id, enable);
}

// idle turns on the file and mode buttons, Start and the combos and turns off Stop; false does the
// reverse. Movie and camera controls are left as they are.
void CLectureRecorderDlg::EnableControls(bool idle) {
  for (int id : kIdleOnlyButtons) EnableButton(id, idle);
  EnableButton(kLectureIdStart, idle);
  EnableButton(kLectureIdStop, !idle);
  for (auto& [id, combo] : m_combos) combo->setEnabled(idle);
}

void CLectureRecorderDlg::ShowMovieControls(bool loaded) {
  EnableButton(kLectureIdLoadMovie, !loaded);
  EnableButton(kLectureIdStopMovie, loaded);
  m_progress->setVisible(loaded);
  m_sliders[kLectureIdMovieLevel]->setVisible(loaded);
  // Unloading puts the bar back at its start and empties the position text, so paint skips it.
  if (!loaded) {
    m_progress->SetPos(kLectureProgressLength);
    m_positionText.clear();
  }
}

void CLectureRecorderDlg::EnableSkinButton(bool enable) { EnableButton(kLectureIdSwapCameras, enable); }

// ---- folders and names -----------------------------------------------------

std::string CLectureRecorderDlg::VideoFolder() const {
  // Uses the app's video folder if there is an app and the folder is not empty, else the default
  // data root.
  if (const CDroviApp* app = CDroviApp::Instance(); app != nullptr && !app->Folders().video.empty())
    return app->Folders().video;
  return paths::DefaultDataRoot();
}

std::string CLectureRecorderDlg::SoftwareFolder() const {
  // Unlike VideoFolder, an empty softwareFolder is returned as it is.
  if (const CDroviApp* app = CDroviApp::Instance()) return app->Folders().softwareFolder;
  return paths::ProgramFolder();
}

void CLectureRecorderDlg::ResetSession() {
  // Ignored while recording, so the file being written keeps its name; otherwise a name that
  // clashes gets " (2)", " (3)" and so on added.
  if (m_recording) return;
  m_outputPath = NewLectureOutputName(VideoFolder());
  m_outputIsDefault = true;
  update();
}

// ---- commands --------------------------------------------------------------

void CLectureRecorderDlg::OnCommand(int id) {
  switch (id) {
    // Start and Stop check m_recording, so a second click on either does nothing.
    case kLectureIdStart:
      if (!m_recording) StartRecording();
      break;
    case kLectureIdStop:
      if (m_recording) StopRecording();
      break;
    case kLectureIdLeave: OnLeave(); break;
    case kLectureIdEditTab: OnEditTab(); break;
    case kLectureIdOutputFile: OnOutputFile(); break;
    case kLectureIdMusicFile: OnMusicButton(); break;
    case kLectureIdLoadMovie: OnLoadMovieButton(); break;
    case kLectureIdStopMovie: OnStopMovie(); break;
    case kLectureIdOptions: OnOptions(); break;
    case kLectureIdCameraOn: OnCameraOn(); break;
    case kLectureIdCameraRound: OnCameraRound(); break;
    case kLectureIdSwapCameras: OnSwapCameras(); break;
    case kLectureIdEcho: OnEcho(); break;
    case kLectureIdMuteMusic: OnMuteMusic(); break;
    case kLectureIdHelp: OpenHelpPage(SoftwareFolder(), kDroviHelpPage, kHelpSectionLecture); break;
    default: break;
  }
}

// Refused while recording. Hides the page and the board, then asks the main window, if one is set,
// to switch to record mode.
void CLectureRecorderDlg::OnLeave() {
  if (m_recording) return;
  hide();
  m_board->Hide();
  if (m_main != nullptr) m_main->ShowRecordMode();
}

// Same as OnLeave, but switches to edit mode.
void CLectureRecorderDlg::OnEditTab() {
  if (m_recording) return;
  hide();
  m_board->Hide();
  if (m_main != nullptr) m_main->ShowEditMode();
}

// Cancelling keeps the current name, while a chosen name clears m_outputIsDefault so it is no
// longer treated as the default.
void CLectureRecorderDlg::OnOutputFile() {
  if (m_recording) return;
  FileDialogRequest request;
  request.save = true;
  request.filter = kLectureOutputFilter;
  request.defaultExtension = "avi";
  request.fileName = "AVI 파일";
  request.folder = VideoFolder();
  request.confirmOverwrite = true;
  const std::optional<std::string> path = ShowFileDialog(request);
  if (!path) return;
  m_outputPath = *path;
  m_outputIsDefault = false;
  update();
}

void CLectureRecorderDlg::OnMusicButton() {
  FileDialogRequest request;
  request.filter = kLectureMusicFilter;
  request.defaultExtension = "mp3";
  request.fileName = "*.mp3";
  if (const CDroviApp* app = CDroviApp::Instance()) request.folder = app->Folders().audio;
  const std::optional<std::string> path = ShowFileDialog(request);
  // Unlike the output dialog, cancelling here drops the music: the row shows the no-music text and
  // the music slider is hidden.
  if (!path) {
    m_musicPath = kLectureNoMusicName;
    m_musicSet = false;
    m_sliders[kLectureIdMusicLevel]->hide();
    update();
    return;
  }
  // The chosen file's path is passed to the app as the audio folder to remember.
  if (CDroviApp* app = CDroviApp::Instance()) app->SetAudioFolder(*path);
  SetMusicFile(*path);
}

void CLectureRecorderDlg::OnLoadMovieButton() {
  FileDialogRequest request;
  request.filter = kLectureMovieFilter;
  request.fileName = "*.*";
  if (const CDroviApp* app = CDroviApp::Instance()) request.folder = app->Folders().video;
  const std::optional<std::string> path = ShowFileDialog(request);
  if (!path) return;
  // The board link gets the file first, and only when it declines is the file loaded as a movie.
  if (m_board->OpenOnBoard(*path)) return;
  LoadMovie(*path);
}

void CLectureRecorderDlg::OnStopMovie() {
  ReleaseMovie();
  update();
}

void CLectureRecorderDlg::OnOptions() {
  if (m_recording) return;
  std::vector<std::string> classes;
  // The subtitle list names are offered as classes; without subtitles the list stays empty.
  if (const CSamiReader* subtitles = m_movie->Subtitles())
    for (const auto& list : subtitles->Lists()) classes.push_back(list->Name());
  CTrackTimingDlg dialog(this);
  dialog.SetValues(m_musicDelay, m_soundDelay, m_pictureDelay, m_frameRateMode, m_hideSubtitles, classes);
  // On cancel no option changes; a class is selected only when the dialog returns a non-empty
  // name.
  if (dialog.exec() != QDialog::Accepted) return;
  m_musicDelay = dialog.MusicDelay();
  m_soundDelay = dialog.SoundDelay();
  m_pictureDelay = dialog.PictureDelay();
  m_frameRateMode = dialog.FrameIndex();
  m_hideSubtitles = dialog.HideSubtitles();
  if (CSamiReader* subtitles = m_movie->Subtitles(); subtitles != nullptr && !dialog.ClassName().empty())
    subtitles->SelectClass(dialog.ClassName());
}

void CLectureRecorderDlg::OnCameraOn() {
  if (m_main == nullptr) return;
  // With no camera, the main window shows why instead, and the switch keeps its state.
  if (m_main->CameraCount() < 1) {
    m_main->ShowCameraReason();
    return;
  }
  m_cameraOn = !m_cameraOn;
  // Turning the camera on sets the cameras to 320; turning it off leaves their size alone.
  if (m_cameraOn) m_main->SetCameras320();
  m_board->ShowCamera(m_cameraOn);
  if (m_engine) m_engine->SetShowCounter(m_cameraOn);
}

void CLectureRecorderDlg::ShowSwitch(int id, bool on) {
  // at() throws std::out_of_range for an id not in m_buttons; for a plain hover button the cast
  // fails and nothing is shown.
  if (auto* button = dynamic_cast<CSkinBitmapButton*>(m_buttons.at(id))) button->SetToggle(on);
}

void CLectureRecorderDlg::OnCameraRound() {
  m_cameraRound = !m_cameraRound;
  ShowSwitch(kLectureIdCameraRound, m_cameraRound);
  m_board->SetCameraRound(m_cameraRound);
}

void CLectureRecorderDlg::OnSwapCameras() {
  if (m_main == nullptr || m_main->CameraCount() < 1) return;
  m_main->SwapCameras();
}

void CLectureRecorderDlg::OnEcho() {
  m_echo = !m_echo;
  ShowSwitch(kLectureIdEcho, m_echo);
  // The switch keeps its state with no engine; a running engine is told at once.
  if (m_engine) m_engine->SetEcho(m_echo);
}

void CLectureRecorderDlg::OnMuteMusic() {
  m_musicMuted = !m_musicMuted;
  ShowSwitch(kLectureIdMuteMusic, m_musicMuted);
  // The switch flips and shows even with no running engine; only a running engine's music is
  // paused or resumed.
  if (!m_engine || !m_engine->IsRunning()) return;
  if (m_musicMuted) {
    m_engine->PauseMusic();
  } else {
    m_engine->ResumeMusic();
  }
}

void CLectureRecorderDlg::OnComboSelected(int id, int index) {
  // Combos are disabled while recording; this guard also covers calls from outside the combos.
  if (m_recording) return;
  switch (id) {
    case kLectureIdCameraSizeCombo:
      // Only codes 0–2 exist; any other index changes nothing.
      if (index < 0 || index > 2) return;
      m_board->SetCameraSizeCode(index);
      if (m_main != nullptr) m_main->SetCamPreviewSize(index);
      break;
    case kLectureIdCameraPlaceCombo: m_board->SetCameraPosition(index); break;
    case kLectureIdBoardSizeCombo: OnBoardSize(index); break;
    default: break;
  }
}

void CLectureRecorderDlg::OnBoardSize(int index) {
  // For example, index 2 gives 640 × 400. The movie entry acts only for a loaded movie of known
  // size, and the custom entry opens at 640 × 480 and ignores zero or negative answers. When
  // nothing is applied, the combo still shows the picked item.
  if (index >= 0 && index < kLectureBoardMovieSize) {
    m_board->SetBoardSize(kLectureBoardSizes[index][0], kLectureBoardSizes[index][1]);
  } else if (index == kLectureBoardMovieSize) {
    if (m_movie->IsLoaded() && m_movie->Width() > 0 && m_movie->Height() > 0)
      m_board->SetBoardSize(m_movie->Width(), m_movie->Height());
  } else if (index == kLectureBoardCustomSize) {
    CScreenSizeDlg dialog(kRecordedWidth, kRecordedHeight, this);
    if (dialog.exec() == QDialog::Accepted && dialog.Width() > 0 && dialog.Height() > 0)
      m_board->SetBoardSize(dialog.Width(), dialog.Height());
  }
}

void CLectureRecorderDlg::OnSlider(int id, int level) {
  // The level is held to 0–16: 20 becomes 16 and −3 becomes 0. It is stored even without an
  // engine, so Level reports it.
  level = std::clamp(level, 0, kFullLevel);
  switch (id) {
    case kLectureIdMusicLevel:
      m_musicLevel = level;
      if (m_engine) m_engine->SetMusicLevel(level);  // also its player's volume
      break;
    case kLectureIdMicLevel:
      m_micLevel = level;
      if (m_engine) m_engine->SetMicLevel(level);
      break;
    case kLectureIdMovieLevel:
      m_movieLevel = level;
      // The movie level goes to the feed's player as well as to the engine.
      m_movie->SetLevel(level);
      if (m_engine) m_engine->SetMovieLevel(level);
      break;
    default: break;
  }
}

// ---- messages, hover help, mouse and keys ----------------------------------

bool CLectureRecorderDlg::event(QEvent* event) {
  // Every user message is reported as handled, even one it does not know.
  if (event->type() != CUserMessageEvent::Type()) return QWidget::event(event);
  const auto* message = static_cast<CUserMessageEvent*>(event);
  switch (message->Message()) {
    case kMsgHoverHelp: {
      const int id = static_cast<int>(message->WParam());
      // WParam is the control id, which is used both to anchor the tip and to look up its text.
      m_hover->Show(id, Control(id), FindLectureHoverHelp(id));
      break;
    }
    // WParam is the slider id and LParam its new level.
    case kMsgSliderPressed: OnSlider(static_cast<int>(message->WParam()), static_cast<int>(message->LParam())); break;
    default: break;
  }
  return true;
}

void CLectureRecorderDlg::mouseMoveEvent(QMouseEvent* event) {
  // A move over the page's own surface, outside its child controls, clears the buttons' hover
  // help.
  m_hover->Clear(m_buttons);
  QWidget::mouseMoveEvent(event);
}

void CLectureRecorderDlg::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  const QPoint at = event->position().toPoint();
  // The help spot works at any time; the leave and edit spots are refused while recording. A left
  // release is accepted even outside every spot.
  if (kProgramHelpSpot.contains(at)) {
    OpenHelpPage(SoftwareFolder(), kDroviHelpPage, kHelpSectionOverview);
  } else if (!m_recording && kLeaveSpot.contains(at)) {
    OnLeave();
  } else if (!m_recording && kEditTabSpot.contains(at)) {
    OnEditTab();
  }
  event->accept();
}

bool CLectureRecorderDlg::eventFilter(QObject* watched, QEvent* event) {
  // F1 opens the page's help; Enter and Esc never close the page; every
  // other key goes where it is typed.
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_F1) {
      if (event->type() == QEvent::KeyPress) OpenHelpPage(SoftwareFolder(), kDroviHelpPage, kHelpSectionLecture);
      event->accept();
      return true;
    }
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
      event->accept();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// ---- painting --------------------------------------------------------------

void CLectureRecorderDlg::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Drawing order matters: the background goes first, and the help spot, panel and help strip are
  // painted over it.
  painter.drawImage(QPoint(0, 0), m_background, QRect(0, 0, kWidth, kHeight));
  painter.setFont(KoreanUiFont());
  PaintProgramHelpSpot(painter, kProgramHelpSpot);
  PaintStatusPanel(painter);

  // The help box.
  PaintHelpStrip(painter, kHelpBox, m_hover->Text());
}

void CLectureRecorderDlg::PaintStatusPanel(QPainter& painter) {
  // The panel colour covers the background from y 186 to 479 on every paint.
  painter.fillRect(QRect(QPoint(0, 186), QPoint(kWidth - 1, 479)), kPanelColour);
  painter.setFont(PanelFont());
  const int lineHeight = painter.fontMetrics().height();

  const char* labels[] = {kLectureOutputLabel, kLectureMusicLabel, kLectureMovieLabel};
  // Output and music show full paths and the movie only its file name; ElideMiddle keeps both ends
  // of a long path, so the file name stays visible.
  const QString values[] = {QString::fromStdString(m_outputPath), QString::fromStdString(m_musicPath),
                            QString::fromStdString(paths::FileNameOf(m_movie->Path()))};
  for (int i = 0; i < 3; ++i) {
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(kStatusRows[i], 4, 4);
    painter.drawText(QRect(kStatusLabelPlaces[i], QSize(60, lineHeight)), Qt::AlignLeft | Qt::AlignTop,
                     QString::fromUtf8(labels[i]));
    const QRect area = kStatusValueAreas[i];
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(values[i], Qt::ElideMiddle, area.width()));
  }

  painter.setPen(Qt::black);
  for (int i = 0; i < 6; ++i)
    painter.drawText(QRect(kSourceLabelX, kSourceLabelY[i], 66, lineHeight), Qt::AlignLeft | Qt::AlignTop,
                     QString::fromUtf8(kLectureSourceLabels[i]));
  painter.drawText(QRect(197, 314, 80, lineHeight), Qt::AlignLeft | Qt::AlignTop, QString::fromUtf8(kLectureMixLabel));
  painter.drawText(QRect(323, 313, 80, lineHeight), Qt::AlignLeft | Qt::AlignTop, QString::fromUtf8(kLectureAviLabel));

  // Each status text sits at its own x and y in a 120-pixel-wide rectangle.
  for (const LectureStatusText& text : m_statusTexts)
    painter.drawText(QRect(text.x, text.y, 120, lineHeight), Qt::AlignLeft | Qt::AlignTop,
                     QString::fromStdString(text.text));
  if (!m_positionText.isEmpty()) {
    const QRect place(kPositionPlace, QSize(100, lineHeight));
    painter.fillRect(place, kPanelColour);
    painter.drawText(place, Qt::AlignLeft | Qt::AlignTop, m_positionText);
  }

  for (int i = 0; i < 3; ++i) {
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(kMeterBoxes[i]);
    painter.drawImage(kMeterPlaces[i], m_meters[static_cast<std::size_t>(i)], QRect(0, 0, 118, 60));
  }
}
