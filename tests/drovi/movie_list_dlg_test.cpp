// The movie list page under Qt offscreen with real clips: movies the suite
// did not make, clicks and double clicks on the cells, the transition
// messages and the transition dialog, new and open project under the save
// question, saving, hover help, scrolling, the locks of a running job, help
// and the release areas, and the recovery check after opening.
#include "drovi/pages/movie_list/movie_list_dlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "drovi/app/drovi_app.h"
#include "drovi/editing/source_clip.h"
#include "drovi/app/main_dlg.h"
#include "drovi/pages/movie_record/movie_record_dlg.h"
#include "drovi/pages/movie_list/quit_confirm.h"
#include "platform/desktop.h"
#include "tests/support/desktop_recorder.h"
#include "platform/message_box.h"
#include "platform/user_messages.h"
#include "tests/drovi/movie_list_stand_ins.h"
#include "tests/media/avi_examiner_fixtures.h"
#include "tests/support/event_loop.h"
#include "tests/support/file_dialog_recorder.h"
#include "tests/support/isolated_home.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/modal_steps.h"
#include "tests/support/mouse_events.h"
#include "widgets/balloon_tip.h"
#include "widgets/send_user_message.h"
#include "widgets/skin_button_states.h"
#include "widgets/skin_state_button.h"

namespace {

// The page with the hooks of the editing side built elsewhere counted.
class CCountingPage : public CMovieListDlg {
 public:
  // Each counter is raised only by its matching override below, so a test can tell whether a
  // click, key or message reached the editing side without that side running.
  int joins = 0;
  int converts = 0;
  int fileInfos = 0;
  int audioSyncs = 0;
  int previewStarts = 0;
  int previewStops = 0;
  int transitionDialogs = 0;
  // Returned as is by RunTransitionDialog: left empty, every run acts as a cancelled dialog; set
  // it to make the next run return that choice.
  std::optional<TransitionChoice> transitionChoice;

 protected:
  void StartJoin() override { ++joins; }
  void StartConvert() override { ++converts; }
  // The run is counted before the choice is returned, so a cancelled run still shows in
  // transitionDialogs; one cancel and one accepted choice give 2.
  std::optional<TransitionChoice> RunTransitionDialog() override {
    ++transitionDialogs;
    return transitionChoice;
  }
  void ShowMovieFileInfo() override { ++fileInfos; }
  void ShowAudioSync() override { ++audioSyncs; }
  void StartPreviews() override { ++previewStarts; }
  void StopPreviews() override { ++previewStops; }
};

// Answers every modal dialog that comes up while it lives: records its title
// and closes it through steps (reject when none are given).
class CModalWatch {
 public:
  // The watch polls rather than waiting on an event: each tick looks at the active modal widget,
  // records a new one once, then closes it with the steps or with reject. A dialog the steps leave
  // open is skipped on later ticks as m_last.
  explicit CModalWatch(std::function<void(QWidget*)> steps = {}) : m_steps(std::move(steps)) {
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      // m_last keeps a dialog that is still closing across several ticks from being recorded and
      // answered twice.
      if (modal == nullptr || modal == m_last) return;
      m_last = modal;
      m_titles.push_back(modal->windowTitle().toStdString());
      if (m_steps)
        m_steps(modal);
      else
        static_cast<QDialog*>(modal)->reject();
    });
    // The timer fires from the nested event loop of any modal dialog the code under test opens,
    // which is how the watch reaches that dialog while the call that opened it has not yet
    // returned.
    m_timer.start(20);
  }
  // Titles in the order the dialogs were first seen; empty means no modal dialog came up while the
  // watch lived.
  const std::vector<std::string>& Titles() const { return m_titles; }

 private:
  std::function<void(QWidget*)> m_steps;
  // Destroyed with the watch, which stops the polling; scoping a watch in a block bounds which
  // dialogs it answers.
  QTimer m_timer;
  QWidget* m_last = nullptr;
  std::vector<std::string> m_titles;
};

// One clip the suite writes once: file name, frame size, and the block count passed to
// WriteRealMovie.
struct Movie {
  const char* name;
  int width;
  int height;
  int blocks;
};
// Index order matters: tests add the first n entries, and MoviePath(i) and Add(i) pick by index,
// so the double-click test relies on entry 1 being 176 x 144.
constexpr Movie kMovies[] = {{"바다.avi", 160, 120, 2}, {"산책.avi", 176, 144, 9}, {"가을.avi", 320, 240, 2},
                             {"d.avi", 160, 120, 1},    {"e.avi", 160, 120, 1},   {"f.avi", 160, 120, 1}};

class MovieListDlgTest : public ::testing::Test {
 protected:
  // Written once per suite into one temporary folder shared by every test; the ASSERT fails the
  // suite's setup if any movie could not be written.
  static void SetUpTestSuite() {
    s_movies = new CTempDir;
    for (const Movie& movie : kMovies)
      ASSERT_FALSE(WriteRealMovie(s_movies->File(movie.name), movie.blocks, movie.width, movie.height).empty());
  }
  static void TearDownTestSuite() {
    delete s_movies;
    s_movies = nullptr;
  }
  static std::string MoviePath(int i) { return s_movies->File(kMovies[i].name); }

  // Each test gets a fresh home whose user store puts the data and software folders inside it.
  // LoadFolderSettings follows the store write so the app's folders come from that store, and the
  // page is given its files object before it is shown.
  MovieListDlgTest() {
    m_home.WriteUserStore("[Software\\drovi]\ndata=" + m_home.Root() + "data\nsoftware=" + Software() + "\n");
    m_app.LoadFolderSettings();
    auto files = std::make_unique<CMovieListFilesStandIn>();
    // The raw pointer is taken before ownership moves to the page, so tests can queue answers and
    // read counters on the object the page writes through; it lives as long as m_page.
    m_files = files.get();
    m_page.SetListFiles(std::move(files));
    // Shown so that mouse clicks, hover and grabs act on a visible widget.
    m_page.show();
  }

  // Matches the software= entry written to the user store; help pages are installed and expected
  // under this folder.
  std::string Software() const { return m_home.Root() + "software/"; }

  // ASSERT inside a void helper only returns from the helper, so a test that calls Add goes on
  // running after a refused add and its later checks report the damage.
  void Add(int i) { ASSERT_TRUE(m_page.AddMovieFile(MoviePath(i), kMovies[i].name)); }
  void AddMovies(int count) {
    for (int i = 0; i < count; ++i) Add(i);
  }
  void ClickButton(int id) { QTest::mouseClick(m_page.Button(id), Qt::LeftButton); }
  // Turns a point in the list picture into page coordinates by adding the list's offset kListAt.
  static QPoint InList(int x, int y) { return CMovieListDlg::kListAt + QPoint(x, y); }
  // Empty string when no clip is current.
  std::string CurrentTitle() const {
    const CSourceClip* clip = m_page.List().CurrentClip();
    return clip ? clip->Title() : std::string();
  }

  static CTempDir* s_movies;
  // Declared before m_app and m_page, so the isolated home is built before them and destroyed
  // after them.
  CIsolatedHome m_home;
  // Message boxes and file dialogs the page opens go to these recorders, which hand back answers
  // queued with AddAnswer; a file dialog with no queued answer returns no file, as the cancelled
  // add shows.
  CMessageBoxRecorder m_boxes;
  CFileDialogRecorder m_fileDialogs;
  CDroviApp m_app;
  CCountingPage m_page;
  CMovieListFilesStandIn* m_files = nullptr;
};

CTempDir* MovieListDlgTest::s_movies = nullptr;

// ---- Movies the suite did not make -----------------------------------------

struct ForeignCase {
  const char* name;
  MediaFixture kind;
  bool dropped;  // through the main window's drop, else the page's add
  // loadNotice is the setting before the load, tick whether the notice's check box is ticked
  // before OK, noticeShown whether the notice is expected at all, and loadNoticeAfter the setting
  // afterwards.
  int loadNotice;
  bool tick;
  bool noticeShown;
  int loadNoticeAfter;
};
void PrintTo(const ForeignCase& c, std::ostream* os) { *os << c.name; }

// Ticking the box stores 0 and leaving it clear keeps 1; with the setting already 0 no notice
// appears and it stays 0; a dropped MP4 takes the same path as an added AVI.
const ForeignCase kForeignCases[] = {
    {"NoticeTickedStoresZero", MediaFixture::AviXvidAc3, false, 1, true, true, 0},
    {"NoticeLeftClearStaysOne", MediaFixture::AviXvidAc3, false, 1, false, true, 1},
    {"NoNoticeWhileTheSettingIsZero", MediaFixture::AviXvidAc3, false, 0, false, false, 0},
    {"DroppedMp4", MediaFixture::Mp4Aac, true, 1, true, true, 0},
};

class MovieListForeignTest : public MovieListDlgTest, public ::testing::WithParamInterface<ForeignCase> {};

TEST_P(MovieListForeignTest, LeavesTheListAndMovesToMovieRecording) {
  const ForeignCase& c = GetParam();
  // The capture device factory is swapped for an empty one only around the main window's
  // construction, then restored so later tests see it unchanged.
  const CaptureDeviceFactory previous = SetCaptureDeviceFactory({nullptr, nullptr});
  CMainDlg main;
  SetCaptureDeviceFactory(previous);
  CMovieListDlg* page = main.MovieListPage();
  auto files = std::make_unique<CMovieListFilesStandIn>();
  // Reference taken before the move, so the recovery writes made through the page can be counted
  // afterwards.
  const CMovieListFilesStandIn& written = *files;
  page->SetListFiles(std::move(files));
  main.show();
  // One known clip first, so the test can show that the refused movie leaves the list at one clip
  // with that clip current.
  ASSERT_TRUE(page->AddMovieFile(MoviePath(0), kMovies[0].name));

  std::string log;
  // Made in the suite's folder from a fixture kind; log holds the fixture's output and is printed
  // if no file was made.
  const std::string foreign = MakeMediaFixture(s_movies->Path(), c.kind, {}, &log);
  ASSERT_FALSE(foreign.empty()) << log;
  m_app.SetLoadNotice(c.loadNotice);
  bool added = false;
  {
    // The notice is found through its child widgets by object name; the check box is ticked only
    // when the case asks, then OK closes the notice.
    CModalWatch watch([&c](QWidget* dialog) {
      if (c.tick) dialog->findChild<QCheckBox*>(QStringLiteral("1028"))->setChecked(true);
      dialog->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    });
    // In the dropped case added stays false, so the check on added after the block holds for it
    // without a call.
    if (c.dropped)
      main.OnDropFiles({foreign});
    else
      added = page->AddMovieFile(foreign, "foreign");
    // Checked inside the block while the watch still lives; at the closing brace the watch is
    // destroyed and answers no more dialogs.
    EXPECT_EQ(watch.Titles(), c.noticeShown ? std::vector<std::string>{"동영상 로드에 대한 안내문"}
                                            : std::vector<std::string>{});
  }
  EXPECT_FALSE(added);
  EXPECT_EQ(m_app.LoadNotice(), c.loadNoticeAfter);
  EXPECT_EQ(page->List().Count(), 1);
  EXPECT_EQ(page->List().Current(), 0);
  // The single write comes from the first add; the refused movie adds none.
  EXPECT_EQ(written.recoveryWrites, 1) << "the refused movie changed nothing";
  // After the refusal the page hides and the main window switches to record mode, whether the
  // movie was dropped or added.
  EXPECT_TRUE(page->isHidden());
  EXPECT_EQ(main.Mode(), CMainDlg::kModeRecord);
  EXPECT_FALSE(main.MovieRecordPage()->isHidden());
}

INSTANTIATE_TEST_SUITE_P(Cases, MovieListForeignTest, ::testing::ValuesIn(kForeignCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MovieListDlgTest, AMissingFileIsRefusedLikeAForeignMovie) {
  // With the notice setting at 0 no dialog is expected, so a path that does not exist is refused
  // silently: nothing is added and the page hides, as for a foreign movie.
  m_app.SetLoadNotice(0);
  EXPECT_FALSE(m_page.AddMovieFile(s_movies->File("없는 파일.avi"), "없는 파일.avi"));
  EXPECT_EQ(m_page.List().Count(), 0);
  EXPECT_TRUE(m_page.isHidden());
}

// ---- The add command --------------------------------------------------------

TEST_F(MovieListDlgTest, AddMovieAsksInTheAvidataFolderAndRemembersTheChosenOne) {
  // Read before the click, because choosing a file replaces the stored avidata folder with the
  // chosen file's folder, as checked below.
  const std::string avidata = m_app.Folders().avidata;
  m_fileDialogs.AddAnswer(MoviePath(1));
  ClickButton(CMovieListDlg::kIdAddMovie);
  const std::vector<FileDialogRequest> requests = m_fileDialogs.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_FALSE(requests[0].save);
  EXPECT_EQ(requests[0].filter, "AVI Files (*.avi)|*.avi|");
  EXPECT_EQ(requests[0].fileName, "*.avi");
  EXPECT_EQ(requests[0].defaultExtension, "AVI");
  EXPECT_EQ(requests[0].folder, avidata);
  EXPECT_EQ(m_app.Folders().avidata, s_movies->Path());
  ASSERT_EQ(m_page.List().Count(), 1);
  EXPECT_EQ(CurrentTitle(), "산책.avi");
  EXPECT_EQ(m_page.List().Clip(0).Path(), MoviePath(1));
  EXPECT_EQ(m_files->recoveryWrites, 1) << "one change, one recovery write";
  EXPECT_TRUE(m_page.IsModified());

  // No answer is queued for the second click, so the dialog returns no file and the list stays at
  // one clip.
  ClickButton(CMovieListDlg::kIdAddMovie);  // cancelled
  EXPECT_EQ(m_page.List().Count(), 1);
}

// ---- Clicks -----------------------------------------------------------------

struct ClickCase {
  const char* name;
  int clips;
  int scrollTo;  // the top cell's clip
  QPoint at;     // in the list picture
  int current;   // after the click
};
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

// Six clips, the last one current and out of sight unless scrolled to. Rows
// 0, 60 and 119 of a cell belong to it; the third cell shows its upper 97
// rows.
const ClickCase kClickCases[] = {
    {"TopRowOfTheFirstCell", 6, 0, {40, 0}, 0},
    {"MiddleOfTheFirstCell", 6, 0, {90, 60}, 0},
    {"BottomRowOfTheFirstCell", 6, 0, {120, 119}, 0},
    {"TopRowOfTheSecondCell", 6, 0, {40, 120}, 1},
    {"MiddleOfTheSecondCell", 6, 0, {90, 180}, 1},
    {"BottomRowOfTheSecondCell", 6, 0, {170, 239}, 1},
    {"TopRowOfTheThirdCell", 6, 0, {40, 240}, 2},
    {"MiddleOfTheThirdCell", 6, 0, {90, 290}, 2},
    {"LastRowOfTheList", 6, 0, {176, 336}, 2},
    {"ScrolledListSelectsFromTheTopCell", 6, 1, {40, 120}, 2},
    {"BelowTheLastClip", 2, 0, {40, 250}, 1},
    {"PastTheLastClipOfAScrolledList", 6, 5, {40, 130}, 5},
    {"BelowTheList", 6, 0, {40, 337}, 5},
    {"RightOfTheList", 6, 0, {177, 10}, 5},
    {"LeftOfTheList", 6, 0, {-1, 10}, 5},
    {"AboveTheList", 6, 0, {40, -1}, 5},
};

class MovieListClickTest : public MovieListDlgTest, public ::testing::WithParamInterface<ClickCase> {};

// Cells are 120 rows high: y 0 to 119 picks the top cell, 120 to 239 the next, and 240 to 336 the
// third. Scrolled to 1, y 120 picks clip 1 + 1 = 2. A miss outside x 0 to 176 or y 0 to 336, or on
// a cell holding no clip, keeps the previous current clip: 5 after six adds, or 1 with two clips,
// where y 250 falls on the empty third cell.
TEST_P(MovieListClickTest, SelectsTheCellUnderThePointer) {
  const ClickCase& c = GetParam();
  AddMovies(c.clips);
  const int current = m_page.List().Current();
  // The bar is moved only when the wanted top cell differs; triggerAction emits the bar's
  // actionTriggered signal, and the assert after it checks that the page's list followed.
  if (c.scrollTo != m_page.List().FirstShown()) {
    m_page.ScrollBar()->setSliderPosition(c.scrollTo);
    m_page.ScrollBar()->triggerAction(QAbstractSlider::SliderMove);
  }
  ASSERT_EQ(m_page.List().FirstShown(), c.scrollTo);
  // Scrolling must leave the current clip alone, so the click alone decides the result.
  ASSERT_EQ(m_page.List().Current(), current);
  QTest::mouseClick(&m_page, Qt::LeftButton, {}, InList(c.at.x(), c.at.y()));
  EXPECT_EQ(m_page.List().Current(), c.current);
  // Exactly one clip, the current one, carries the selected flag after the click.
  for (int i = 0; i < m_page.List().Count(); ++i) EXPECT_EQ(m_page.List().Clip(i).IsSelected(), i == c.current);
}

INSTANTIATE_TEST_SUITE_P(Cases, MovieListClickTest, ::testing::ValuesIn(kClickCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MovieListDlgTest, ADoubleClickShowsTheMovieInformationOfThatClip) {
  AddMovies(3);
  std::string title;
  std::string text;
  // The steps run once the information dialog opens inside mouseDClick; they copy the title and
  // text before pressing OK, since the dialog is gone once the double click returns.
  RunWhenModal([&](QWidget* dialog) {
    title = dialog->windowTitle().toStdString();
    text = dialog->findChild<QPlainTextEdit*>(QStringLiteral("1184"))->toPlainText().toStdString();
    dialog->findChild<QPushButton*>(QStringLiteral("ok"))->click();
  });
  // y 200 lies in the second cell, 120 to 239, so clip 1 at 176 x 144 is described and also
  // becomes current.
  QTest::mouseDClick(&m_page, Qt::LeftButton, {}, InList(60, 200));
  EXPECT_EQ(title, "영화 정보");
  // The text is matched whole, lines joined by \n, with the clip's full path on the first line.
  EXPECT_EQ(text, "피일명:" + MoviePath(1) + "\n가로:176 세로:144\n초당 샘플수:25\n전체시간: 2 초");
  EXPECT_EQ(CurrentTitle(), "산책.avi");
}

TEST_F(MovieListDlgTest, ADoubleClickBelowTheLastClipShowsNothing) {
  AddMovies(1);
  CModalWatch watch;
  // With one clip, y 200 falls on the empty second cell, so no dialog may open; the watch would
  // record a title for any that did.
  QTest::mouseDClick(&m_page, Qt::LeftButton, {}, InList(60, 200));
  EXPECT_TRUE(watch.Titles().empty());
}

// ---- A running job ------------------------------------------------------------

TEST_F(MovieListDlgTest, WhileAJobRunsOnlyHelpWorks) {
  CDesktopRecorder desktop;
  AddMovies(3);
  // BeginJob puts every listed button in the disabled state, while help keeps the normal state.
  m_page.BeginJob();
  EXPECT_TRUE(m_page.IsJobRunning());
  for (int id : {1069, 1070, 1071, 1072, 1073, 1074, 1075, 1076, 1109, 1110, 1111, 1112, 1113, 1114, 1115, 1116, 1135})
    EXPECT_EQ(m_page.Button(id)->State(), kSkinDisabled) << id;
  EXPECT_EQ(m_page.Button(CMovieListDlg::kIdHelp)->State(), kSkinNormal);

  // Nothing reaches a clip: clicks, double clicks, transitions, commands,
  // drops and the release areas are refused.
  QTest::mouseClick(&m_page, Qt::LeftButton, {}, InList(40, 10));
  QTest::mouseDClick(&m_page, Qt::LeftButton, {}, InList(40, 10));
  // wParam 1 would give the current clip, clip 2, transition 1; its transition staying 0 shows the
  // message was refused.
  SendUserMessage(&m_page, kMsgTransitionClicked, 1);
  for (int id : {1069, 1070, 1071, 1073, 1075, 1076, 1113, 1114, 1115, 1116})
    m_page.Button(id)->click();  // as a click would, had the button taken it
  // Adding and opening are refused as well; the open leaves projectReads empty.
  EXPECT_FALSE(m_page.AddMovieFile(MoviePath(3), "d.avi"));
  m_page.OpenProjectFile(s_movies->File("a.orv"), "a.orv");
  // (250, 410) lies in the effect animation area; with no job a click there sets the option to 0,
  // as the effect test shows, so the option staying 1 shows the area is locked.
  QTest::mouseClick(&m_page, Qt::LeftButton, {}, QPoint(250, 410));
  EXPECT_EQ(m_page.List().Count(), 3);
  EXPECT_EQ(m_page.List().Current(), 2);
  EXPECT_EQ(m_page.List().Clip(2).TransitionId(), 0u);
  EXPECT_EQ(m_page.EffectAnimation(), 1);
  // Three writes, all from the three adds; none of the refused actions wrote.
  EXPECT_EQ(m_files->recoveryWrites, 3);
  EXPECT_TRUE(m_fileDialogs.Requests().empty());
  EXPECT_TRUE(m_boxes.Boxes().empty());
  EXPECT_TRUE(m_files->projectReads.empty());
  EXPECT_EQ(m_page.joins + m_page.converts + m_page.transitionDialogs, 0);

  // Help still opens the page's own anchor in the help file under the software folder.
  InstallHelpPages(Software());
  ClickButton(CMovieListDlg::kIdHelp);
  EXPECT_EQ(desktop.Opened(), std::vector<std::string>{"file://" + Software() + "help/drovi.html#movie-list"});

  // After EndJob remove is usable again while edit mode stays disabled, and join and convert now
  // reach their hooks once each.
  m_page.EndJob();
  EXPECT_FALSE(m_page.IsJobRunning());
  EXPECT_EQ(m_page.Button(CMovieListDlg::kIdRemove)->State(), kSkinNormal);
  EXPECT_EQ(m_page.Button(CMovieListDlg::kIdEditMode)->State(), kSkinDisabled);
  ClickButton(CMovieListDlg::kIdJoin);
  ClickButton(CMovieListDlg::kIdConvert);
  EXPECT_EQ(m_page.joins, 1);
  EXPECT_EQ(m_page.converts, 1);
}

TEST_F(MovieListDlgTest, ClipButtonsFollowTheCurrentClip) {
  const std::vector<int> clipButtons = {1070, 1071, 1072, 1073, 1074, 1112, 1076, 1075};
  const std::vector<int> otherButtons = {1069, 1109, 1111, 1113, 1114, 1115, 1116, 1117, 1135};
  // Buttons in clipButtons need a current clip and take the given state; those in otherButtons
  // stay normal whether or not the list has clips; edit mode stays disabled throughout.
  auto expectStates = [&](int clipState, const char* when) {
    for (int id : clipButtons) EXPECT_EQ(m_page.Button(id)->State(), clipState) << when << " " << id;
    for (int id : otherButtons) EXPECT_EQ(m_page.Button(id)->State(), kSkinNormal) << when << " " << id;
    EXPECT_EQ(m_page.Button(CMovieListDlg::kIdEditMode)->State(), kSkinDisabled) << when;
  };
  expectStates(kSkinDisabled, "empty");
  // Clicks on the disabled join and file-info buttons must reach no hook.
  ClickButton(CMovieListDlg::kIdJoin);
  ClickButton(CMovieListDlg::kIdFileInfo);
  EXPECT_EQ(m_page.joins + m_page.fileInfos, 0);
  Add(0);
  expectStates(kSkinNormal, "one clip");
  ClickButton(CMovieListDlg::kIdFileInfo);
  EXPECT_EQ(m_page.fileInfos, 1);
  ClickButton(CMovieListDlg::kIdRemove);
  EXPECT_EQ(m_page.List().Count(), 0);
  EXPECT_EQ(m_page.List().CurrentClip(), nullptr);
  expectStates(kSkinDisabled, "after removing the only clip");
  // The scroll maximum equals the clip count, so it drops to 0 together with the list.
  EXPECT_EQ(m_page.ScrollBar()->maximum(), 0);
}

TEST_F(MovieListDlgTest, MoveButtonsReorderTheList) {
  // Writing A to D for the four clips, with D current: Up gives ABDC, Top DABC, Down ADBC, Bottom
  // ABCD and Up ABDC, with D current throughout. Four adds plus five moves make nine recovery
  // writes.
  AddMovies(4);  // current "d.avi", top cell "산책.avi"
  ClickButton(CMovieListDlg::kIdUp);
  ClickButton(CMovieListDlg::kIdTop);
  ClickButton(CMovieListDlg::kIdDown);
  ClickButton(CMovieListDlg::kIdBottom);
  ClickButton(CMovieListDlg::kIdUp);
  std::string order;
  for (int i = 0; i < m_page.List().Count(); ++i) order += m_page.List().Clip(i).Title() + " ";
  EXPECT_EQ(order, "바다.avi 산책.avi d.avi 가을.avi ");
  EXPECT_EQ(CurrentTitle(), "d.avi");
  EXPECT_EQ(m_page.List().FirstShown(), 0);
  EXPECT_EQ(m_page.ScrollBar()->value(), 0);
  EXPECT_EQ(m_files->recoveryWrites, 9);
}

// ---- Transitions ----------------------------------------------------------------

TEST_F(MovieListDlgTest, ThePreviewMessagesSetTheCurrentClipsTransition) {
  SendUserMessage(&m_page, kMsgTransitionClicked, 1);
  EXPECT_EQ(m_files->recoveryWrites, 0) << "no current clip";
  AddMovies(2);
  // For wParam 0 to 2 the transition id equals wParam and is set on the current clip, clip 1, with
  // one recovery write each; 0 sets it back to no transition.
  const struct {
    int wParam;
    uint32_t id;
    const char* name;
  } cases[] = {{1, 1, "어두웠다 밝아짐"}, {2, 2, "겹쳐져서 나타남"}, {0, 0, "전환효과 없음"}};
  int writes = m_files->recoveryWrites;
  for (const auto& c : cases) {
    SendUserMessage(&m_page, kMsgTransitionClicked, c.wParam);
    EXPECT_EQ(m_page.List().Clip(1).TransitionId(), c.id);
    EXPECT_EQ(m_page.List().Clip(1).TransitionName(), c.name);
    EXPECT_EQ(m_files->recoveryWrites, ++writes);
  }
  SendUserMessage(&m_page, kMsgTransitionClicked, 3);
  EXPECT_EQ(m_files->recoveryWrites, writes) << "no preview sends 3";
  // Only the current clip ever changed; clip 0 kept no transition.
  EXPECT_EQ(m_page.List().Clip(0).TransitionId(), 0u);
}

TEST_F(MovieListDlgTest, TheTransitionDialogsChoiceBecomesIdIndexPlusThree) {
  ClickButton(CMovieListDlg::kIdMoreTransitions);
  EXPECT_EQ(m_page.transitionDialogs, 0) << "no current clip";
  AddMovies(2);
  // The choice is still empty here, so the run counts as cancelled and the clip keeps transition
  // 0.
  ClickButton(CMovieListDlg::kIdMoreTransitions);  // cancelled
  EXPECT_EQ(m_page.List().Clip(1).TransitionId(), 0u);
  // Choice index 6 becomes id 6 + 3 = 9, and the name stored on the clip is the one carried by the
  // choice.
  m_page.transitionChoice = CMovieListDlg::TransitionChoice{6, "좌측에서 밀고 오기"};
  ClickButton(CMovieListDlg::kIdMoreTransitions);
  EXPECT_EQ(m_page.transitionDialogs, 2);
  EXPECT_EQ(m_page.List().Clip(1).TransitionId(), 9u);
  EXPECT_EQ(m_page.List().Clip(1).TransitionName(), "좌측에서 밀고 오기");
  // Two adds plus the one accepted choice; the cancelled run wrote nothing.
  EXPECT_EQ(m_files->recoveryWrites, 3);
}

// ---- Projects -------------------------------------------------------------------

enum class ESave { kWritten, kDialogCancelled, kWriteFails };

struct ProjectCase {
  const char* name;
  bool open;  // open a project, else a new one
  // The reply queued for the save question: IDYES, IDNO or IDCANCEL.
  int answer;
  // How the save after a yes goes: the project is written, the save dialog is cancelled, or the
  // write reports failure.
  ESave save;
  bool replaced;  // the list was emptied (and, for open, read)
};
void PrintTo(const ProjectCase& c, std::ostream* os) { *os << c.name; }

// Only No, or Yes followed by a successful save, lets the list be replaced; Cancel, a cancelled
// save dialog and a failed write all keep it.
const ProjectCase kProjectCases[] = {
    {"NewCancel", false, IDCANCEL, ESave::kWritten, false},
    {"NewNo", false, IDNO, ESave::kWritten, true},
    {"NewYesSaved", false, IDYES, ESave::kWritten, true},
    {"NewYesSaveDialogCancelled", false, IDYES, ESave::kDialogCancelled, false},
    {"NewYesWriteFails", false, IDYES, ESave::kWriteFails, false},
    {"OpenCancel", true, IDCANCEL, ESave::kWritten, false},
    {"OpenNo", true, IDNO, ESave::kWritten, true},
    {"OpenYesSaved", true, IDYES, ESave::kWritten, true},
    {"OpenYesSaveDialogCancelled", true, IDYES, ESave::kDialogCancelled, false},
    {"OpenYesWriteFails", true, IDYES, ESave::kWriteFails, false},
};

class MovieListProjectTest : public MovieListDlgTest, public ::testing::WithParamInterface<ProjectCase> {};

TEST_P(MovieListProjectTest, TheSaveQuestionGuardsTheList) {
  const ProjectCase& c = GetParam();
  AddMovies(2);
  const std::string project = s_movies->File("저장.orv");
  const std::string opened = s_movies->File("열기.orv");
  // The project that the open reads holds a single clip, which replaces the two clips added.
  m_files->projectMovies = {{MoviePath(2), "가을.avi"}};
  m_files->writeSucceeds = c.save != ESave::kWriteFails;
  m_boxes.AddAnswer(c.answer);
  // A save file is queued only when yes leads to a save dialog meant to return one; with none
  // queued, the dialog returns no file.
  if (c.answer == IDYES && c.save != ESave::kDialogCancelled) m_fileDialogs.AddAnswer(project);
  if (c.open)
    m_page.OpenProjectFile(opened, "열기.orv");
  else
    ClickButton(CMovieListDlg::kIdNewProject);

  const std::vector<MessageBoxRequest> boxes = m_boxes.Boxes();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes[0].text, kUnsavedProjectQuestion);
  EXPECT_EQ(boxes[0].title, "Orvanta 메시지");
  // Only the low four bits of the style hold the button set, so icon and other flags are masked
  // off before comparing.
  EXPECT_EQ(boxes[0].style & 0xF, MB_YESNOCANCEL);
  // A failed write adds a second box after the question.
  EXPECT_EQ(boxes.size(), c.save == ESave::kWriteFails && c.answer == IDYES ? 2u : 1u);

  if (c.answer == IDYES) {
    const std::vector<FileDialogRequest> requests = m_fileDialogs.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].save);
    EXPECT_EQ(requests[0].filter, "Orvanta 프로젝트 (*.orv)|*.orv|모든파일 (*.*)|*.*|");
    EXPECT_EQ(requests[0].fileName, "Orvanta 프로젝트");
    EXPECT_EQ(requests[0].defaultExtension, "orv");
    // The save dialog starts in the project folder below the data folder written to the user
    // store.
    EXPECT_EQ(requests[0].folder, m_home.Root() + "data/Drovi/project/");
    if (c.save != ESave::kDialogCancelled) {
      ASSERT_EQ(m_files->projectWrites.size(), 1u);
      EXPECT_EQ(m_files->projectWrites[0].path, project);
      EXPECT_EQ(m_files->projectWrites[0].name, project);
      EXPECT_FALSE(m_files->projectWrites[0].modified) << "a saved project holds the flag cleared";
      EXPECT_EQ(m_files->projectWrites[0].count, 2);
    }
  } else {
    EXPECT_TRUE(m_files->projectWrites.empty());
  }

  // A kept list stays modified, keeps the default project name and reads no file.
  if (!c.replaced) {
    EXPECT_EQ(m_page.List().Count(), 2);
    EXPECT_TRUE(m_page.IsModified());
    EXPECT_EQ(m_page.List().ProjectName(), "noname");
    EXPECT_TRUE(m_files->projectReads.empty());
    return;
  }
  EXPECT_FALSE(m_page.IsModified());
  if (c.open) {
    EXPECT_EQ(m_files->projectReads, std::vector<std::string>{opened});
    // The list stays as it is until the file has been read whole.
    EXPECT_EQ(m_files->countBeforeRead, 2);
    ASSERT_EQ(m_page.List().Count(), 1);
    EXPECT_EQ(CurrentTitle(), "가을.avi");
    // After an open the project name is the opened path; after New it goes back to noname.
    EXPECT_EQ(m_page.List().ProjectName(), opened);
  } else {
    EXPECT_EQ(m_page.List().Count(), 0);
    EXPECT_EQ(m_page.List().CurrentClip(), nullptr);
    EXPECT_EQ(m_page.List().ProjectName(), "noname");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MovieListProjectTest, ::testing::ValuesIn(kProjectCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MovieListDlgTest, AnUnmodifiedListIsReplacedWithoutAQuestion) {
  // With no modification neither New nor Open asks anything; Open still reads the file.
  ClickButton(CMovieListDlg::kIdNewProject);
  m_page.OpenProjectFile(s_movies->File("a.orv"), "a.orv");
  EXPECT_TRUE(m_boxes.Boxes().empty());
  EXPECT_EQ(m_files->projectReads.size(), 1u);
}

TEST_F(MovieListDlgTest, OpenProjectTakesAnAviAsAMovie) {
  AddMovies(1);
  m_fileDialogs.AddAnswer(MoviePath(2));
  // Choosing an .avi in the Open Project dialog adds it as a movie rather than replacing the list,
  // so no save question is asked, and the chosen file's folder becomes both the project folder and
  // the avidata folder.
  ClickButton(CMovieListDlg::kIdOpenProject);
  const std::vector<FileDialogRequest> requests = m_fileDialogs.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_FALSE(requests[0].save);
  EXPECT_EQ(requests[0].filter,
            "Project (*.*)|*.ORV;*.AVI|Orvanta 파일(*.ORV)|*.ORV|AVI (*.AVI)|*.AVI|All (*.*)|*.*|");
  EXPECT_EQ(requests[0].folder, m_home.Root() + "data/Drovi/project/");
  EXPECT_TRUE(m_boxes.Boxes().empty()) << "adding a movie asks nothing";
  EXPECT_EQ(m_page.List().Count(), 2);
  EXPECT_EQ(CurrentTitle(), "가을.avi");
  EXPECT_EQ(m_app.Folders().project, s_movies->Path());
  EXPECT_EQ(m_app.Folders().avidata, s_movies->Path());
  EXPECT_EQ(m_files->recoveryWrites, 2);

  // A .orv answer takes the project path: the list is modified, so the save question is asked, and
  // No lets the file be read.
  m_fileDialogs.AddAnswer(s_movies->File("b.orv"));
  m_boxes.AddAnswer(IDNO);
  ClickButton(CMovieListDlg::kIdOpenProject);
  EXPECT_EQ(m_files->projectReads, std::vector<std::string>{s_movies->File("b.orv")});
}

TEST_F(MovieListDlgTest, SavingANamedProjectWritesUnderItsName) {
  // With nothing modified, SaveProject reports success and writes nothing.
  EXPECT_TRUE(m_page.SaveProject()) << "nothing to save";
  EXPECT_TRUE(m_files->projectWrites.empty());
  AddMovies(1);
  m_fileDialogs.AddAnswer(s_movies->File("p.orv"));
  // An unnamed project asks for a name through the save dialog; afterwards the list carries that
  // path as its project name and the project folder follows it.
  ClickButton(CMovieListDlg::kIdSaveProject);
  ASSERT_EQ(m_files->projectWrites.size(), 1u);
  EXPECT_FALSE(m_page.IsModified());
  EXPECT_EQ(m_page.List().ProjectName(), s_movies->File("p.orv"));
  EXPECT_EQ(m_app.Folders().project, s_movies->Path());

  Add(1);
  EXPECT_TRUE(m_page.IsModified());
  EXPECT_TRUE(m_page.SaveProject());
  EXPECT_EQ(m_fileDialogs.Requests().size(), 1u) << "a named project is saved without the dialog";
  ASSERT_EQ(m_files->projectWrites.size(), 2u);
  EXPECT_EQ(m_files->projectWrites[1].path, s_movies->File("p.orv"));
  EXPECT_EQ(m_files->projectWrites[1].count, 2);

  Add(2);
  // A failed write makes SaveProject return false, keeps the modified flag and shows one box
  // naming the path.
  m_files->writeSucceeds = false;
  EXPECT_FALSE(m_page.SaveProject());
  EXPECT_TRUE(m_page.IsModified()) << "a failed save keeps the changes unsaved";
  ASSERT_EQ(m_boxes.Boxes().size(), 1u);
  EXPECT_EQ(m_boxes.Boxes()[0].text, "프로젝트 파일을 저장할 수 없습니다.\r\n" + s_movies->File("p.orv"));
}

TEST_F(MovieListDlgTest, TheRecoveryCheckRunsOnceHalfASecondAfterOpening) {
  // A page of its own, so the check is timed from its own SetListFiles call rather than from the
  // fixture's page.
  CCountingPage page;
  auto files = std::make_unique<CMovieListFilesStandIn>();
  CMovieListFilesStandIn& recovery = *files;
  recovery.recoveredMovies = {{MoviePath(0), "바다.avi"}, {MoviePath(2), "가을.avi"}};
  page.SetListFiles(std::move(files));
  EXPECT_EQ(recovery.recoveryChecks, 0);
  // Straight after SetListFiles the check has not yet run; events are then processed for up to
  // 5000 ms until it has run once.
  ASSERT_TRUE(ProcessEventsUntil([&] { return recovery.recoveryChecks == 1; }, 5000));
  // The two recovered movies fill the list, the scroll maximum follows the count, and remove
  // becomes usable.
  EXPECT_EQ(page.List().Count(), 2);
  EXPECT_EQ(page.ScrollBar()->maximum(), 2);
  EXPECT_EQ(page.Button(CMovieListDlg::kIdRemove)->State(), kSkinNormal);
}

// ---- Hover help -------------------------------------------------------------------

TEST_F(MovieListDlgTest, HoverHelpShowsTheCaptionAndDescriptionUntilTheMouseMovesOn) {
  CSkinStateButton* add = m_page.Button(CMovieListDlg::kIdAddMovie);
  // Hovering a button shows its caption in the balloon at the point 30 pixels below the button's
  // top-left corner, puts its description in the information text and gives the button the hover
  // state.
  SendMouseMove(add, QPoint(10, 10));
  EXPECT_EQ(m_page.BalloonTip()->Text().toStdString(), "영화추가");
  EXPECT_TRUE(m_page.BalloonTip()->isVisible());
  EXPECT_EQ(m_page.BalloonTip()->pos(), add->mapToGlobal(QPoint(0, 30)));
  EXPECT_EQ(m_page.InformationText(), "리스트에 새로운 영화를 추가 합니다.");
  EXPECT_EQ(add->State(), kSkinHover);

  // (300, 450) on the page is off every button: the text is cleared, the balloon hidden and the
  // button back to normal.
  SendMouseMove(&m_page, QPoint(300, 450));
  EXPECT_EQ(m_page.InformationText(), "");
  EXPECT_FALSE(m_page.BalloonTip()->isVisible());
  EXPECT_EQ(add->State(), kSkinNormal);

  // Locked buttons still explain themselves.
  SendMouseMove(m_page.Button(CMovieListDlg::kIdRemove), QPoint(5, 5));
  EXPECT_EQ(m_page.BalloonTip()->Text().toStdString(), "영화삭제");
  EXPECT_EQ(m_page.InformationText(), "선택된 영화를 제거합니다.파일은 삭제되지 않습니다.");
  // The hover help message carries a button id in wParam and gives that button's help without any
  // mouse move.
  SendUserMessage(&m_page, kMsgHoverHelp, CMovieListDlg::kIdMoreTransitions);
  EXPECT_EQ(m_page.BalloonTip()->Text().toStdString(), "다른 효과");
  EXPECT_EQ(m_page.InformationText(), "다른 특수 효과를 선택합니다.");

  // A button without help empties it and keeps its own hover look.
  CSkinStateButton* record = m_page.Button(CMovieListDlg::kIdRecordMode);
  SendMouseMove(record, QPoint(50, 10));
  EXPECT_EQ(m_page.InformationText(), "");
  EXPECT_FALSE(m_page.BalloonTip()->isVisible());
  EXPECT_EQ(record->State(), kSkinHover);
}

// ---- Scrolling ----------------------------------------------------------------------

TEST_F(MovieListDlgTest, TheScrollBarAndTheWheelMoveTheTopCellOnePlace) {
  AddMovies(6);
  QScrollBar* bar = m_page.ScrollBar();
  EXPECT_EQ(bar->objectName(), "1068");
  EXPECT_EQ(bar->geometry(), QRect(190, 95, 14, 340));
  EXPECT_EQ(bar->minimum(), 0);
  // Six clips give maximum 6, and after the last add the value is 4: the top cell is the fifth
  // clip, just above the current one.
  EXPECT_EQ(bar->maximum(), 6);
  EXPECT_EQ(bar->value(), 4);

  // A page step moves the top cell only one place, from 4 to 3.
  bar->triggerAction(QAbstractSlider::SliderPageStepSub);
  EXPECT_EQ(m_page.List().FirstShown(), 3);
  EXPECT_EQ(bar->value(), 3);
  // Three single steps from 3 would reach 6, but the top cell stops at 5.
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(m_page.List().FirstShown(), 5) << "held at count - 1";
  EXPECT_EQ(bar->value(), 5);

  // The event is sent straight to the target; a delta of 120 moves the top cell up one place and
  // -120 moves it down one, whether sent to the page or to the bar.
  auto wheel = [&](QWidget* target, int delta) {
    QWheelEvent event(QPointF(50, 150), target->mapToGlobal(QPointF(50, 150)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
  };
  wheel(&m_page, 120);
  EXPECT_EQ(m_page.List().FirstShown(), 4);
  wheel(bar, 120);
  EXPECT_EQ(m_page.List().FirstShown(), 3) << "the wheel over the bar moves one place too";
  EXPECT_EQ(bar->value(), 3);
  // Five more notches from 3 stop at 0; the notches beyond that change nothing.
  for (int i = 0; i < 5; ++i) wheel(&m_page, 120);
  EXPECT_EQ(m_page.List().FirstShown(), 0);
  wheel(&m_page, -120);
  EXPECT_EQ(m_page.List().FirstShown(), 1);
  EXPECT_EQ(bar->value(), 1);
}

// ---- Release areas, help and keys -----------------------------------------------------

TEST_F(MovieListDlgTest, TheEffectAreaSwitchesTheAnimationOption) {
  // The option starts at 1, with its check box ticked.
  EXPECT_EQ(m_page.EffectAnimation(), 1);
  const auto* check = m_page.findChild<QCheckBox*>(QStringLiteral("1028"));
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(check->text().toStdString(), "효과 에니메이션");
  EXPECT_TRUE(check->isChecked());
  // The tick from (223, 409) over (225, 413) to (229, 407) shows while the option is 0.
  auto tickShown = [&] { return qGray(m_page.grab().toImage().pixel(224, 411)) < 96; };
  EXPECT_FALSE(tickShown());
  // A click at (250, 410) inside the area sets the option to 0, unticks the box, stops the
  // previews and draws the tick.
  QTest::mouseClick(&m_page, Qt::LeftButton, {}, QPoint(250, 410));
  EXPECT_EQ(m_page.EffectAnimation(), 0);
  EXPECT_FALSE(check->isChecked());
  EXPECT_EQ(m_page.previewStops, 1);
  EXPECT_TRUE(tickShown());
  // (219, 403) is also inside the area and switches the option back to 1, starting the previews
  // again and hiding the tick.
  QTest::mouseClick(&m_page, Qt::LeftButton, {}, QPoint(219, 403));
  EXPECT_EQ(m_page.EffectAnimation(), 1);
  EXPECT_EQ(m_page.previewStarts, 1);
  EXPECT_FALSE(tickShown());
  QTest::mouseClick(&m_page, Qt::LeftButton, {}, QPoint(325, 410));
  EXPECT_EQ(m_page.EffectAnimation(), 1) << "the area's right edge is left out";
}

TEST_F(MovieListDlgTest, HelpOpensDrovisHelpPageAtTheOverviewAndAtThePage) {
  InstallHelpPages(Software());
  CDesktopRecorder desktop;
  // (385, 26) is a click area that opens the overview anchor; the help button then opens the
  // page's own anchor, in that order.
  QTest::mouseClick(&m_page, Qt::LeftButton, {}, QPoint(385, 26));
  ClickButton(CMovieListDlg::kIdHelp);
  const std::string page = "file://" + Software() + "help/drovi.html";
  EXPECT_EQ(desktop.Opened(), (std::vector<std::string>{page + "#overview", page + "#movie-list"}));
}

TEST_F(MovieListDlgTest, AMissingHelpPageIsToldInKorean) {
  CDesktopRecorder desktop;
  // No help pages are installed here, so nothing opens and one box names the missing file.
  ClickButton(CMovieListDlg::kIdHelp);
  EXPECT_TRUE(desktop.Opened().empty());
  ASSERT_EQ(m_boxes.Boxes().size(), 1u);
  EXPECT_EQ(m_boxes.Boxes()[0].text, "도움말 파일이 없습니다:\n" + Software() + "help/drovi.html");
}

TEST_F(MovieListDlgTest, EnterAndEscapeDoNothingOnThePage) {
  const CaptureDeviceFactory previous = SetCaptureDeviceFactory({nullptr, nullptr});
  CMainDlg main;
  SetCaptureDeviceFactory(previous);
  main.show();
  CMovieListDlg* page = main.MovieListPage();
  // Focus on the page so that keyClick delivers Escape and Return to it.
  page->setFocus();
  QTest::keyClick(page, Qt::Key_Escape);
  QTest::keyClick(page, Qt::Key_Return);
  EXPECT_TRUE(main.isVisible()) << "the main window did not quit";
  EXPECT_FALSE(page->isHidden());
}

TEST_F(MovieListDlgTest, TheModeAreasAndButtonsSwitchTheMainWindow) {
  const CaptureDeviceFactory previous = SetCaptureDeviceFactory({nullptr, nullptr});
  CMainDlg main;
  SetCaptureDeviceFactory(previous);
  main.show();
  CMovieListDlg* page = main.MovieListPage();
  // (150, 30) on the page is a mode area that switches to record mode; ShowEditMode is called
  // between checks so each button is clicked from the same mode.
  QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(150, 30));
  EXPECT_EQ(main.Mode(), CMainDlg::kModeRecord);
  main.ShowEditMode();
  QTest::mouseClick(page->Button(CMovieListDlg::kIdWhiteboardMode), Qt::LeftButton);
  EXPECT_EQ(main.Mode(), CMainDlg::kModeWhiteboard);
  main.ShowEditMode();
  QTest::mouseClick(page->Button(CMovieListDlg::kIdRecordMode), Qt::LeftButton);
  EXPECT_EQ(main.Mode(), CMainDlg::kModeRecord);
}

}  // namespace
