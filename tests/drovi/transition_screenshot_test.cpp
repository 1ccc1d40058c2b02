// The transition previews and the transition dialog on a real X server, for
// a person to look at, with the shipped pictures: the movie list page's three
// previews after 0, 3, 7 and 14 ticks, and the dialog's preview at the first,
// middle and last position of ids 3, 9 and 17. Each state is one picture of
// the screen in screenshots/ beside the test program, taken once the screen
// shows exactly what the preview built; screenshots/transition_previews_sheet.png
// gathers them all on one sheet.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPainter>
#include <QTest>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "drovi/app/drovi_app.h"
#include "drovi/editing/transition_names.h"
#include "drovi/editing/transition_stepper.h"
#include "drovi/pages/movie_list/movie_list_dlg.h"
#include "drovi/pages/movie_list/transition_dlg.h"
#include "drovi/pages/movie_list/transition_preview_wnd.h"
#include "tests/support/event_loop.h"
#include "tests/support/isolated_home.h"
#include "tests/support/screenshot_run.h"

namespace {

const QPoint kPageAt(20, 20);
const QPoint kDialogAt(470, 20);
constexpr int kTicks[] = {0, 3, 7, 14};
constexpr uint32_t kIds[] = {3, 9, 17};
constexpr const char* kSteps[] = {"first", "middle", "last"};
constexpr const char* kSheetName = "transition_previews_sheet.png";
const QSize kPreviewSize(kTransitionPreviewWidth, kTransitionPreviewHeight);

std::string TickShotName(int ticks) {
  char name[64];
  std::snprintf(name, sizeof name, "transition_previews_tick%02d.png", ticks);
  return name;
}

std::string DialogShotName(uint32_t id, int step) {
  char name[64];
  std::snprintf(name, sizeof name, "transition_dialog_id%02u_%s.png", id, kSteps[step]);
  return name;
}

QImage Rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB888); }

// Grabs the screen until every region shows its picture.
bool GrabShowing(const std::string& name, const std::vector<std::pair<QPoint, QImage>>& regions) {
  return ProcessEventsUntil(
      [&] {
        if (GrabScreen(name).empty()) return false;
        const QImage screen = Rgb(QImage(QString::fromStdString(ScreenshotPath(name))));
        for (const auto& [at, picture] : regions)
          if (screen.copy(QRect(at, picture.size())) != Rgb(picture)) return false;
        return true;
      },
      15000);
}

// The places of the previews on the screen and of the dialog's preview.
QPoint PreviewAt(int mode) { return kPageAt + CMovieListDlg::kPreviewPlaces[static_cast<size_t>(mode)].topLeft(); }
QPoint DialogPreviewAt() { return kDialogAt + CTransitionDlg::kPreviewAt; }

// One sheet for a person: a row per tick count with the three previews, then
// a row per id with its first, middle and last position.
QImage MakeSheet() {
  constexpr int kGap = 8;
  const int rows = static_cast<int>(std::size(kTicks) + std::size(kIds));
  QImage sheet(3 * (kPreviewSize.width() + kGap) + kGap, rows * (kPreviewSize.height() + kGap) + kGap,
               QImage::Format_RGB888);
  sheet.fill(Qt::darkGray);
  QPainter painter(&sheet);
  int row = 0;
  auto place = [&](int column, const QImage& picture) {
    const QPoint at(kGap + column * (kPreviewSize.width() + kGap), kGap + row * (kPreviewSize.height() + kGap));
    painter.drawImage(at, picture);
  };
  auto shot = [](const std::string& name) { return QImage(QString::fromStdString(ScreenshotPath(name))); };
  for (const int ticks : kTicks) {
    const QImage screen = shot(TickShotName(ticks));
    for (int mode = 0; mode < 3; ++mode) place(mode, screen.copy(QRect(PreviewAt(mode), kPreviewSize)));
    ++row;
  }
  for (const uint32_t id : kIds) {
    for (int step = 0; step < 3; ++step)
      place(step, shot(DialogShotName(id, step)).copy(QRect(DialogPreviewAt(), kPreviewSize)));
    ++row;
  }
  return sheet;
}

TEST(TransitionScreenshot, PreviewsAtSomeTicksAndDialogSweeps) {
  if (!RunningForScreenshot()) {
    if (!ScreenshotRunPossible()) GTEST_SKIP() << "needs Xvfb and ffmpeg";
    ASSERT_TRUE(RunThisTestUnderXvfb());
    const QImage sheet = MakeSheet();
    ASSERT_TRUE(sheet.save(QString::fromStdString(ScreenshotPath(kSheetName))));
    return;
  }

  // Drovi's start with the shipped pictures in its software folder.
  CIsolatedHome home;
  const std::string software = home.Root() + "software/";
  std::filesystem::create_directories(software);
  for (const char* name : {"frame.jpg", "frame2.jpg"})
    std::filesystem::copy_file(std::string(std::getenv("ORVANTA_SOURCE_DIR")) + "/resources/software/" + name,
                               software + name);
  home.WriteUserStore("[Software\\drovi]\ndata=" + home.Root() + "data\nsoftware=" + software + "\n");
  CDroviApp app;
  app.LoadFolderSettings();
  app.LoadPreviewPictures();
  const CTransitionPreviewPictures pictures(app.PreviewPicture1(), app.PreviewPicture2());
  ASSERT_FALSE(pictures.IsBlank());

  CMovieListDlg page;
  page.move(kPageAt);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  ASSERT_EQ(page.mapToGlobal(QPoint(0, 0)), kPageAt);
  for (int mode = 0; mode < 3; ++mode) page.Preview(mode)->StopAnimating();
  int ticked = 0;
  for (const int ticks : kTicks) {
    std::vector<std::pair<QPoint, QImage>> regions;
    for (int mode = 0; mode < 3; ++mode) {
      for (int tick = ticked; tick < ticks; ++tick) page.Preview(mode)->Tick();
      CTransitionFadePreview expected(mode, pictures);
      for (int tick = 0; tick < ticks; ++tick) expected.Tick();
      regions.emplace_back(PreviewAt(mode), TransitionPreviewImage(expected.Picture()));
    }
    ticked = ticks;
    EXPECT_TRUE(GrabShowing(TickShotName(ticks), regions)) << ticks << " ticks";
  }

  CTransitionDlg dialog(pictures);
  dialog.move(kDialogAt);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  ASSERT_EQ(dialog.mapToGlobal(QPoint(0, 0)), kDialogAt);
  for (const uint32_t id : kIds) {
    const int row = static_cast<int>(id - kFirstGeometricTransition);
    if (dialog.List()->currentRow() == row) dialog.List()->setCurrentRow(row + 1);
    dialog.List()->setCurrentRow(row);
    dialog.SweepTimer().stop();  // held, and stepped by hand below
    CTransitionStepper expected(id, kTransitionPreviewWidth, kTransitionPreviewHeight, pictures.B(), pictures.A());
    const int positions = expected.Positions();
    const int shownAt[] = {1, positions / 2, positions};
    for (int step = 0; step < 3; ++step) {
      while (dialog.StepsShown() < shownAt[step]) dialog.SweepTick();
      while (expected.Step() < shownAt[step]) expected.BuildNext();
      const QImage shown = TransitionPreviewImage(expected.Picture());
      EXPECT_TRUE(GrabShowing(DialogShotName(id, step), {{DialogPreviewAt(), shown}}))
          << "id " << id << ", " << kSteps[step];
    }
  }
}

}  // namespace
