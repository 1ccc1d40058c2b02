// The stage preview's worker on a virtual clock.
#include "drovitong/stage/stage_preview.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "tests/drovitong/stage_painted_object.h"
#include "tests/support/virtual_clock.h"
#include "tests/support/wait_for.h"

namespace {

using namespace std::chrono_literals;

// The preview's worker calls these from its own thread, so the lists sit behind the mutex, while
// the atomics let WaitFor poll without taking it.
class CRecordingHost : public IStagePreviewHost {
 public:
  explicit CRecordingHost(IClock& clock) : m_clock(clock) {}
  void StartObjectSound(CTimelineObject& object) override {
    std::lock_guard lock(m_mutex);
    ++soundStarts[&object];
  }
  void FramePublished() override {
    std::lock_guard lock(m_mutex);
    // Stamps each publish with the virtual clock, which is what the deadline test compares.
    frameTimes.push_back(m_clock.NowMs());
    frames = static_cast<int>(frameTimes.size());
  }
  void PreviewEnded(bool ranToEnd) override {
    // endedByItself is stored before ended, so a reader that sees ended also sees the matching
    // reason.
    endedByItself = ranToEnd;
    ended = true;
  }
  std::vector<std::int64_t> FrameTimes() {
    std::lock_guard lock(m_mutex);
    return frameTimes;
  }
  std::map<CTimelineObject*, int> SoundStarts() {
    std::lock_guard lock(m_mutex);
    return soundStarts;
  }

  std::atomic<int> frames{0};
  std::atomic<bool> ended{false};
  std::atomic<bool> endedByItself{false};

 private:
  IClock& m_clock;
  std::mutex m_mutex;
  std::vector<std::int64_t> frameTimes;
  std::map<CTimelineObject*, int> soundStarts;
};

// A document of `count` slots: picture a in every slot, picture b in slots
// 2 and 3 at (1, 1).
struct Document {
  // Both pictures are 4 × 3; b's layer of 1 puts it above a where they overlap.
  std::unique_ptr<CPaintedObject> a = CodedPicture(1), b = CodedPicture(2);
  CSlotChain chain;
  explicit Document(int count) {
    b->SetLayer(1);
    chain.Build(count);
    // Slots count from 1.
    for (int n = 1; n <= count; ++n) chain.Slot(n)->AddPlacement(0, 0, 0, a.get());
    // min lets documents of one or two slots omit b.
    for (int n = 2; n <= std::min(count, 3); ++n) chain.Slot(n)->AddPlacement(1, 1, 0, b.get());
  }
  StagePreviewRequest Request(double fps, int first = 1) {
    // A 6 × 5 stage, small enough to compare whole frames.
    return {.chain = &chain, .firstSlot = first, .width = 6, .height = 5, .framesPerSecond = fps,
            .objects = {a.get(), b.get()}};
  }
};

TEST(StagePreviewThreads, FramesMeetTheirDeadlinesAndTheRunEndsByItself) {
  struct Case {
    double fps;
    std::vector<std::int64_t> times;
    std::int64_t end;
  };
  // Frame n is due at n × 1000 / fps, rounded to the nearest millisecond: at 30 fps, 2 × 33.33 =
  // 66.67 gives 67, and the end comes one interval after the last frame, 4 × 33.33 gives 133.
  for (const Case& c : {Case{25, {0, 40, 80, 120}, 160}, Case{30, {0, 33, 67, 100}, 133}}) {
    // The clock starts at 1000 so that a time measured from zero would show; each time is rebased
    // before comparing.
    CVirtualClock clock(1000);
    CRecordingHost host(clock);
    Document document(4);
    CStagePreview preview(host, clock);
    ASSERT_TRUE(preview.Start(document.Request(c.fps)));
    ASSERT_TRUE(WaitFor([&] { return host.ended.load(); }, 10s, "the preview's end"));
    std::vector<std::int64_t> times = host.FrameTimes();
    for (auto& time : times) time -= 1000;
    EXPECT_EQ(times, c.times) << c.fps;
    EXPECT_EQ(clock.NowMs() - 1000, c.end);
    EXPECT_TRUE(host.endedByItself);
    EXPECT_FALSE(preview.IsRunning());
    preview.Stop();
  }
}

TEST(StagePreviewThreads, EachObjectsSoundStartsOnceAndEveryObjectStopsAtTheEnd) {
  CVirtualClock clock;
  CRecordingHost host(clock);
  Document document(4);
  CStagePreview preview(host, clock);
  ASSERT_TRUE(preview.Start(document.Request(25)));
  ASSERT_TRUE(WaitFor([&] { return host.ended.load(); }, 10s, "the preview's end"));
  const auto starts = host.SoundStarts();
  EXPECT_EQ(starts.at(document.a.get()), 1);
  EXPECT_EQ(starts.at(document.b.get()), 1);
  EXPECT_TRUE(document.a->IsSoundStopped());
  EXPECT_TRUE(document.b->IsSoundStopped());
  EXPECT_EQ(document.a->Volume(), 16);
}

TEST(StagePreviewThreads, AStopDuringAWaitEndsBeforeTheNextSlot) {
  CVirtualClock clock;
  clock.SetLimitMs(50);  // the wait for slot 3 (at 80 ms) holds
  CRecordingHost host(clock);
  Document document(10);
  CStagePreview preview(host, clock);
  ASSERT_TRUE(preview.Start(document.Request(25)));
  // Two frames are slots 1 and 2, at 0 and 40 ms; the worker then waits at the clock limit.
  ASSERT_TRUE(WaitFor([&] { return host.frames.load() == 2; }, 10s, "two frames"));
  preview.Stop();
  EXPECT_TRUE(host.ended);
  EXPECT_FALSE(host.endedByItself);
  // Stop must not let the held wait publish slot 3 on its way out.
  EXPECT_EQ(host.frames.load(), 2);
  EXPECT_FALSE(preview.IsRunning());
  EXPECT_TRUE(document.a->IsSoundStopped());
}

TEST(StagePreviewThreads, TheLastPublishedFrameIsTheSlotsComposition) {
  CVirtualClock clock;
  CRecordingHost host(clock);
  Document document(3);
  CStagePreview preview(host, clock);
  // Starting at slot 2 of 3 publishes slots 2 and 3, so the latest frame is slot 3's.
  ASSERT_TRUE(preview.Start(document.Request(25, 2)));
  ASSERT_TRUE(WaitFor([&] { return host.ended.load(); }, 10s, "the preview's end"));
  std::vector<std::uint8_t> published;
  std::int32_t slot = 0;
  ASSERT_TRUE(preview.CopyLatestFrame(published, slot));
  EXPECT_EQ(slot, 3);
  EXPECT_EQ(host.frames.load(), 2);
  // The expected frame comes from a fresh composer of the same size, so preview frames equal plain
  // composition.
  std::vector<std::uint8_t> expected(6 * 5 * 3);
  CStageComposer composer;
  ASSERT_TRUE(composer.SetStage(expected, 6, 5));
  composer.ComposeSlot(*document.chain.Slot(3));
  EXPECT_EQ(published, expected);
}

TEST(StagePreviewThreads, UnusableRequestsAreRefused) {
  CVirtualClock clock;
  CRecordingHost host(clock);
  Document document(2);
  CStagePreview preview(host, clock);
  // Refused: zero frames per second, a first slot past the two slots, slot 0 (slots start at 1),
  // and a missing chain.
  EXPECT_FALSE(preview.Start(document.Request(0)));
  EXPECT_FALSE(preview.Start(document.Request(25, 3)));
  EXPECT_FALSE(preview.Start(document.Request(25, 0)));
  StagePreviewRequest noSlots = document.Request(25);
  noSlots.chain = nullptr;
  EXPECT_FALSE(preview.Start(noSlots));
  // A refused start never reports an end to the host.
  EXPECT_FALSE(host.ended);
}

}  // namespace
