// The timeline panel's must-show on a real X server: a view with three
// objects, the second selected, and the current time at 2.5 s.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QTest>

#include "drovitong/document/tong_project.h"
#include "drovitong/drovitong_view.h"
#include "drovitong/panels/time_ruler.h"
#include "drovitong/panels/timeline_panel.h"
#include "drovitong/panels/view_panels.h"
#include "platform/fonts.h"
#include "platform/work_folders.h"
#include "tests/drovitong/small_project.h"
#include "tests/drovitong/stage_painted_object.h"
#include "tests/drovitong/tong_stand_in_objects.h"
#include "tests/support/event_loop.h"
#include "tests/support/screenshot_run.h"
#include "widgets/skin_bitmaps.h"

namespace {

constexpr int kPosition = 10;  // quarter seconds

// The view fills the screen; its timeline sits under the 400-pixel stage
// area and the tool panel, so y 740 is inside it, above its time bar.
bool ShowsTheLineOverTheTimeline(const QImage& screen, std::string* why) {
  const QColor line = screen.pixelColor(165 + 8 * kPosition, 740);
  const QColor ground = screen.pixelColor(400, 740);
  if (line != QColor(255, 0, 0)) *why = "no red line at 2.5 s: " + line.name().toStdString();
  else if (ground != QColor(0x2E, 0x4B, 0x4B)) *why = "no timeline ground: " + ground.name().toStdString();
  else return true;
  return false;
}

TEST(TimelinePanelScreenshot, RowsSelectionAndTheCurrentTime) {
  if (CheckedScreenshotRun("timeline_panel.png", ShowsTheLineOverTheTimeline)) return;
  InstallKoreanFontSubstitutes();
  SetSkinProgram(ESkinProgram::kDroviTong);
  int startup = 1;
  CDroviTongDoc doc{startup};
  CDroviTongView view;
  WorkFolders folders;
  doc.SetObjectMaker([](std::int32_t kind) { return StandIn(kind); });
  ASSERT_TRUE(OpenProject(doc, view, 640, 400, 120));
  const ViewPanels panels = InstallViewPanels(view, folders);
  CTongProject& project = doc.Project();
  project.AddPicture(CodedPicture(1, 200, 150))->SetName("배경 그림");
  project.AddMovie(StandIn(kTimelineMovie, "강의 영상", 100, 25), 4);
  project.SetCurrentSlot(51);
  project.AddPicture(CodedPicture(2, 120, 90))->SetName("제목");
  view.setWindowFlag(Qt::FramelessWindowHint);
  view.setGeometry(0, 0, 1024, 768);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  view.RedrawStage();
  ASSERT_TRUE(ProcessEventsUntil([&] { return panels.timeline->isVisible() && panels.timeline->height() > 100; }));
  const QPoint origin = panels.timeline->mapTo(&view, QPoint(0, 0));
  QTest::mouseClick(panels.timeline, Qt::LeftButton, {}, QPoint(50, 51 + 25 + 10));
  QTest::mouseClick(panels.timeline->Ruler(), Qt::LeftButton, {}, QPoint(165 + 8 * kPosition, 30));
  ASSERT_EQ(panels.timeline->Position(), kPosition);
  ASSERT_GT(740, origin.y() + 51 + 3 * 25);
  ProcessEventsUntil([] { return false; }, 300);
  EXPECT_FALSE(GrabScreen("timeline_panel.png").empty());
}

}  // namespace
