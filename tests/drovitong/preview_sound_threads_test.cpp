// The preview's sound on SDL's dummy driver: the output opens at the first
// start, keeps at most four blocks queued, mixes with saturation, and never
// calls a source after it left; objects started and stopped from two
// threads, and an object destroyed while it sounds.
#include "drovitong/timeline/preview_sound_output.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "drovitong/timeline/audio_object.h"
#include "media/pcm_block.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_for.h"

namespace {

// A source of endless constant blocks that counts the calls it gets.
class CCountingSource : public IPreviewSoundSource {
 public:
  // blocks defaults to 1 << 30, so a source built without it runs far longer than any test waits;
  // a given count such as 3 makes it end.
  explicit CCountingSource(std::int16_t value, int blocks = 1 << 30) : m_value(value), m_left(blocks) {}
  // Every call is counted, including the one that returns false. With blocks = 3, calls 1 to 3
  // fill the block and return true. Call 4 leaves the block untouched, returns false and still
  // leaves calls at 4.
  bool FeedWaveBlock(std::int16_t* block) override {
    ++calls;
    if (m_left-- <= 0) return false;
    std::fill(block, block + kPcmBlockSamples, m_value);
    return true;
  }
  // Atomic because the output calls FeedWaveBlock from its sound thread while the test thread
  // reads the count in WaitFor.
  std::atomic<int> calls{0};

 private:
  std::int16_t m_value;
  // A plain int is enough here because only FeedWaveBlock touches it.
  int m_left;
};

// Writes blocks * kPcmBlockBytes bytes, each 0x10. The count is cast to size_t before multiplying,
// so the byte count is computed in size_t.
std::string WriteQvo(const CTempDir& dir, const std::string& name, int blocks) {
  const std::string path = dir.File(name);
  WriteFileBytes(path, std::string(static_cast<std::size_t>(blocks) * kPcmBlockBytes, '\x10'));
  return path;
}

TEST(PreviewSoundThreads, OpensAtTheFirstStartAndKeepsAtMostFourBlocksQueued) {
  CTempDir dir;
  CPreviewSoundOutput output;
  CAudioObject object;
  ASSERT_TRUE(object.Open(WriteQvo(dir, "a.qvo", 40)));
  EXPECT_FALSE(output.IsOpen()) << "loading opens no device";
  object.PrepareSound();
  object.StartSound(output);
  ASSERT_TRUE(output.IsOpen()) << output.LastError();
  EXPECT_TRUE(object.IsSoundStarted());
  object.StartSound(output);  // once per preview
  EXPECT_EQ(output.SourceCount(), 1u);

  // Holds the largest QueuedBytes seen at each poll. A peak that lies between two polls is not
  // caught.
  std::uint32_t most = 0;
  ASSERT_TRUE(WaitFor(
      [&] {
        most = std::max(most, output.QueuedBytes());
        // Seven blocks is more than the four-block cap, so the queue must have drained and been
        // refilled before this returns true.
        return output.BlocksQueued() >= 7;
      },
      std::chrono::seconds(20), "seven blocks played"));
  EXPECT_LE(most, 4u * kPcmBlockBytes);
  // The object handed over at least the seven blocks that were played.
  EXPECT_GE(object.NextBlockIndex(), 7);

  object.StopSound();
  EXPECT_EQ(output.SourceCount(), 0u);
  EXPECT_EQ(output.QueuedBytes(), 0u) << "a stopped preview falls silent";
  object.StartSound(output);
  EXPECT_EQ(output.SourceCount(), 0u) << "stopped until the next preview";
}

TEST(PreviewSoundThreads, ASourceIsNeverCalledAfterItLeft) {
  CPreviewSoundOutput output;
  CCountingSource leaving(100);
  CCountingSource staying(200);
  ASSERT_TRUE(output.AddSource(&leaving));
  ASSERT_TRUE(output.AddSource(&staying));
  // Waiting for two calls makes sure the leaving source is really being mixed before it is
  // removed.
  ASSERT_TRUE(WaitFor([&] { return leaving.calls >= 2; }, std::chrono::seconds(20), "two calls"));
  output.RemoveSource(&leaving);
  // The count is taken right after RemoveSource returns. Any later call to the leaving source
  // would raise it and fail the check below.
  const int calls = leaving.calls.load();
  const std::uint64_t queued = output.BlocksQueued();
  // Three more blocks give the output enough turns to call the removed source again if the removal
  // had not held.
  ASSERT_TRUE(WaitFor([&] { return output.BlocksQueued() >= queued + 3; }, std::chrono::seconds(20),
                      "three more blocks of the other source"));
  EXPECT_EQ(leaving.calls.load(), calls);
  EXPECT_TRUE(output.HasSource(&staying));
  output.RemoveSource(&staying);
}

TEST(PreviewSoundThreads, ASourceThatEndsLeavesByItself) {
  CPreviewSoundOutput output;
  CCountingSource shortOne(5, 3);
  ASSERT_TRUE(output.AddSource(&shortOne));
  ASSERT_TRUE(WaitFor([&] { return !output.HasSource(&shortOne); }, std::chrono::seconds(20), "the end"));
  // Exactly 3: the fourth call returned false and added no block before the source was dropped.
  EXPECT_EQ(output.BlocksQueued(), 3u);
}

TEST(PreviewSoundThreads, ObjectsStartedAndStoppedFromTwoThreads) {
  CTempDir dir;
  CPreviewSoundOutput output;
  std::vector<std::unique_ptr<CAudioObject>> objects;
  for (int i = 0; i < 3; ++i) {
    objects.push_back(std::make_unique<CAudioObject>());
    ASSERT_TRUE(objects.back()->Open(WriteQvo(dir, "o" + std::to_string(i) + ".qvo", 8)));
  }
  std::atomic<bool> done{false};
  std::thread starter([&] {
    for (int round = 0; round < 200; ++round) {
      for (auto& object : objects) {
        object->PrepareSound();
        // round % 8 keeps the seek inside the 8-block files; for example, round 13 seeks to block
        // 5.
        object->SeekSound(round % 8);
        object->StartSound(output);
      }
    }
    done = true;
  });
  std::thread stopper([&] {
    // Stops run over and over, racing the starts, until the starter has finished all 200 rounds.
    while (!done.load()) {
      for (auto& object : objects) object->StopSound();
      std::this_thread::yield();
    }
  });
  starter.join();
  stopper.join();
  // The stopper may have exited before the starter's last starts, so every object is stopped once
  // more here.
  for (auto& object : objects) object->StopSound();
  EXPECT_EQ(output.SourceCount(), 0u);
  // The objects go while the output still runs.
  objects.clear();
}

TEST(PreviewSoundThreads, AnObjectDestroyedWhileItSoundsLeavesTheOutput) {
  CTempDir dir;
  CPreviewSoundOutput output;
  auto object = std::make_unique<CAudioObject>();
  // At 400 blocks the object is still sounding when it is destroyed below.
  ASSERT_TRUE(object->Open(WriteQvo(dir, "long.qvo", 400)));
  object->StartSound(output);
  ASSERT_TRUE(WaitFor([&] { return output.BlocksQueued() >= 2; }, std::chrono::seconds(20), "sounding"));
  // The object is destroyed without StopSound, so its destructor alone must take it out of the
  // output.
  object.reset();
  EXPECT_EQ(output.SourceCount(), 0u);
  const std::uint64_t queued = output.BlocksQueued();
  CCountingSource other(1);
  ASSERT_TRUE(output.AddSource(&other));
  // A new source still being mixed shows the output kept running after the object went away.
  ASSERT_TRUE(WaitFor([&] { return output.BlocksQueued() >= queued + 2; }, std::chrono::seconds(20), "other"));
  output.RemoveSource(&other);
}

}  // namespace
