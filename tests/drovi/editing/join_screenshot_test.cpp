// The join through the movie list page on a real X server, for a person to
// look at: three of the suite's own movies with the transitions 2 and 9,
// join clicked, the save dialog answered, the progress window caught in the
// middle of the join (screenshots/join_progress.png beside the test
// program), the end message, and the joined movie as ffprobe and the suite
// read it.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "drovi/editing/join_job.h"
#include "drovi/editing/source_clip.h"
#include "drovi/editing/transition_names.h"
#include "drovi/editing/transition_schedule.h"
#include "drovi/pages/movie_list/join_progress_dlg.h"
#include "drovi/pages/movie_list/movie_list_dlg.h"
#include "drovi/pages/movie_list/movie_list_jobs.h"
#include "media/avi_examiner.h"
#include "platform/user_messages.h"
#include "tests/drovi/editing/gated_compressor.h"
#include "tests/drovi/editing/join_test_movies.h"
#include "tests/media/avi_examiner_fixtures.h"
#include "tests/support/event_loop.h"
#include "tests/support/file_dialog_recorder.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/screenshot_run.h"
#include "tests/support/temp_dir.h"
#include "widgets/send_user_message.h"
#include "widgets/skin_state_button.h"

namespace {

constexpr const char* kShotName = "join_progress.png";
const QPoint kPageAt(40, 40);

// The transition dialog answers with "좌측에서 밀고 오기" (id 9).
class CPageWithDialog : public CMovieListDlg {
 protected:
  std::optional<TransitionChoice> RunTransitionDialog() override {
    return TransitionChoice{9 - static_cast<int>(kFirstGeometricTransition), TransitionDisplayName(9)};
  }
};

bool IsStrip(QRgb pixel) { return qRed(pixel) == 0xAE && qGreen(pixel) == 0xC9 && qBlue(pixel) == 0xC2; }
bool IsBar(QRgb pixel) { return qRed(pixel) < 40 && qGreen(pixel) < 40 && qBlue(pixel) > 200; }

// What a person looks for: the strip's colour under a picture, the blue bar
// part of the way along the track.
bool ShowsTheProgress(const QImage& screen, std::string* why) {
  int strip = 0;
  int bar = 0;
  for (int y = 0; y < screen.height(); ++y)
    for (int x = 0; x < screen.width(); ++x) {
      strip += IsStrip(screen.pixel(x, y));
      bar += IsBar(screen.pixel(x, y));
    }
  if (strip < 2000) {
    *why = "no progress strip on the screen";
    return false;
  }
  if (bar < 30) {
    *why = "no blue bar on the screen";
    return false;
  }
  return true;
}

}  // namespace

TEST(JoinScreenshotThreads, ThreeClipsJoinedThroughThePage) {
  if (CheckedScreenshotRun(kShotName, ShowsTheProgress)) return;

  CTempDir folder;
  CMessageBoxRecorder boxes;
  CFileDialogRecorder fileDialogs;
  CPageWithDialog page;
  page.move(kPageAt);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  const OwnMovie movies[] = {{25, 320, 240, 9}, {25, 320, 240, 9, true, 100}, {25, 320, 240, 9, true, 200}};
  const char* titles[] = {"바다.avi", "산책.avi", "가을 풍경.avi"};
  for (int i = 0; i < 3; ++i) {
    const std::string path = folder.File(titles[i]);
    ASSERT_TRUE(WriteOwnMovie(path, movies[i]));
    ASSERT_TRUE(page.AddMovieFile(path, titles[i]));
  }
  auto clickCell = [&](int cell) {
    QTest::mouseClick(&page, Qt::LeftButton, {}, CMovieListDlg::kListAt + QPoint(80, cell * 120 + 50));
    ASSERT_EQ(page.List().Current(), cell);
  };
  clickCell(0);
  SendUserMessage(&page, kMsgTransitionClicked, 2);
  clickCell(1);
  QTest::mouseClick(page.Button(CMovieListDlg::kIdMoreTransitions), Qt::LeftButton);
  ASSERT_EQ(page.List().Clip(0).TransitionId(), 2u);
  ASSERT_EQ(page.List().Clip(1).TransitionId(), 9u);

  // The job is held at the tenth frame of the second transition.
  const TransitionCounts dissolve = CountTransition(2, 320, 240, 40000, 1);
  const TransitionCounts push = CountTransition(9, 320, 240, 40000, 1);
  auto hold = std::make_shared<CompressorGate>();
  AviCodecSet codecs = InstalledAviCodecs();
  codecs.makeVideoCompressor = [hold, frames = dissolve.Frames() + 10] {
    return std::unique_ptr<IAviVideoCompressor>(new CGatedCompressor(hold, frames));
  };
  page.Jobs().SetCodecs(codecs);
  const std::string output = folder.File("묶은 영화.avi");
  fileDialogs.AddAnswer(output);
  QTest::mouseClick(page.Button(CMovieListDlg::kIdJoin), Qt::LeftButton);
  ASSERT_TRUE(page.IsJobRunning());
  CJoinProgressDlg* progress = page.Jobs().ProgressDialog();
  ASSERT_TRUE(ProcessEventsUntil(
      [&] {
        return hold->Reached() && !progress->Shown().frame.isNull() &&
               progress->Shown().message == CJoinJob::kTransitionMessage;
      },
      60000));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(progress));
  std::string why;
  const bool shown = ProcessEventsUntil(
      [&] {
        if (GrabScreen(kShotName).empty()) return false;
        return ShowsTheProgress(QImage(QString::fromStdString(ScreenshotPath(kShotName))), &why);
      },
      15000);
  EXPECT_TRUE(shown) << why;
  hold->Open();
  ASSERT_TRUE(ProcessEventsUntil([&] { return !page.IsJobRunning(); }, 120000));
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "묶어 내기가 끝났습니다.");
  EXPECT_EQ(boxes.Boxes()[0].title, "묶어내기");

  // XviD and 48000 Hz stereo AC-3 with the clips' frames and blocks and the
  // transitions'.
  int frames = dissolve.Frames() + push.Frames();
  int blocks = dissolve.silentBlocks + push.silentBlocks;
  for (int i = 0; i < 3; ++i) {
    frames += page.List().Clip(i).ReadStatistics().frames;
    blocks += page.List().Clip(i).ReadStatistics().soundBlocks;
  }
  EXPECT_EQ(ProbedStreamEntry(output, "v", "codec_tag_string"), "XVID");
  EXPECT_EQ(ProbedStreamEntry(output, "a", "codec_name,sample_rate,channels"), "ac3,48000,2");
  EXPECT_EQ(ProbeStream(output, "v", "nb_read_packets"), frames);
  EXPECT_EQ(ProbeStream(output, "a", "nb_frames"), blocks);
  CAviInspector inspector;
  EXPECT_TRUE(inspector.OpenOwnMovie(output));
  EXPECT_TRUE(page.AddMovieFile(output, "묶은 영화.avi"));
  EXPECT_EQ(page.List().Count(), 4);
}
