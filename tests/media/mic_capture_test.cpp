/*
 * Checks that CMicCapture cuts the raw capture bytes handed to OnWaveIn into whole blocks stamped
 * 250 ms apart. Each block goes to the lecture engine or the composer, as the routing flags
 * choose, and every block cut is counted even when no consumer takes it. Most tests feed bytes
 * directly through Feed; one lets a real capture device run between Open and Close. The threaded
 * tests check that Detach waits for a delivery already in progress, does not block when called
 * from inside the consumer, and that nothing is delivered after Detach or Close returns.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "media/mic_capture.h"
#include "media/pcm_block.h"
#include "platform/sync_event.h"
#include "tests/support/disk_audio_input.h"
#include "tests/support/wait_for.h"

namespace {

using namespace std::chrono_literals;

// Keeps a copy of every block it is given, as the lecture engine or as the
// movie composer.
class CBlockRecorder : public IMicBlockConsumer, public IMovieComposerInput {
 public:
  // One delivery as it was received: its time stamp and a copy of its bytes.
  struct Block {
    std::uint32_t time;
    std::string bytes;
  };

  void OnMicBlock(std::uint32_t timeMs, const std::uint8_t* data, std::uint32_t size) override {
    Keep(timeMs, data, size);
  }
  int OnAudioBlock(std::uint32_t timeMs, const std::uint8_t* block, std::uint32_t size) override {
    Keep(timeMs, block, size);
    return 1;
  }
  // The microphone sends only sound to the composer, so any frame or music reaching the recorder
  // fails the test.
  int OnVideoFrame(std::uint32_t, const std::uint8_t*, std::uint32_t) override {
    ADD_FAILURE() << "a frame from the microphone";
    return 0;
  }
  int OnMusicBlock(std::uint32_t, const std::uint8_t*, std::uint32_t) override {
    ADD_FAILURE() << "music from the microphone";
    return 0;
  }

  // Waits until at least count blocks have arrived or the timeout passes. The predicate is checked
  // again on each notify from Keep, and false means the timeout ran out first.
  bool WaitForBlocks(size_t count, std::chrono::seconds timeout = 10s) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return m_blocks.size() >= count; });
  }

  // Returns a copy taken under the lock, so callers can look at it while other threads keep
  // delivering.
  std::vector<Block> Blocks() const {
    std::lock_guard lock(m_mutex);
    return m_blocks;
  }

 private:
  // Both consumer interfaces end here, and the notify wakes WaitForBlocks after each push.
  void Keep(std::uint32_t timeMs, const std::uint8_t* data, std::uint32_t size) {
    std::lock_guard lock(m_mutex);
    m_blocks.push_back({timeMs, std::string(reinterpret_cast<const char*>(data), size)});
    m_changed.notify_all();
  }

  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<Block> m_blocks;
};

// Hands sound to OnWaveIn in pieces of pieceSize bytes, with a shorter last piece when the size
// does not divide evenly. Each piece is its own string, so every call gets a fresh buffer.
void Feed(CMicCapture& mic, const std::string& sound, size_t pieceSize) {
  for (size_t offset = 0; offset < sound.size(); offset += pieceSize) {
    const std::string piece = sound.substr(offset, pieceSize);
    mic.OnWaveIn(std::span(reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size()));
  }
}

TEST(MicCapture, PiecesOfAnySizeBecomeExactBlocksInOrder) {
  // Four whole blocks plus 1000 bytes. The 1000 bytes never make a fifth block, so exactly four
  // must come out.
  const std::string sound = PcmTestPattern(kPcmBlockBytes * 4 + 1000);  // the rest waits for more
  // Piece sizes run from 4 bytes up to the whole sound, with sizes just under, at and over 48000.
  // A block is therefore built from many pieces, from one piece, or from a piece split between two
  // blocks.
  for (size_t pieceSize : {size_t{4}, size_t{4096}, size_t{47996}, size_t{48000}, size_t{48004}, sound.size()}) {
    CMicCapture mic;
    CBlockRecorder lecture;
    mic.SetLectureEngine(&lecture);
    mic.SetLectureRouting(true);
    Feed(mic, sound, pieceSize);
    const std::vector<CBlockRecorder::Block> blocks = lecture.Blocks();
    ASSERT_EQ(blocks.size(), 4u) << pieceSize;
    for (size_t i = 0; i < blocks.size(); ++i) {
      // Times step by 250 ms from zero, so block 3 is stamped 750 whatever the piece size.
      EXPECT_EQ(blocks[i].time, i * 250) << pieceSize;
      EXPECT_EQ(blocks[i].bytes, sound.substr(i * kPcmBlockBytes, kPcmBlockBytes)) << pieceSize << " block " << i;
    }
    EXPECT_EQ(mic.BlockCounter(), 4u);
  }
}

TEST(MicCapture, RoutingChoosesOneConsumer) {
  struct Case { bool lecture; bool composer; size_t toLecture; size_t toComposer; };
  // With both routes on, the lecture engine takes every block and the composer gets none. The
  // composer gets blocks only when lecture routing is off.
  const Case cases[] = {{true, true, 3, 0}, {true, false, 3, 0}, {false, true, 0, 3}, {false, false, 0, 0}};
  const std::string sound = PcmTestPattern(kPcmBlockBytes * 3);
  for (const Case& c : cases) {
    CMicCapture mic;
    CBlockRecorder lecture, composer;
    mic.SetLectureEngine(&lecture);
    mic.SetComposer(&composer);
    mic.SetLectureRouting(c.lecture);
    mic.SetComposerRouting(c.composer);
    Feed(mic, sound, 10000);
    EXPECT_EQ(lecture.Blocks().size(), c.toLecture) << c.lecture << c.composer;
    EXPECT_EQ(composer.Blocks().size(), c.toComposer) << c.lecture << c.composer;
    EXPECT_EQ(mic.BlockCounter(), 3u);  // dropped blocks count too
  }
}

// The routing flags are set but no consumer is attached: both blocks are still cut and counted,
// and nothing is delivered.
TEST(MicCapture, RoutingWithoutAConsumerDrops) {
  CMicCapture mic;
  mic.SetLectureRouting(true);
  mic.SetComposerRouting(true);
  Feed(mic, PcmTestPattern(kPcmBlockBytes * 2), kPcmBlockBytes);
  EXPECT_EQ(mic.BlockCounter(), 2u);
}

TEST(MicCapture, DetachDropsAndResetClockRestartsTheTimes) {
  CMicCapture mic;
  CBlockRecorder composer;
  mic.SetComposer(&composer);
  mic.SetComposerRouting(true);
  const std::string block = PcmTestPattern(kPcmBlockBytes);
  Feed(mic, block, kPcmBlockBytes);
  Feed(mic, block, kPcmBlockBytes);
  // Detach clears both routing flags, so the third block is cut and counted but reaches no
  // consumer.
  mic.Detach();
  EXPECT_FALSE(mic.ComposerRouting());
  EXPECT_FALSE(mic.LectureRouting());
  Feed(mic, block, kPcmBlockBytes);
  EXPECT_EQ(composer.Blocks().size(), 2u);
  EXPECT_EQ(mic.BlockCounter(), 3u);  // still counting

  CBlockRecorder lecture;
  mic.SetLectureEngine(&lecture);
  mic.SetLectureRouting(true);
  // After ResetClock the next block is stamped 0 again, even though three blocks were cut before.
  // The fifth block is 4 × 250 = 1000.
  mic.ResetClock();
  for (int i = 0; i < 5; ++i) Feed(mic, block, kPcmBlockBytes);
  const std::vector<CBlockRecorder::Block> blocks = lecture.Blocks();
  ASSERT_EQ(blocks.size(), 5u);
  EXPECT_EQ(blocks[0].time, 0u);
  EXPECT_EQ(blocks[4].time, 1000u);
}

// A consumer in the middle of a delivery when Detach is called: Detach waits
// for it, and nothing reaches the consumer afterwards. The consumer holds
// each delivery until the test releases it.
class CHeldConsumer : public IMicBlockConsumer {
 public:
  // detachReturned is read on entry, so a delivery that begins after Detach has returned is
  // counted in callsAfterDetach. calls rises only once the test sets release, or after the 10 s
  // wait runs out.
  void OnMicBlock(std::uint32_t, const std::uint8_t*, std::uint32_t) override {
    if (detachReturned) callsAfterDetach++;
    inside.Set();
    release.WaitFor(10s);
    calls++;
  }
  CSyncEvent inside;
  CSyncEvent release;
  std::atomic<bool> detachReturned{false};
  std::atomic<int> callsAfterDetach{0};
  std::atomic<int> calls{0};
};

TEST(MicCaptureThreads, NoCallAfterDetachReturns) {
  CMicCapture mic;
  CHeldConsumer lecture;
  mic.SetLectureEngine(&lecture);
  mic.SetLectureRouting(true);
  const std::string block = PcmTestPattern(kPcmBlockBytes);
  std::atomic<bool> stop{false};
  // Plays the device thread: it feeds the same block over and over in 12000-byte pieces until stop
  // is set.
  std::thread device([&] {
    while (!stop) Feed(mic, block, 12000);
  });
  // Detach is called only once a delivery is known to be inside the consumer.
  ASSERT_TRUE(lecture.inside.WaitFor(10s));
  CSyncEvent detached;
  // Detach runs on its own thread so the test can see it blocked. detachReturned is set right
  // after it returns.
  std::thread detacher([&] {
    mic.Detach();
    lecture.detachReturned = true;
    detached.Set();
  });
  // A delivery is held inside the consumer; a short look shows that Detach
  // waits for it.
  EXPECT_FALSE(detached.WaitFor(50ms));
  lecture.release.Set();
  ASSERT_TRUE(detached.WaitFor(10s));
  detacher.join();
  // Taken after Detach has returned; any later delivery would push calls past this value.
  const int callsAtDetach = lecture.calls;
  // The device goes on delivering blocks: several more are cut, none is routed.
  const std::uint32_t counterAtDetach = mic.BlockCounter();
  // Eight more cut blocks show that the device kept running after Detach, which gives a stray
  // delivery time to show up.
  WaitFor([&] { return mic.BlockCounter() >= counterAtDetach + 8; }, 10s, "blocks cut after Detach");
  stop = true;
  device.join();
  EXPECT_GE(callsAtDetach, 1);  // the held delivery finished before Detach returned
  EXPECT_EQ(lecture.calls, callsAtDetach);
  EXPECT_EQ(lecture.callsAfterDetach, 0);
}

TEST(MicCapture, DetachFromWithinTheConsumerDoesNotBlock) {
  // Calls Detach from inside its own delivery. Detach must return here rather than wait for the
  // delivery it is called from.
  struct CDetachingConsumer : IMicBlockConsumer {
    CMicCapture* mic = nullptr;
    int calls = 0;
    void OnMicBlock(std::uint32_t, const std::uint8_t*, std::uint32_t) override {
      ++calls;
      mic->Detach();
    }
  };
  CMicCapture mic;
  CDetachingConsumer lecture;
  lecture.mic = &mic;
  mic.SetLectureEngine(&lecture);
  mic.SetLectureRouting(true);
  // All three blocks arrive in one piece. The first is delivered and detaches; the other two are
  // cut and counted but routed nowhere.
  Feed(mic, PcmTestPattern(kPcmBlockBytes * 3), kPcmBlockBytes * 3);
  EXPECT_EQ(lecture.calls, 1);
  EXPECT_EQ(mic.BlockCounter(), 3u);
}

// The whole way from a capture device: SDL's disk driver plays a known file.
TEST(MicCaptureThreads, RecordsTheDeviceAsTimedBlocks) {
  const std::string sound = PcmTestPattern(kPcmBlockBytes * 5);
  // input makes the capture device play sound.
  CDiskAudioInput input(sound);
  CBlockRecorder lecture;
  CMicCapture mic;
  mic.SetLectureEngine(&lecture);
  mic.SetLectureRouting(true);
  ASSERT_TRUE(mic.Open()) << mic.LastError();
  EXPECT_TRUE(mic.IsOpen());
  // Six blocks are awaited: the five of the file, plus one past its end that must be all zeros.
  ASSERT_TRUE(lecture.WaitForBlocks(6));
  // Close comes before the count is taken, so the 50 ms look below catches any block delivered
  // after Close returned.
  mic.Close();
  const size_t delivered = lecture.Blocks().size();
  // Blocks have come; a short look afterwards shows that none comes after Close.
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(lecture.Blocks().size(), delivered);

  const std::vector<CBlockRecorder::Block> blocks = lecture.Blocks();
  for (size_t i = 0; i < 5; ++i) {
    // Device blocks are stamped from 0 in 250 ms steps, just like fed ones.
    EXPECT_EQ(blocks[i].time, i * 250);
    EXPECT_EQ(blocks[i].bytes, sound.substr(i * kPcmBlockBytes, kPcmBlockBytes)) << "block " << i;
  }
  EXPECT_EQ(blocks[5].bytes, std::string(kPcmBlockBytes, '\0'));  // the file ended: silence
}

TEST(MicCapture, NoDeviceFailsCleanly) {
  // Points SDL's disk driver at a file that does not exist, so Open must fail.
  CScopedEnv driver("SDL_AUDIODRIVER", "disk");
  CScopedEnv file("SDL_DISKAUDIOFILEIN", "/nonexistent/microphone.raw");
  CMicCapture mic;
  EXPECT_FALSE(mic.Open());
  EXPECT_FALSE(mic.IsOpen());
  EXPECT_FALSE(mic.LastError().empty());
  // ResetClock and Detach must still be callable on a capture that never opened.
  mic.ResetClock();
  mic.Detach();
}

}  // namespace
