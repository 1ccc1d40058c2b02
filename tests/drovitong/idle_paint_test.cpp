// An idle editor paints nothing: with a project open, objects placed and one
// selected, two seconds with nothing happening paint the timeline, its ruler
// and the stage at most a handful of times (paint events are counted; no
// time is measured).
#include <gtest/gtest.h>

#include <QEvent>
#include <QObject>
#include <QApplication>
#include <QComboBox>
#include <QTest>

#include "drovitong/drovitong_app.h"
#include "drovitong/main_frame.h"
#include "drovitong/panels/time_ruler.h"
#include "drovitong/panels/timeline_panel.h"
#include "drovitong/panels/timeline_panel_math.h"
#include "drovitong/stage/effect_preview_window.h"
#include "drovitong/stage/stage_widget.h"
#include "tests/drovitong/effect_panel_widget_fixture.h"
#include "tests/support/isolated_home.h"
#include "tests/support/message_box_recorder.h"
#include "widgets/skin_bitmaps.h"

namespace {

class CPaintCounter : public QObject {
 public:
  explicit CPaintCounter(std::vector<QWidget*> watched) : m_watched(std::move(watched)) {
    for (QWidget* widget : m_watched) widget->installEventFilter(this);
  }
  int Count() const { return m_count; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++m_count;
    return false;
  }

 private:
  std::vector<QWidget*> m_watched;
  int m_count = 0;
};

using IdlePaintTest = EffectPanelWidgetFixture;

TEST_F(IdlePaintTest, TwoIdleSecondsPaintTheTimelineRulerAndStageAtMostAHandfulOfTimes) {
  AddChosen(1, 1, 4, 2, "첫째");
  AddChosen(2, 20, 4, 2, "둘째");
  CTimelinePanelDlg& timeline = *m_panels.timeline;
  m_view.RedrawStage();
  ASSERT_TRUE(ProcessEventsUntil([&] { return timeline.isVisible() && timeline.height() > 100; }));
  QTest::mouseClick(&timeline, Qt::LeftButton, {}, QPoint(50, TimelineRowY(1) + 10));
  QTest::mouseClick(timeline.Ruler(), Qt::LeftButton, {}, QPoint(165 + 8 * 3, 30));
  const auto idleSeconds = [&](std::vector<QWidget*> watched) {
    // The clicks' and choices' own repaints go through first.
    ProcessEventsUntil([] { return false; }, 300);
    CPaintCounter idle(std::move(watched));
    ProcessEventsUntil([] { return false; }, 2000);
    return idle.Count();
  };
  EXPECT_LE(idleSeconds({&timeline, timeline.Ruler(), m_view.Stage()}), 4) << "with no effect chosen";
  // A chosen effect plays in its small window; the timeline and its ruler
  // stay as they are.
  Panel().StartList()->setCurrentIndex(2);
  ASSERT_TRUE(Panel().StartWindow()->IsRunning());
  EXPECT_LE(idleSeconds({&timeline, timeline.Ruler()}), 4) << "with an effect playing in its window";
}

// The whole editor as it starts on a project named on its command line:
// two idle seconds paint its window a handful of times at most.
TEST(IdleEditor, TheEditorOnAnOpenProjectPaintsAlmostNothingWhileIdle) {
  CIsolatedHome home;
  CTempDir dir;
  const std::string project = dir.File("작품.qtd");
  {
    int startup = 0;
    CDroviTongDoc doc(startup);
    TongProjectSettings settings;
    settings.length = 16;
    doc.Project().SetUp(settings);
    CMessageBoxRecorder quiet;
    ASSERT_TRUE(doc.OnSaveDocument(project));
  }
  SetSkinProgram(ESkinProgram::kDroviTong);
  CDroviTongApp app;
  ASSERT_TRUE(app.InitInstance({project}));
  CMainFrame* frame = app.MainFrame();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  ProcessEventsUntil([] { return false; }, 500);
  CPaintCounter idle({});
  qApp->installEventFilter(&idle);
  ProcessEventsUntil([] { return false; }, 2000);
  qApp->removeEventFilter(&idle);
  EXPECT_LE(idle.Count(), 4);
}

}  // namespace
