// While the view is busy, the timeline's ruler shows the time the worker
// published through the view's time display: the preview's slots as it
// plays, an export's blocks, kept through the panel's repaints; once the
// view is idle again the ruler shows the current position.
#include <QTest>

#include "drovitong/panels/time_ruler.h"
#include "drovitong/panels/timeline_panel.h"
#include "drovitong/view/view_preview.h"
#include "tests/drovitong/effect_panel_widget_fixture.h"
#include "tests/support/event_loop.h"

namespace {

TEST(TimelineBusyTime, ASlotsTimeIsTheTimeWhoseSeekLandsOnIt) {
  struct Case {
    std::int32_t slot;
    int fps;
    int quarters;
  };
  const Case cases[] = {{1, 25, 0}, {26, 25, 4}, {27, 25, 4}, {2, 30, 0}, {9, 30, 1}, {31, 30, 4},
                        {0, 25, 0}, {-3, 25, 0}, {10, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(SlotQuarters(c.slot, c.fps), c.quarters) << "slot " << c.slot << " at " << c.fps;
}

class TimelineBusyTimeThreads : public EffectPanelWidgetFixture {
 protected:
  CTimelinePanelDlg& Timeline() { return *m_panels.timeline; }
  int RulerTime() { return Timeline().Ruler()->Current(); }
};

TEST_F(TimelineBusyTimeThreads, ThePreviewsTimeReachesTheRulerAndTheCurrentTimeComesBack) {
  AddChosen(1, 1);
  Timeline().SetPosition(2);  // half a second: slot 13
  ASSERT_EQ(Project().CurrentSlot(), 13);
  m_view.OnCommand(kCmdPreview);
  ASSERT_EQ(m_view.Busy(), EViewBusy::kPreviewing);
  ASSERT_TRUE(ProcessEventsUntil([&] { return RulerTime() >= 4; })) << "the ruler stayed at " << RulerTime();
  Timeline().repaint();  // the panel's own repaint keeps the published time
  EXPECT_GE(RulerTime(), 4);
  EXPECT_EQ(Timeline().Position(), 2);
  m_view.OnCommand(kCmdStopPreview);
  EXPECT_EQ(m_view.Busy(), EViewBusy::kIdle);
  EXPECT_EQ(RulerTime(), 2);
}

TEST_F(TimelineBusyTimeThreads, AnExportsPublishedTimeStaysUntilTheViewIsIdle) {
  AddChosen(1, 1);
  m_view.SetBusy(EViewBusy::kExporting);
  m_view.ShowTime(9);
  EXPECT_EQ(RulerTime(), 9);
  Timeline().repaint();
  EXPECT_EQ(RulerTime(), 9);
  EXPECT_EQ(Timeline().Position(), 0);
  m_view.SetBusy(EViewBusy::kIdle);
  EXPECT_TRUE(ProcessEventsUntil([&] { return RulerTime() == 0; }));
  m_view.ShowTime(7);  // the document's time when idle: the position holds
  Timeline().repaint();
  EXPECT_EQ(RulerTime(), 0);
}

}  // namespace
