// A row click on the timeline selects its object for the transport too: the
// next Play previews the clicked object over the stage.
#include <QTest>

#include "drovitong/panels/preview_window.h"
#include "drovitong/panels/timeline_panel.h"
#include "drovitong/panels/timeline_panel_math.h"
#include "drovitong/panels/transport_panel.h"
#include "drovitong/timeline/block_object.h"
#include "drovitong/timeline/frame_form.h"
#include "tests/drovitong/effect_panel_widget_fixture.h"
#include "tests/support/event_loop.h"

namespace {

// The transport buttons' ids; Press looks a button up by its id written as its object name.
constexpr int kPlay = 1032;
constexpr int kStop = 1034;

class TimelineSelectionThreads : public EffectPanelWidgetFixture {
 protected:
  // A grey block of frames pictures of 8 × 6, added at the document's rate.
  CTimelineObject* AddBlock(int frames) {
    // Any failure to create the block or to write a frame returns nullptr, which the test's ASSERT
    // stops on. Each frame is a uniform 8 × 6 picture of byte 90.
    auto block = std::make_unique<CBlockObject>();
    if (!block->CreateBlock(m_pictures.Path(), frames, 8, 6)) return nullptr;
    const std::vector<std::uint8_t> grey(FrameFormBytes(8, 6), 90);
    for (int n = 0; n < frames; ++n)
      if (!block->WriteFrame(n, grey)) return nullptr;
    return Project().AddBlock(std::move(block), frames, Project().Fps());
  }
  void Press(int id) {
    auto* button = m_panels.transport->findChild<QWidget*>(QString::number(id));
    ASSERT_NE(button, nullptr) << id;
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(15, 15));
  }
  void ClickRow(int row) {
    QTest::mouseClick(m_panels.timeline, Qt::LeftButton, {}, QPoint(50, TimelineRowY(row) + 10));
  }
};

TEST_F(TimelineSelectionThreads, ARowClickBecomesTheTransportsPreviewItem) {
  ASSERT_NE(AddBlock(3), nullptr);
  ASSERT_NE(AddBlock(7), nullptr);
  m_view.RedrawStage();
  ASSERT_TRUE(ProcessEventsUntil([&] { return m_panels.timeline->isVisible() && m_panels.timeline->height() > 100; }));
  CPreviewWindow& preview = *m_panels.preview;
  // The third pass returns to row 0, showing that a click after Stop selects again. Each pass
  // expects a preview whose length is the clicked block's frame count.
  for (const auto& [row, length] : {std::pair{0, 3}, std::pair{1, 7}, std::pair{0, 3}}) {
    SCOPED_TRACE(row);
    ClickRow(row);
    EXPECT_EQ(Project().Selected(), Project().Objects()[static_cast<std::size_t>(row)].get());
    Press(kPlay);
    EXPECT_EQ(preview.Kind(), EPreviewKind::kSequence);
    EXPECT_EQ(preview.Length(), length);
    EXPECT_EQ(m_view.Busy(), EViewBusy::kPreviewing);
    // The other row is 1 − row, so each pass tries the row not chosen.
    ClickRow(1 - row);  // refused while the preview runs
    EXPECT_EQ(Project().Selected(), Project().Objects()[static_cast<std::size_t>(row)].get());
    Press(kStop);
    EXPECT_EQ(m_view.Busy(), EViewBusy::kIdle);
  }
}

}  // namespace
