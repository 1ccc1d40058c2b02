/*
 * Runs the movie-list page, a fixed-size widget that draws the list held in m_list over a skinned
 * background. The list is driven by skinned buttons, mouse, wheel, scroll bar and posted user
 * messages. Button clicks go through OnCommand, which drops everything but Help while a job runs,
 * and list changes end in Refresh, which re-syncs the scroll bar, the button states and the
 * painting. Project and movie files pass through m_files; loading adds each movie through
 * AddMovie, which sends a movie it cannot open to the recording page. BeginJob and EndJob switch
 * m_jobRunning around the joins and conversions started through m_jobs.
 */
#include "drovi/pages/movie_list/movie_list_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

#include "drovi/app/drovi_app.h"
#include "drovi/editing/movie_list_bitmap.h"
#include "drovi/editing/movie_list_files.h"
#include "drovi/editing/source_clip.h"
#include "drovi/editing/transition_preview_pictures.h"
#include "drovi/editing/transition_names.h"
#include "drovi/pages/movie_list/load_notice_dlg.h"
#include "drovi/pages/drovi_window.h"
#include "drovi/pages/movie_list/movie_info_dlg.h"
#include "drovi/pages/movie_list/movie_list_jobs.h"
#include "drovi/pages/movie_list/movie_list_hover_help.h"
#include "drovi/pages/movie_record/movie_record_dlg.h"
#include "drovi/pages/movie_list/quit_confirm.h"
#include "drovi/pages/movie_list/transition_dlg.h"
#include "drovi/pages/movie_list/transition_preview_wnd.h"
#include "drovi/pages/movie_list/movie_file_info_dlg.h"
#include "drovi/pages/movie_list/audio_sync_dlg.h"
#include "drovi/pages/movie_list/cut_resize_dlg.h"
#include "platform/help_pages.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "platform/user_messages.h"
#include "widgets/balloon_tip.h"
#include "widgets/korean_ui_font.h"
#include "widgets/skin_bitmaps.h"
#include "widgets/skin_button_states.h"
#include "widgets/skin_state_button.h"

namespace {

// Skin picture id of the page background, drawn at full page size in paintEvent.
constexpr int kBackgroundId = 240;
// The recovery check waits this long after construction; the timer is bound to the page, so it
// does not fire once the page is gone.
constexpr int kRecoveryCheckDelayMs = 500;
// The transition dialog's choices run 0..15 and map to kFirstGeometricTransition + index; anything
// outside that range is dropped.
constexpr int kTransitionDialogEntries = 16;

// The skinned buttons: id, pictures (normal, pressed, hover, disabled), size
// and place on the page.
struct ButtonPlace {
  int id;
  int normal, pressed, hover, disabled;
  int width, height;
  int x, y;
};

// One row per skinned button. CreateControls fills m_buttons in this order, and the static_assert
// below keeps the row count equal to kButtonCount.
constexpr ButtonPlace kButtonPlaces[] = {
    {CMovieListDlg::kIdOpenProject, 269, 270, 272, 271, 30, 30, 14, 44},
    {CMovieListDlg::kIdNewProject, 284, 282, 281, 283, 30, 30, 45, 44},
    {CMovieListDlg::kIdSaveProject, 278, 279, 277, 280, 30, 30, 77, 44},
    {CMovieListDlg::kIdJoin, 287, 288, 285, 286, 30, 30, 110, 44},
    {CMovieListDlg::kIdAddMovie, 241, 242, 243, 244, 30, 30, 142, 44},
    {CMovieListDlg::kIdRemove, 245, 246, 248, 247, 30, 30, 174, 44},
    {CMovieListDlg::kIdUp, 249, 251, 250, 252, 30, 30, 206, 44},
    {CMovieListDlg::kIdDown, 253, 254, 255, 256, 30, 30, 238, 44},
    {CMovieListDlg::kIdTop, 257, 259, 258, 260, 30, 30, 270, 44},
    {CMovieListDlg::kIdBottom, 261, 262, 263, 264, 30, 30, 300, 44},
    {CMovieListDlg::kIdFileInfo, 273, 274, 276, 275, 30, 30, 334, 44},
    {CMovieListDlg::kIdConvert, 265, 266, 267, 268, 30, 30, 366, 44},
    {CMovieListDlg::kIdSoundSync, 369, 370, 371, 372, 24, 23, 381, 94},
    {CMovieListDlg::kIdEditMode, 294, 296, 293, 295, 100, 30, 0, 0},
    {CMovieListDlg::kIdRecordMode, 290, 292, 289, 291, 100, 30, 100, 0},
    {CMovieListDlg::kIdWhiteboardMode, 440, 441, 442, 443, 100, 30, 200, 0},
    {CMovieListDlg::kIdHelp, 462, 463, 465, 464, 30, 30, 370, 0},
    {CMovieListDlg::kIdMoreTransitions, 444, 445, 447, 446, 40, 11, 328, 404},
};
static_assert(std::size(kButtonPlaces) == CMovieListDlg::kButtonCount);

// The buttons that act on the current clip.
bool IsClipButton(int id) {
  // UpdateButtons enables these only while a clip is current; OnCommand checks for a clip again
  // before join, convert and file info.
  switch (id) {
    case CMovieListDlg::kIdRemove:
    case CMovieListDlg::kIdUp:
    case CMovieListDlg::kIdDown:
    case CMovieListDlg::kIdTop:
    case CMovieListDlg::kIdBottom:
    case CMovieListDlg::kIdFileInfo:
    case CMovieListDlg::kIdJoin:
    case CMovieListDlg::kIdConvert: return true;
    default: return false;
  }
}

// Release areas of the page, right and bottom edges left out.
bool InArea(QPoint pos, int left, int top, int right, int bottom) {
  // Example: InArea(pos, 380, 8, 398, 27) is true for x 380..397 and y 8..26.
  return pos.x() >= left && pos.x() < right && pos.y() >= top && pos.y() < bottom;
}

// Null when no application object exists; callers then fall back to an empty folder.
const WorkFolders* Folders() {
  const CDroviApp* app = CDroviApp::Instance();
  return app == nullptr ? nullptr : &app->Folders();
}

std::string ProjectFolder() { return Folders() ? Folders()->project : std::string(); }

// Filters are label|pattern pairs, each ending in '|', handed to ShowFileDialog.
constexpr const char* kAddMovieFilter = "AVI Files (*.avi)|*.avi|";
constexpr const char* kOpenProjectFilter =
    "Project (*.*)|*.ORV;*.AVI|Orvanta 파일(*.ORV)|*.ORV|AVI (*.AVI)|*.AVI|All (*.*)|*.*|";
constexpr const char* kSaveProjectFilter = "Orvanta 프로젝트 (*.orv)|*.orv|모든파일 (*.*)|*.*|";
constexpr const char* kProjectNotSavedMessage = "프로젝트 파일을 저장할 수 없습니다.\r\n";

}  // namespace

// m_files starts as a CNoMovieListFiles, so it is never null, and m_list only borrows its pointer.
// The buttons must exist before the first Refresh, because UpdateButtons walks them.
CMovieListDlg::CMovieListDlg(QWidget* parent) : QWidget(parent), m_files(std::make_unique<CNoMovieListFiles>()) {
  setFixedSize(kWidth, kHeight);
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  setFont(KoreanUiFont());
  m_list.SetFiles(m_files.get());
  m_balloon = new CBalloonTip(this);
  CreateControls();
  // The jobs object is given the page itself, after the controls are made and before the first
  // Refresh.
  m_jobs = std::make_unique<CMovieListJobs>(*this);
  Refresh();
  StartPreviews();
  // Deferred so the constructor returns first; the check then loads any recovered movies through
  // LoadingAdder.
  QTimer::singleShot(kRecoveryCheckDelayMs, this, [this] { CheckRecoveryFile(); });
}

CMovieListDlg::~CMovieListDlg() = default;

void CMovieListDlg::CreateControls() {
  for (size_t i = 0; i < std::size(kButtonPlaces); ++i) {
    const ButtonPlace& place = kButtonPlaces[i];
    auto* button = new CSkinStateButton(place.id, this);
    button->LoadBitmaps(this, place.normal, place.pressed, place.hover, place.disabled, place.width, place.height);
    button->move(place.x, place.y);
    // Each button carries its id into OnCommand, which decides what the click does.
    connect(button, &QAbstractButton::clicked, this, [this, id = place.id] { OnCommand(id); });
    m_buttons[i] = button;
  }

  m_scrollBar = new QScrollBar(Qt::Vertical, this);
  m_scrollBar->setObjectName(QString::number(kIdScrollBar));
  // Both steps are one row: OnScrollAction moves the list a single row for either, and it sets the
  // bar's position itself.
  m_scrollBar->setGeometry(190, 95, 14, 340);
  m_scrollBar->setSingleStep(1);
  m_scrollBar->setPageStep(1);
  // The filter sends wheel turns over the bar to ScrollByWheel, one row per event.
  m_scrollBar->installEventFilter(this);
  connect(m_scrollBar, &QAbstractSlider::actionTriggered, this, [this](int action) { OnScrollAction(action); });

  // The option's dialog data: the page shows the option by its tick and
  // switches it in its release area.
  m_effectCheck = new QCheckBox(QString::fromUtf8("효과 에니메이션"), this);
  // Kept in step with m_effectAnimation by SetEffectAnimation. A toggle that arrives during a job
  // leaves the option as it was.
  m_effectCheck->setObjectName(QString::number(kIdEffectAnimation));
  m_effectCheck->setChecked(m_effectAnimation != 0);
  m_effectCheck->hide();
  connect(m_effectCheck, &QCheckBox::toggled, this, [this](bool on) {
    if (!IsJobRunning()) SetEffectAnimation(on ? 1 : 0);
  });
}

void CMovieListDlg::SetListFiles(std::unique_ptr<IMovieListFiles> files) {
  // A null argument puts back the no-files object, so m_files is never null; m_list is then
  // re-pointed to whichever object is kept.
  m_files = files ? std::move(files) : std::make_unique<CNoMovieListFiles>();
  m_list.SetFiles(m_files.get());
}

CSkinStateButton* CMovieListDlg::Button(int id) const {
  // Linear search over the table's buttons; null for an id not in kButtonPlaces.
  for (CSkinStateButton* button : m_buttons)
    if (button->Id() == id) return button;
  return nullptr;
}

QFont CMovieListDlg::InformationFont() {
  QFont font(QString::fromUtf8("돋움체"));
  // Pixel size, not point size, so the line's height in kInformationRect does not depend on screen
  // resolution.
  font.setPixelSize(12);
  return font;
}

// ---- Movies ---------------------------------------------------------------

bool CMovieListDlg::AddMovieFile(const std::string& path, const std::string& title) {
  // True only when the movie was opened and appended; a refused or redirected movie gives false.
  return AddMovie(path, title) != nullptr;
}

// Refuses during a job. A movie is appended only when OpenOwnMovie returns exactly 1. Any other
// result sends its path to the recording page and returns null, which LoadingAdder passes back to
// the project reader. The list takes ownership of the clip, and the returned pointer refers to it
// there.
CSourceClip* CMovieListDlg::AddMovie(const std::string& path, const std::string& title) {
  if (IsJobRunning()) return nullptr;
  auto clip = std::make_unique<CSourceClip>();
  if (clip->OpenOwnMovie(path, title) != 1) {
    MoveToRecording(path);
    return nullptr;
  }
  CSourceClip* added = m_list.Append(std::move(clip));
  Refresh();
  return added;
}

// The notice is shown only while the load-notice setting is 1. Storing 1 - DontShowAgain gives 0
// after OK with the box ticked, which stops the notice, and 1 otherwise. The page hides even when
// no main window is set, and then nothing records the movie.
void CMovieListDlg::MoveToRecording(const std::string& path) {
  if (CDroviApp* app = CDroviApp::Instance(); app != nullptr && app->LoadNotice() == 1) {
    CLoadNoticeDlg notice(this);
    notice.exec();
    app->SetLoadNotice(1 - notice.DontShowAgain());
  }
  hide();
  if (m_main == nullptr) return;
  m_main->RecordMovie(path);
}

void CMovieListDlg::OnAddMovie() {
  FileDialogRequest request;
  request.filter = kAddMovieFilter;
  request.defaultExtension = "AVI";
  request.fileName = "*.avi";
  // Opens in the remembered movie folder, and the chosen path's folder is remembered next; the
  // file name becomes the clip's title.
  request.folder = Folders() ? Folders()->avidata : std::string();
  const std::optional<std::string> path = ShowFileDialog(request);
  if (!path) return;
  if (CDroviApp* app = CDroviApp::Instance()) app->SetAviDataFolder(*path);
  AddMovieFile(*path, paths::FileNameOf(*path));
}

// ---- Projects -------------------------------------------------------------

bool CMovieListDlg::ConfirmDiscard() {
  // The same question as before quitting: Yes saves first, Cancel keeps all.
  return ConfirmQuit({nullptr, [this] { return m_list.IsModified(); }, [this] { return SaveProject(); }});
}

bool CMovieListDlg::SaveProject() {
  // A list that is not modified counts as saved. A named project is written under its name, while
  // an unnamed one asks for a path. A cancel or failed write returns false, so ConfirmDiscard
  // keeps the list. The project folder is remembered only after a successful write.
  if (!m_list.IsModified()) return true;
  if (m_list.ProjectName() != kUnnamedProject) return WriteProject(m_list.ProjectName());
  FileDialogRequest request;
  request.save = true;
  request.filter = kSaveProjectFilter;
  request.defaultExtension = "orv";
  request.fileName = "Orvanta 프로젝트";
  request.folder = ProjectFolder();
  const std::optional<std::string> path = ShowFileDialog(request);
  if (!path || !WriteProject(*path)) return false;
  if (CDroviApp* app = CDroviApp::Instance()) app->SetProjectFolder(*path);
  return true;
}

bool CMovieListDlg::WriteProject(const std::string& path) {
  // The file holds the flag as saved, so it is cleared first.
  const std::string previousName = m_list.ProjectName();
  m_list.SetModified(false);
  m_list.SetProjectName(path);
  if (m_files->WriteProjectFile(m_list, path)) return true;
  m_list.SetModified(true);
  m_list.SetProjectName(previousName);
  const std::string reason = m_files->LastError();
  // The files object's own reason wins; with none, the fixed text is followed by the path.
  ShowMessageBox(reason.empty() ? kProjectNotSavedMessage + path : reason, kMessageTitle, MB_OK | MB_ICONEXCLAMATION);
  return false;
}

void CMovieListDlg::OnNewProject() {
  // Clears only after ConfirmDiscard, which saves or gives up as the user chooses.
  if (!ConfirmDiscard()) return;
  m_list.Clear();
  Refresh();
}

void CMovieListDlg::OnOpenProject() {
  FileDialogRequest request;
  request.filter = kOpenProjectFilter;
  request.folder = ProjectFolder();
  const std::optional<std::string> path = ShowFileDialog(request);
  if (!path) return;
  CDroviApp* app = CDroviApp::Instance();
  if (app != nullptr) app->SetProjectFolder(*path);
  // UpperExtension makes the test case-blind: "a.avi" and "A.AVI" both add a single movie and set
  // the movie folder, instead of opening a project.
  if (paths::UpperExtension(*path) == "AVI") {
    if (app != nullptr) app->SetAviDataFolder(*path);
    AddMovieFile(*path, paths::FileNameOf(*path));
    return;
  }
  OpenProjectFile(*path, paths::FileNameOf(*path));
}

IMovieListFiles::MovieAdder CMovieListDlg::LoadingAdder() {
  // Called by the files object for each movie it loads. repaint paints the title's loading line at
  // once rather than waiting for the event loop. AddMovie's result, null when refused or sent to
  // recording, goes back to the caller.
  return [this](const std::string& movie, const std::string& title) {
    m_information = title + " 영화파일 로드중...";
    repaint();
    return AddMovie(movie, title);
  };
}

void CMovieListDlg::OpenProjectFile(const std::string& path, const std::string& /*fileName*/) {
  // Refused during a job, or when the user keeps the current list.
  if (IsJobRunning() || !ConfirmDiscard()) return;
  // The file is read whole before the list is emptied: a damaged one leaves
  // the list as it was.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool read = m_files->ReadProjectFile(path, m_list, LoadingAdder());
  QApplication::restoreOverrideCursor();
  m_information.clear();
  // On failure the list's name and modified flag stay as the read left them; only a good read
  // marks the list unmodified.
  if (read) {
    // The project is where it was opened from, wherever it was saved.
    m_list.SetProjectName(path);
    m_list.SetModified(false);
  }
  Refresh();
}

void CMovieListDlg::CheckRecoveryFile() {
  // Skipped if a job has started in the meantime; the notice line is painted at once while the
  // files object restores movies.
  if (IsJobRunning()) return;
  m_information = "자료를 정리 중입니다.";
  repaint();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_files->CheckRecoveryFile(m_list, LoadingAdder());
  QApplication::restoreOverrideCursor();
  m_information.clear();
  Refresh();
}

// Null when the dialog is cancelled; otherwise every setting is copied from it into
// ConvertOptions. The default output path is built from the movie folder, or from an empty folder
// when no application exists.
std::optional<ConvertOptions> CMovieListDlg::RunCutResizeDialog(const CSourceClip& clip) {
  const WorkFolders* folders = Folders();
  CCutResizeDlg dialog(clip.Width(), clip.Height(),
                       CCutResizeDlg::DefaultOutputPath(folders ? folders->avidata : std::string()), this);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  ConvertOptions options;
  options.resize = dialog.Resize();
  options.cut = dialog.Cut();
  options.startSeconds = dialog.StartSeconds();
  options.endSeconds = dialog.EndSeconds();
  options.width = dialog.NewWidth();
  options.height = dialog.NewHeight();
  options.outputPath = dialog.OutputPath();
  return options;
}

void CMovieListDlg::ShowMovieFileInfo() {
  CSourceClip* clip = m_list.CurrentClip();
  // No dialog opens without a current clip or while a job runs, since the dialog reads the clip.
  if (clip == nullptr || IsJobRunning()) return;
  CMovieFileInfoDlg dialog(*clip, this);
  dialog.exec();
}

void CMovieListDlg::ShowAudioSync() {
  if (m_main == nullptr) return;
  // Shows the main window's current frame-drop step and factor, and writes them back only on OK;
  // with no main window nothing opens.
  CAudioSyncDlg dialog(m_main->MovieFrameDropStep(), m_main->LectureEngineFactor(), this);
  if (dialog.exec() == QDialog::Accepted) m_main->SetSyncValues(dialog.MovieStep(), dialog.LectureFactor());
}

// ---- Jobs -----------------------------------------------------------------

void CMovieListDlg::BeginJob() {
  // Sets m_jobRunning and re-applies the button states; EndJob clears it the same way.
  m_jobRunning = true;
  UpdateButtons();
}

void CMovieListDlg::EndJob() {
  m_jobRunning = false;
  UpdateButtons();
}

void CMovieListDlg::StartJoin() { m_jobs->StartJoin(); }

void CMovieListDlg::StartConvert() {
  CSourceClip* clip = m_list.CurrentClip();
  if (clip == nullptr) return;
  // Nothing starts when the cut/resize dialog is cancelled; otherwise the current clip and the
  // options go to the jobs object.
  if (const std::optional<ConvertOptions> options = RunCutResizeDialog(*clip)) m_jobs->StartConvert(*clip, *options);
}

// ---- Commands -------------------------------------------------------------

void CMovieListDlg::OnCommand(int id) {
  // During a job only Help passes. hasClip is read once, before the command runs.
  if (IsJobRunning() && id != kIdHelp) return;
  const bool hasClip = m_list.CurrentClip() != nullptr;
  switch (id) {
    case kIdAddMovie: OnAddMovie(); break;
    case kIdRemove:
      // The list reports whether it changed, and only then is the page refreshed.
      if (m_list.RemoveCurrent()) Refresh();
      break;
    case kIdUp:
      if (m_list.MoveCurrentUp()) Refresh();
      break;
    case kIdDown:
      if (m_list.MoveCurrentDown()) Refresh();
      break;
    case kIdTop:
      if (m_list.MoveCurrentToTop()) Refresh();
      break;
    case kIdBottom:
      if (m_list.MoveCurrentToBottom()) Refresh();
      break;
    case kIdJoin:
      if (hasClip) StartJoin();
      break;
    case kIdConvert:
      if (hasClip) StartConvert();
      break;
    case kIdFileInfo:
      if (hasClip) ShowMovieFileInfo();
      break;
    case kIdSoundSync: ShowAudioSync(); break;
    case kIdNewProject: OnNewProject(); break;
    case kIdOpenProject: OnOpenProject(); break;
    case kIdSaveProject: SaveProject(); break;
    case kIdMoreTransitions: OnMoreTransitions(); break;
    case kIdRecordMode:
      if (m_main != nullptr) m_main->ShowRecordMode();
      break;
    case kIdWhiteboardMode:
      if (m_main != nullptr) m_main->ShowWhiteboardMode();
      break;
    case kIdHelp: OpenHelpFile(); break;
    // kIdEditMode and any unknown id land here and do nothing; UpdateButtons keeps the edit-mode
    // button disabled.
    default: break;
  }
}

void CMovieListDlg::OpenHelpFile() {
  // The help page is opened from the software folder, or from an empty folder when no application
  // exists.
  const std::string folder = Folders() ? Folders()->softwareFolder : std::string();
  OpenHelpPage(folder, kDroviHelpPage, kHelpSectionMovieList);
}

void CMovieListDlg::OnMoreTransitions() {
  // Needs a current clip. The chosen index is range-checked against kTransitionDialogEntries and
  // then offset: index 3 sets kFirstGeometricTransition + 3, named by the dialog's text. The page
  // repaints only when the transition changed.
  if (m_list.CurrentClip() == nullptr) return;
  const std::optional<TransitionChoice> choice = RunTransitionDialog();
  if (!choice || choice->index < 0 || choice->index >= kTransitionDialogEntries) return;
  if (m_list.SetCurrentTransition(kFirstGeometricTransition + static_cast<uint32_t>(choice->index), choice->text))
    update();
}

void CMovieListDlg::OnTransitionClicked(std::intptr_t mode) {
  // mode comes from a posted message's WParam and is accepted only for 0..kTransitionDissolve; the
  // name shown is TransitionDisplayName of that id.
  if (IsJobRunning() || mode < 0 || mode > static_cast<std::intptr_t>(kTransitionDissolve)) return;
  const auto id = static_cast<uint32_t>(mode);
  if (m_list.SetCurrentTransition(id, TransitionDisplayName(id))) update();
}

std::optional<CMovieListDlg::TransitionChoice> CMovieListDlg::RunTransitionDialog() {
  // On the heap: should the page go away while the dialog runs, the dialog
  // goes with it and exec returns.
  QPointer<CTransitionDlg> dialog = new CTransitionDlg(PreviewPictures(), this);
  const int result = dialog->exec();
  // A null pointer here means the dialog was destroyed with the page, so nothing may be read from
  // it.
  if (dialog == nullptr) return std::nullopt;
  std::optional<TransitionChoice> choice;
  // The choice is read before the dialog is deleted.
  if (result == QDialog::Accepted) choice = TransitionChoice{dialog->ChosenIndex(), dialog->ChosenText()};
  delete dialog;
  return choice;
}

const CTransitionPreviewPictures& CMovieListDlg::PreviewPictures() {
  // Made on first use and shared by the transition dialog and the preview windows; without an
  // application, the default pictures are used.
  if (m_previewPictures == nullptr) {
    const CDroviApp* app = CDroviApp::Instance();
    m_previewPictures = app == nullptr ? std::make_unique<CTransitionPreviewPictures>()
                                       : std::make_unique<CTransitionPreviewPictures>(app->PreviewPicture1(),
                                                                                      app->PreviewPicture2());
  }
  return *m_previewPictures;
}

CFadePreviewWnd* CMovieListDlg::Preview(int mode) const {
  // Null for a mode outside the preview array.
  return mode >= 0 && mode < static_cast<int>(m_previews.size()) ? m_previews[static_cast<size_t>(mode)] : nullptr;
}

void CMovieListDlg::StartPreviews() {
  // The windows are created on the first call, at the places in kPreviewPlaces; later calls only
  // restart their animation.
  for (size_t mode = 0; mode < m_previews.size(); ++mode) {
    if (m_previews[mode] == nullptr) {
      m_previews[mode] = new CFadePreviewWnd(static_cast<int>(mode), PreviewPictures(), this);
      m_previews[mode]->setGeometry(kPreviewPlaces[mode]);
      m_previews[mode]->show();
    }
    m_previews[mode]->SetAnimating();
  }
}

void CMovieListDlg::StopPreviews() {
  for (CFadePreviewWnd* preview : m_previews)
    if (preview != nullptr) preview->StopAnimating();
}

void CMovieListDlg::SetEffectAnimation(int on) {
  m_effectAnimation = on;
  {
    // Blocks toggled so that setting the check box does not call back into SetEffectAnimation.
    const QSignalBlocker quiet(m_effectCheck);
    m_effectCheck->setChecked(on != 0);
  }
  if (on != 0)
    StartPreviews();
  else
    StopPreviews();
  // Repaints so that the page's tick follows the new value.
  update();
}

// ---- Hover help -----------------------------------------------------------

void CMovieListDlg::OnHoverHelp(int id) {
  // An id with no help entry clears the help but leaves that id's button look alone.
  const HoverHelp* help = FindMovieListHoverHelp(id);
  if (help == nullptr) {
    ClearHoverHelp(id);
    return;
  }
  // A repeat of the shown id returns early, so the balloon is not moved or reset.
  if (id == m_helpId) return;
  m_helpId = id;
  // The balloon goes under the button's lower-left corner, in screen coordinates.
  if (const CSkinStateButton* button = Button(id))
    m_balloon->move(button->mapToGlobal(QPoint(0, button->height())));
  m_balloon->SetText(QString::fromUtf8(help->caption));
  m_balloon->Show();
  m_information = help->description;
  update(kInformationRect);
}

void CMovieListDlg::ClearHoverHelp(int exceptId) {
  // Resetting m_helpId lets the next hover on the same button show its help again.
  m_helpId = 0;
  // The information line is cleared and repainted only when it holds text.
  if (!m_information.empty()) {
    m_information.clear();
    update(kInformationRect);
  }
  if (m_balloon->isVisible()) m_balloon->hide();
  // Buttons stay hovered after the pointer left them; the one the pointer is
  // on keeps its look.
  for (CSkinStateButton* button : m_buttons)
    if (button->Id() != exceptId && (button->State() == kSkinHover || button->State() == kSkinPressed))
      button->SetState(kSkinNormal);
}

// ---- The list on screen ---------------------------------------------------

void CMovieListDlg::Refresh() {
  // Scroll bar first, then buttons, then a full repaint; list changes end here.
  UpdateScrollBar();
  UpdateButtons();
  update();
}

void CMovieListDlg::UpdateScrollBar() {
  // Blocks the bar's signals while its range and value are set from the list; a negative
  // FirstShown shows as 0.
  const QSignalBlocker quiet(m_scrollBar);
  m_scrollBar->setRange(0, m_list.ScrollMaximum());
  m_scrollBar->setValue(std::max(0, m_list.FirstShown()));
}

void CMovieListDlg::UpdateButtons() {
  // While busy only Help is on, edit mode is always off, and clip buttons also need a current
  // clip. Enable and Disable run only when the state must change, so a hovered or pressed button
  // keeps its look.
  const bool busy = IsJobRunning();
  const bool hasClip = m_list.CurrentClip() != nullptr;
  for (CSkinStateButton* button : m_buttons) {
    const int id = button->Id();
    bool enabled = !busy || id == kIdHelp;
    if (id == kIdEditMode) enabled = false;
    if (IsClipButton(id)) enabled = enabled && hasClip;
    const bool disabled = button->State() == kSkinDisabled;
    if (enabled && disabled) button->Enable();
    if (!enabled && !disabled) button->Disable();
  }
}

void CMovieListDlg::OnScrollAction(int action) {
  // Single and page steps both move one row. Moving to the maximum scrolls to the last row,
  // Count() - 1; dragging follows sliderPosition.
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
    case QAbstractSlider::SliderPageStepAdd: m_list.ScrollBy(1); break;
    case QAbstractSlider::SliderSingleStepSub:
    case QAbstractSlider::SliderPageStepSub: m_list.ScrollBy(-1); break;
    case QAbstractSlider::SliderToMinimum: m_list.ScrollTo(0); break;
    case QAbstractSlider::SliderToMaximum: m_list.ScrollTo(m_list.Count() - 1); break;
    case QAbstractSlider::SliderMove: m_list.ScrollTo(m_scrollBar->sliderPosition()); break;
    default: break;
  }
  // The bar then takes the slider position as its value.
  m_scrollBar->setSliderPosition(std::max(0, m_list.FirstShown()));
  update();
}

void CMovieListDlg::ScrollByWheel(int angleDelta) {
  if (angleDelta == 0) return;
  // One row per wheel event, whatever its size: a negative delta (e.g. -120) gives ScrollBy(1) and
  // a positive one gives -1. The bar and the page update only when the list moved.
  if (m_list.ScrollBy(angleDelta < 0 ? 1 : -1)) {
    UpdateScrollBar();
    update();
  }
}

bool CMovieListDlg::eventFilter(QObject* watched, QEvent* event) {
  // The wheel moves the list one place, over the bar as over the page.
  if (watched == m_scrollBar && event->type() == QEvent::Wheel) {
    ScrollByWheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
    // Returning true keeps the bar from scrolling itself as well.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

int CMovieListDlg::CellAt(QPoint pos) const {
  // Cells are found in list coordinates; a negative result means no cell, which callers check.
  const QPoint inList = pos - kListAt;
  return ListCellAt(inList.x(), inList.y());
}

void CMovieListDlg::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Drawn in order: background, the list image at kListAt, the tick (only while m_effectAnimation
  // is 0), then the information line over them.
  painter.drawImage(QPoint(0, 0), SkinBitmap(kBackgroundId, QSize(kWidth, kHeight)));
  painter.drawImage(kListAt, DrawMovieList(m_list));
  if (m_effectAnimation == 0) {
    painter.setPen(QPen(Qt::black, 1));
    const QPoint tick[] = {QPoint(223, 409), QPoint(225, 413), QPoint(229, 407)};
    painter.drawPolyline(tick, 3);
  }
  painter.fillRect(kInformationRect, Qt::white);
  painter.setFont(InformationFont());
  painter.setPen(Qt::black);
  // A single line from the top left; text longer than kInformationRect is clipped.
  painter.drawText(kInformationRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   QString::fromStdString(m_information));
}

// ---- Mouse and keys -------------------------------------------------------

void CMovieListDlg::mousePressEvent(QMouseEvent* event) {
  // Clicks are ignored during a job; the page refreshes only when the selection changed.
  if (event->button() != Qt::LeftButton || IsJobRunning()) return;
  const int cell = CellAt(event->position().toPoint());
  if (cell >= 0 && m_list.SelectShownCell(cell)) Refresh();
}

void CMovieListDlg::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || IsJobRunning()) return;
  const int cell = CellAt(event->position().toPoint());
  // The info dialog opens only for a cell that selects; the refresh shows the selection before the
  // dialog blocks.
  if (cell < 0 || !m_list.SelectShownCell(cell)) return;
  Refresh();
  CMovieInfoDlg info(*m_list.CurrentClip(), this);
  info.exec();
}

void CMovieListDlg::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint pos = event->position().toPoint();
  // The help area is tested before the job check, so it answers during jobs; the other areas do
  // not.
  if (InArea(pos, 380, 8, 398, 27)) {
    if (CDroviApp* app = CDroviApp::Instance()) app->WinHelp();
    return;
  }
  if (IsJobRunning()) return;
  // The three areas are record mode, whiteboard mode and the effect-animation option, whose toggle
  // flips m_effectAnimation between 0 and 1.
  if (InArea(pos, 103, 3, 201, 31))
    OnCommand(kIdRecordMode);
  else if (InArea(pos, 203, 3, 302, 32))
    OnCommand(kIdWhiteboardMode);
  else if (InArea(pos, 219, 403, 325, 415))
    SetEffectAnimation(m_effectAnimation == 0 ? 1 : 0);
}

void CMovieListDlg::mouseMoveEvent(QMouseEvent* event) {
  // A move a button did not take comes up here too; only the page's own
  // ground empties the help.
  if (childAt(event->position().toPoint()) != nullptr) return;
  // Passing 0 as the kept id returns hovered and pressed buttons to normal.
  ClearHoverHelp(0);
}

// The wheel over the page and over the bar both go through ScrollByWheel.
void CMovieListDlg::wheelEvent(QWheelEvent* event) { ScrollByWheel(event->angleDelta().y()); }

void CMovieListDlg::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: event->accept(); break;  // the page has no default buttons
    default: QWidget::keyPressEvent(event); break;
  }
}

void CMovieListDlg::customEvent(QEvent* event) {
  // Other event types go to QWidget. A user message carries its argument in WParam: a transition
  // mode, or the hovered button's id.
  if (event->type() != CUserMessageEvent::Type()) {
    QWidget::customEvent(event);
    return;
  }
  const auto* message = static_cast<CUserMessageEvent*>(event);
  switch (message->Message()) {
    case kMsgTransitionClicked: OnTransitionClicked(message->WParam()); break;
    case kMsgHoverHelp: OnHoverHelp(static_cast<int>(message->WParam())); break;
    default: break;
  }
}
