// The export commands in the stage view over a real document: the save
// dialog in the AVI folder, the busy view while the job runs, the closing
// box and the movie, the block count on the time display, the document's
// own position current again at the end; a view destroyed
// mid-export stops and joins the job, which leaves a complete movie.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "drovitong/drovitong_view.h"
#include "drovitong/export/export_commands.h"
#include "drovitong/export/export_job.h"
#include "drovitong/tong_commands.h"
#include "media/avi_examiner.h"
#include "tests/drovitong/tong_stand_in_objects.h"
#include "tests/support/event_loop.h"
#include "tests/support/file_dialog_recorder.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_dir.h"

namespace {

class ExportCommandsThreads : public ::testing::Test {
 protected:
  void SetUpDocument(int quarterSeconds) {
    m_doc.SetObjectMaker([](std::int32_t kind) { return StandIn(kind); });
    m_doc.SetSettingsAsker([quarterSeconds](TongProjectSettings& settings) {
      settings.width = 40;
      settings.height = 30;
      settings.length = quarterSeconds;
      return true;
    });
    m_doc.OnNewDocument();
    ASSERT_TRUE(m_doc.OnNewDocument());
  }
  void Attach(CDroviTongView& view) {
    m_doc.SetView(&view);
    view.SetDocument(&m_doc);
    InstallExportCommands(view, m_dir.Path());
  }
  bool OwnMovie(const std::string& path) {
    auto source = CAviFileSource::Open(path);
    return source != nullptr && CAviInspector::IsOwnMovieHeader(*source);
  }

  CTempDir m_dir;
  int m_startup = 1;
  CDroviTongDoc m_doc{m_startup};
  CMessageBoxRecorder m_boxes;
};

TEST_F(ExportCommandsThreads, ExportAsksForTheNameRunsBusyAndEndsWithTheBox) {
  CDroviTongView view;
  std::vector<int> shownTimes;
  view.SetTimeDisplay([&](int quarters) { shownTimes.push_back(quarters); });
  Attach(view);
  SetUpDocument(8);
  ASSERT_NE(m_doc.Project().SeekTo(4), nullptr);  // 1 s: slot 26
  const std::string output = m_dir.File("movie.avi");
  CFileDialogRecorder files({output});
  view.OnCommand(kCmdExport);
  ASSERT_EQ(files.Requests().size(), 1u);
  EXPECT_TRUE(files.Requests()[0].save);
  EXPECT_EQ(files.Requests()[0].fileName, "*.avi");
  EXPECT_EQ(files.Requests()[0].folder, m_dir.Path());
  EXPECT_EQ(view.Busy(), EViewBusy::kExporting);
  ASSERT_TRUE(ProcessEventsUntil([&] { return view.Busy() == EViewBusy::kIdle && !m_boxes.Boxes().empty(); }, 120000));
  EXPECT_EQ(m_boxes.Boxes().back().text, CExportJob::kFinishedText);
  EXPECT_TRUE(OwnMovie(output));
  EXPECT_EQ(m_doc.Project().CurrentSlot(), 26) << "the document's own position is current again";
  // The time display counted the blocks up to all eight, then showed the
  // document's time again.
  ASSERT_GE(shownTimes.size(), 2u);
  EXPECT_TRUE(std::is_sorted(shownTimes.begin(), shownTimes.end() - 1));
  EXPECT_EQ(shownTimes[shownTimes.size() - 2], 8);
  EXPECT_EQ(shownTimes.back(), m_doc.Project().CurrentTime());
}

TEST_F(ExportCommandsThreads, AViewDestroyedMidExportStopsAndJoinsTheJob) {
  const std::string output = m_dir.File("movie.avi");
  {
    auto view = std::make_unique<CDroviTongView>();
    Attach(*view);
    SetUpDocument(4 * 600);  // ten minutes
    CFileDialogRecorder files({output});
    view->OnCommand(kCmdExport);
    ASSERT_EQ(view->Busy(), EViewBusy::kExporting);
    m_doc.SetView(nullptr);
  }  // joined here: the movie is in place and complete
  EXPECT_TRUE(OwnMovie(output));
  // The job's closing box was queued before the join.
  ASSERT_TRUE(ProcessEventsUntil([&] { return !m_boxes.Boxes().empty(); }));
  EXPECT_EQ(m_boxes.Boxes().back().text, CExportJob::kFinishedText);
}

}  // namespace
