// A clip read by a job thread while the UI thread draws its cell and changes
// its transition and section; a second job is turned away while one reads.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <chrono>
#include <future>
#include <thread>

#include "drovi/editing/source_clip.h"
#include "tests/media/avi_examiner_fixtures.h"
#include "tests/support/wait_for.h"

TEST(SourceClipThreads, OneJobReadsWhileTheUiThreadDraws) {
  CTempDir folder;
  const std::string path = folder.File("clip.avi");
  ASSERT_FALSE(WriteRealMovie(path, 8).empty());
  CSourceClip clip;
  ASSERT_EQ(clip.OpenOwnMovie(path, "clip"), 1);

  std::promise<void> finish;
  std::shared_future<void> mayFinish = finish.get_future().share();
  std::atomic<bool> reading{false};
  std::atomic<int> chunks{0};
  std::atomic<bool> done{false};
  std::thread job([&] {
    if (clip.PrepareRead() && clip.BeginRead()) {
      reading = true;
      // Hold the read open until the UI thread has tried its own.
      mayFinish.wait_for(std::chrono::seconds(20));
      while (clip.ReadNextChunk() != 0) ++chunks;
      clip.EndRead();
    }
    done = true;
  });

  ASSERT_TRUE(WaitFor([&] { return reading.load() || done.load(); }, std::chrono::seconds(20), "the job reading"));
  EXPECT_TRUE(reading.load());
  EXPECT_FALSE(clip.BeginRead()) << "a second job read the clip at the same time";
  EXPECT_FALSE(clip.PrepareRead());
  finish.set_value();
  QImage list(200, 140, QImage::Format_RGB32);
  for (uint32_t id = 0; !done; id = (id + 1) % 19) {
    clip.SetTransition(id, "전환");
    clip.SetSection(id, id * 2);
    QPainter painter(&list);
    clip.DrawCell(painter, 0, 0);
  }
  job.join();
  EXPECT_EQ(chunks.load(), clip.ReadStatistics().chunksToRead);
  EXPECT_GT(chunks.load(), 0);
  // Once the job has ended the next one may read.
  EXPECT_TRUE(clip.PrepareRead());
  EXPECT_TRUE(clip.BeginRead());
  clip.EndRead();
}
