// A newcomer's steps on every page of Drovi, on a real X server: open the
// page, press each enabled button, close what it opens. A button that is
// enabled must show something: a change on the screen (of any window), a
// dialog, a box, a file dialog or a page opened on the desktop. The buttons
// made to do nothing are listed as such. A screenshot is kept per page and
// per dialog opened.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QTimer>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "drovi/pages/lecture/lecture_recorder_dlg.h"
#include "drovi/app/main_dlg.h"
#include "drovi/pages/make_movie/make_movie_dlg.h"
#include "drovi/pages/movie_list/movie_list_dlg.h"
#include "drovi/pages/movie_record/movie_record_dlg.h"
#include "drovi/pages/whiteboard/whiteboard_dlg.h"
#include "tests/drovi/newcomer_desk.h"
#include "tests/support/desktop_recorder.h"
#include "tests/support/event_loop.h"
#include "tests/support/file_dialog_recorder.h"
#include "tests/support/screen_shows.h"
#include "tests/support/screenshot_run.h"
#include "widgets/skin_button_base.h"
#include "widgets/skin_button_states.h"

namespace {

struct PageSteps {
  const char* name;
  std::function<void(CMainDlg&)> open;
  std::function<QWidget*(CMainDlg&)> page;
  std::set<int> doNothing;  // buttons made to do nothing
};

const std::vector<PageSteps>& Pages() {
  static const std::vector<PageSteps> pages = {
      {"movie_list", [](CMainDlg& m) { m.ShowEditMode(); }, [](CMainDlg& m) { return m.MovieListPage(); }, {}},
      {"make_movie",
       [](CMainDlg& m) {
         m.ShowEditMode();
         m.OnSelchangeTab(0);
       },
       [](CMainDlg& m) { return m.MakeMoviePage(); },
       {CMakeMovieDlg::kIdTest}},
      {"movie_record", [](CMainDlg& m) { m.ShowRecordMode(); }, [](CMainDlg& m) { return m.MovieRecordPage(); }, {}},
      {"lecture", [](CMainDlg& m) { m.ShowWhiteboardMode(); }, [](CMainDlg& m) { return m.LectureRecorderPage(); },
       {}},
  };
  return pages;
}

// Every visible window's picture and place.
struct ScreenState {
  std::vector<QRect> places;
  std::vector<QImage> pictures;
  bool operator==(const ScreenState&) const = default;
};

ScreenState Look() {
  ScreenState state;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible()) {
      state.places.push_back(window->frameGeometry());
      state.pictures.push_back(window->grab().toImage());
    }
  return state;
}

// Closes each modal dialog that comes up and counts it, once with a picture
// of the screen kept per title.
class CDialogCloser {
 public:
  CDialogCloser() {
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr) return;
      ++m_closed;
      const std::string title = modal->windowTitle().toStdString();
      if (m_shot.insert(title).second) GrabScreen("user_steps_dialog_" + std::to_string(m_shot.size()) + ".png");
      if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
      } else {
        modal->close();
      }
    });
    m_timer.start(150);
  }
  int Closed() const { return m_closed; }

 private:
  QTimer m_timer;
  int m_closed = 0;
  std::set<std::string> m_shot;
};

TEST(PageUserStepsScreenshot, EveryEnabledButtonShowsAChangeOrAMessage) {
  if (!RunningForScreenshot()) {
    if (!ScreenshotRunPossible()) GTEST_SKIP() << "needs Xvfb and ffmpeg";
    ASSERT_TRUE(RunThisTestUnderXvfb(1600, 1200));
    for (const PageSteps& page : Pages())
      EXPECT_FALSE(QImage(QString::fromStdString(ScreenshotPath(std::string("user_steps_") + page.name + ".png"))).isNull())
          << page.name;
    return;
  }

  CNewcomerDesk desk;
  CMainDlg& main = desk.Main();
  CDesktopRecorder desktop;
  CFileDialogRecorder fileDialogs;  // every file dialog cancelled
  CDialogCloser dialogs;
  for (const PageSteps& steps : Pages()) {
    SCOPED_TRACE(steps.name);
    steps.open(main);
    ASSERT_TRUE(WaitUntilScreenShows(main)) << "the page is on the screen";
    ASSERT_FALSE(GrabScreen(std::string("user_steps_") + steps.name + ".png").empty());
    std::vector<int> ids;
    for (QWidget* child : steps.page(main)->findChildren<QWidget*>())
      if (const auto* button = dynamic_cast<const CSkinButtonBase*>(child);
          button != nullptr && button->isVisible() && button->State() != kSkinDisabled)
        ids.push_back(button->Id());
    ASSERT_FALSE(ids.empty());
    for (int id : ids) {
      SCOPED_TRACE(id);
      steps.open(main);
      ASSERT_TRUE(WaitUntilScreenShows(main)) << "the page is on the screen";
      auto* button = dynamic_cast<CSkinButtonBase*>(steps.page(main)->findChild<QWidget*>(QString::number(id)));
      ASSERT_NE(button, nullptr);
      if (!button->isVisible() || button->State() == kSkinDisabled) continue;  // an earlier step changed the page
      QTest::mouseMove(button);
      ASSERT_TRUE(ProcessEventsUntil([&] { return button->underMouse(); })) << "the pointer reached the button";
      const ScreenState before = Look();
      const size_t boxes = desk.Boxes().Boxes().size();
      const size_t opened = desktop.Opened().size();
      const size_t fileRequests = fileDialogs.Requests().size() + fileDialogs.ColorRequests().size() +
                                  fileDialogs.FontRequests().size();
      const int closed = dialogs.Closed();
      QTest::mouseClick(button, Qt::LeftButton);
      const auto answered = [&] {
        return desk.Boxes().Boxes().size() > boxes || desktop.Opened().size() > opened ||
               fileDialogs.Requests().size() + fileDialogs.ColorRequests().size() + fileDialogs.FontRequests().size() >
                   fileRequests ||
               dialogs.Closed() > closed;
      };
      if (steps.doNothing.contains(id)) continue;  // made to do nothing
      EXPECT_TRUE(ProcessEventsUntil([&] { return answered() || !(Look() == before); }, 5000))
          << "button " << id << " showed nothing and said nothing";
    }
  }
}

}  // namespace
