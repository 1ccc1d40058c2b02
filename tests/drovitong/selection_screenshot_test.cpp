// One selection on a real X server: three pictures added one after the
// other through the view's own add path; the timeline lights one row (the
// last object's), the stage frames that object and the effect panel lists
// that object's actions. The screen is kept as screenshots/one_selection.png.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QTest>
#include <QTreeWidget>

#include "drovitong/document/tong_project.h"
#include "drovitong/drovitong_view.h"
#include "drovitong/panels/effect_panel.h"
#include "drovitong/panels/timeline_panel.h"
#include "drovitong/panels/timeline_panel_math.h"
#include "drovitong/panels/view_panels.h"
#include "platform/fonts.h"
#include "platform/work_folders.h"
#include "tests/drovitong/small_project.h"
#include "tests/support/event_loop.h"
#include "tests/support/screenshot_run.h"
#include "tests/support/temp_dir.h"
#include "widgets/skin_bitmaps.h"

namespace {

constexpr const char* kShot = "one_selection.png";

// The selected row's frame is green down its left edge: one run of green
// pixels a row tall in the column just inside the rows' left edge.
bool ShowsOneLitRow(const QImage& screen, std::string* why) {
  int runs = 0;
  int length = 0;
  for (int y = 0; y < screen.height(); ++y) {
    const bool green = screen.pixelColor(kTimelineRowLeft, y) == QColor(0, 255, 0);
    if (green) ++length;
    if ((!green || y + 1 == screen.height()) && length > 0) {
      if (length >= kRowHeight - 2) ++runs;
      length = 0;
    }
  }
  if (runs == 1) return true;
  *why = std::to_string(runs) + " rows are lit";
  return false;
}

TEST(SelectionScreenshot, ThreeObjectsAddedLeaveOneSelectionEverywhere) {
  if (CheckedScreenshotRun(kShot, ShowsOneLitRow)) return;
  InstallKoreanFontSubstitutes();
  SetSkinProgram(ESkinProgram::kDroviTong);
  CTempDir dir;
  int startup = 1;
  CDroviTongDoc doc{startup};
  CDroviTongView view;
  WorkFolders folders;
  folders.imgdata = dir.Path();
  ASSERT_TRUE(OpenProject(doc, view, 640, 400, 40));
  const ViewPanels panels = InstallViewPanels(view, folders);
  view.setWindowFlag(Qt::FramelessWindowHint);
  view.setGeometry(0, 0, 1024, 768);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

  const struct {
    const char* name;
    QColor colour;
    int width;
  } pictures[] = {{"배경.bmp", QColor(40, 90, 160), 320}, {"제목.bmp", QColor(220, 200, 40), 200},
                  {"로고.bmp", QColor(200, 40, 40), 80}};
  for (const auto& picture : pictures) {
    QImage image(picture.width, picture.width * 3 / 4, QImage::Format_RGB888);
    image.fill(picture.colour);
    const std::string path = dir.File(picture.name);
    ASSERT_TRUE(image.save(QString::fromStdString(path), "BMP"));
    view.AddMediaFile(path, "BMP");
    ProcessEventsUntil([] { return false; }, 100);
  }
  CTongProject& project = doc.Project();
  ASSERT_EQ(project.ObjectCount(), 3);
  CTimelineObject* last = project.Objects().back().get();
  ASSERT_TRUE(ProcessEventsUntil([&] { return panels.effect->Object() == last; }));
  for (const auto& object : project.Objects())
    EXPECT_EQ(object->IsSelected(), object.get() == last) << object->Name();
  EXPECT_EQ(project.Selected(), last);
  const QTreeWidget* actions = panels.effect->ActionList();
  ASSERT_GE(actions->topLevelItemCount(), 1);
  EXPECT_EQ(actions->topLevelItem(0)->text(1).toStdString(), "로고.bmp");
  ProcessEventsUntil([] { return false; }, 300);
  EXPECT_FALSE(GrabScreen(kShot).empty());
}

}  // namespace
