// What a newcomer sees, on a real X server of 1600 × 1200: the help opened
// from the lecture page with F1 (the desktop's opener replaced: it records the
// address and shows the page it names in a browser window of the test), the
// recording window beside the main window after 강의제작하기 → 종료 →
// 영화설정, and the window after each page switch with the tab bar in step.
// The screens are kept as PNGs in the build folder.
#include <gtest/gtest.h>

#include <QImage>
#include <QTabBar>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drovi/app/capture_devices.h"
#include "drovi/app/drovi_app.h"
#include "drovi/pages/lecture/lecture_page_texts.h"
#include "drovi/pages/lecture/lecture_recorder_dlg.h"
#include "drovi/app/main_dlg.h"
#include "drovi/pages/make_movie/make_movie_dlg.h"
#include "drovi/pages/movie_list/movie_list_dlg.h"
#include "drovi/pages/movie_record/movie_record_dlg.h"
#include "drovi/pages/movie_record/record_dlg.h"
#include "drovi/recording/movie_record_texts.h"
#include "drovi/pages/whiteboard/whiteboard_dlg.h"
#include "platform/desktop.h"
#include "tests/drovi/newcomer_desk.h"
#include "tests/support/desktop_recorder.h"
#include "tests/support/event_loop.h"
#include "tests/support/file_dialog_recorder.h"
#include "tests/support/isolated_home.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/screen_shows.h"
#include "tests/support/screenshot_run.h"
#include "tests/support/temp_dir.h"
#include "widgets/skin_state_button.h"

namespace {

using namespace std::chrono_literals;

// The screen size is used three times: as the Xvfb geometry the test re-runs itself under, as the
// exact size every saved PNG must have, and as the rectangle both windows must fit inside in the
// recording-window test.
constexpr int kScreenWidth = 1600;
constexpr int kScreenHeight = 1200;

// This is the outer pass of a two-pass test. It re-runs the same test under Xvfb, then loads each
// shot it should have left in the build folder. A missing or unreadable PNG loads as a null
// QImage, whose size is not 1600 × 1200, so it fails the size check instead of passing.
void RunUnderXvfbAndExpectShots(const std::vector<std::string>& shots) {
  // The skip marks the calling test as skipped. Each caller returns straight after this helper, so
  // its inner-pass body never runs here.
  if (!ScreenshotRunPossible()) GTEST_SKIP() << "needs Xvfb and ffmpeg";
  ASSERT_TRUE(RunThisTestUnderXvfb(kScreenWidth, kScreenHeight));
  for (const std::string& shot : shots) {
    const QImage screen(QString::fromStdString(ScreenshotPath(shot)));
    EXPECT_EQ(screen.size(), QSize(kScreenWidth, kScreenHeight)) << shot;
  }
}

// The body after the early return runs only in the inner pass, under Xvfb, where the screen can be
// grabbed.
TEST(NewcomerScreenshot, F1OnTheLecturePageOpensItsHelpSection) {
  constexpr const char* kShot = "newcomer_help_from_lecture_page.png";
  if (!RunningForScreenshot()) return RunUnderXvfbAndExpectShots({kShot});

  CNewcomerDesk desk;
  // The desktop's opener: records the address and shows the page at it.
  std::vector<std::string> opened;
  QTextBrowser browser;
  // The handler captures opened and browser by reference. It is put back before any assertion, so
  // an early return can never leave it pointing at dead locals.
  const DesktopOpenHandler previous = SetDesktopOpenHandler([&](const std::string& address) {
    opened.push_back(address);
    browser.setWindowTitle(QString::fromStdString(address));
    browser.setSource(QUrl(QString::fromStdString(address)));
    browser.setGeometry(20, 640, 1560, 540);  // below the board and the page
    browser.show();
    return true;
  });
  // The whiteboard-mode button on the movie list is how the lecture page is reached, the same as
  // step 6 of the page-switch test.
  QTest::mouseClick(desk.Main().MovieListPage()->Button(CMovieListDlg::kIdWhiteboardMode), Qt::LeftButton);
  CLectureRecorderDlg& page = *desk.Main().LectureRecorderPage();
  ASSERT_FALSE(page.isHidden());
  QTest::keyClick(&page, Qt::Key_F1);
  SetDesktopOpenHandler(previous);
  ASSERT_EQ(opened, std::vector<std::string>{"file://" + desk.Software() + "help/drovi.html#lecture"});
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
  // The page the browser loaded must contain the lecture button's own label, so the right help
  // file was shown and not just any file.
  EXPECT_TRUE(browser.toPlainText().contains(QString::fromUtf8("강의제작하기")));
  // Both windows must actually be drawn before the grab, or the PNG could catch them half-painted.
  ASSERT_TRUE(WaitUntilScreenShows(browser)) << "the help page is on the screen";
  ASSERT_TRUE(WaitUntilScreenShows(desk.Main())) << "the lecture page is on the screen";
  EXPECT_TRUE(desk.Boxes().Boxes().empty());
  ASSERT_FALSE(GrabScreen(kShot).empty());
}

TEST(NewcomerScreenshot, TheRecordingWindowOpensBesideTheMainWindow) {
  constexpr const char* kShot = "newcomer_recording_window_beside.png";
  if (!RunningForScreenshot()) return RunUnderXvfbAndExpectShots({kShot});

  CTempDir movies;
  MediaFixtureOptions options;
  options.width = 640;
  options.height = 480;
  // The movie is made before the desk exists, and an empty path means the fixture could not be
  // made.
  const std::string movie = MakeMediaFixture(movies.Path(), MediaFixture::AviXvidAc3, options);
  ASSERT_FALSE(movie.empty());
  CNewcomerDesk desk;
  CMainDlg& main = desk.Main();
  // 강의제작하기 → 종료 → 영화설정.
  QTest::mouseClick(main.MovieListPage()->Button(CMovieListDlg::kIdWhiteboardMode), Qt::LeftButton);
  ASSERT_EQ(main.Mode(), CMainDlg::kModeWhiteboard);
  // The leave command is sent straight to the page rather than clicked, and it must switch the
  // main window to record mode.
  main.LectureRecorderPage()->OnCommand(kLectureIdLeave);
  ASSERT_EQ(main.Mode(), CMainDlg::kModeRecord);
  // The file-dialog recorder is primed with the fixture's path, so clicking the movie-file control
  // proceeds without a real dialog.
  CFileDialogRecorder dialogs({movie});
  QTest::mouseClick(main.MovieRecordPage()->Control(kIdMovieFile), Qt::LeftButton);
  // The recording window is fetched only after the click, which is what brings it up.
  CRecordDlg& record = *main.RecordWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&record));
  ASSERT_TRUE(WaitUntilScreenShows(record)) << "the recording window is on the screen";
  ASSERT_TRUE(WaitUntilScreenShows(main)) << "the main window is on the screen";
  // frameGeometry includes the window frame, so the overlap and on-screen checks cover the title
  // bars too.
  const QRect screen(0, 0, kScreenWidth, kScreenHeight);
  EXPECT_FALSE(record.frameGeometry().intersects(main.frameGeometry()))
      << "the recording window covers the main window";
  EXPECT_TRUE(screen.contains(record.frameGeometry()));
  EXPECT_TRUE(screen.contains(main.frameGeometry()));
  EXPECT_TRUE(desk.Boxes().Boxes().empty());
  ASSERT_FALSE(GrabScreen(kShot).empty());
}

TEST(NewcomerScreenshot, EveryPageSwitchKeepsTheTabBarInStep) {
  // Each step holds the shot to save, the action to take, the one page that must then be visible,
  // and the tab index the bar must show.
  struct Step {
    const char* shot;
    std::function<void(CMainDlg&)> go;
    std::function<QWidget*(CMainDlg&)> page;
    int tab;
  };
  // The steps are cumulative, each starting where the previous one left off. Tab 1 goes with the
  // movie list; tab 0 goes with the make, record and lecture pages.
  const std::vector<Step> steps = {
      {"newcomer_page_1_movie_list.png", [](CMainDlg&) {}, [](CMainDlg& m) { return m.MovieListPage(); }, 1},
      {"newcomer_page_2_movie_record.png",
       [](CMainDlg& m) { QTest::mouseClick(m.MovieListPage()->Button(CMovieListDlg::kIdRecordMode), Qt::LeftButton); },
       [](CMainDlg& m) { return m.MovieRecordPage(); }, 0},
      {"newcomer_page_3_tab_edit.png",
       [](CMainDlg& m) { QTest::mouseClick(m.TabBar(), Qt::LeftButton, {}, m.TabBar()->tabRect(1).center()); },
       [](CMainDlg& m) { return m.MovieListPage(); }, 1},
      {"newcomer_page_4_tab_make.png",
       [](CMainDlg& m) { QTest::mouseClick(m.TabBar(), Qt::LeftButton, {}, m.TabBar()->tabRect(0).center()); },
       [](CMainDlg& m) { return m.MakeMoviePage(); }, 0},
      {"newcomer_page_5_make_to_edit.png",
       [](CMainDlg& m) { m.MakeMoviePage()->OnCommand(CMakeMovieDlg::kIdEditTab); },
       [](CMainDlg& m) { return m.MovieListPage(); }, 1},
      {"newcomer_page_6_lecture.png",
       [](CMainDlg& m) {
         QTest::mouseClick(m.MovieListPage()->Button(CMovieListDlg::kIdWhiteboardMode), Qt::LeftButton);
       },
       [](CMainDlg& m) { return m.LectureRecorderPage(); }, 0},
      {"newcomer_page_7_lecture_leave.png", [](CMainDlg& m) { m.LectureRecorderPage()->OnCommand(kLectureIdLeave); },
       [](CMainDlg& m) { return m.MovieRecordPage(); }, 0},
      {"newcomer_page_8_record_to_edit.png", [](CMainDlg& m) { m.MovieRecordPage()->OnCommand(kIdEditTab); },
       [](CMainDlg& m) { return m.MovieListPage(); }, 1},
  };
  // The outer pass needs all eight shot names to check the files the inner pass wrote.
  if (!RunningForScreenshot()) {
    std::vector<std::string> shots;
    for (const Step& step : steps) shots.push_back(step.shot);
    return RunUnderXvfbAndExpectShots(shots);
  }

  CNewcomerDesk desk;
  CMainDlg& main = desk.Main();
  // These are the four pages whose visibility is checked after every step; exactly one of them may
  // be visible.
  const QWidget* pages[] = {main.MovieListPage(), main.MakeMoviePage(), main.MovieRecordPage(),
                            main.LectureRecorderPage()};
  // The movie list's place is taken before any step runs, and every page shown later must sit on
  // that same rectangle.
  const QRect place = main.MovieListPage()->geometry();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.shot);
    // Order matters here: the leave command in step 7 relies on step 6 having opened the lecture
    // page.
    step.go(main);
    ASSERT_TRUE(WaitUntilScreenShows(main)) << "the page is on the screen";
    EXPECT_EQ(main.TabBar()->currentIndex(), step.tab);
    for (const QWidget* page : pages) EXPECT_EQ(page->isVisible(), page == step.page(main));
    EXPECT_EQ(step.page(main)->geometry(), place) << "the page moved in the window";
    ASSERT_FALSE(GrabScreen(step.shot).empty());
  }
}

}  // namespace
