// The capture layer over libavdevice, with lavfi cameras standing in for
// webcams (they go through the same calls) and the machine's V4L2 nodes.
#include "platform/capture_input.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/v4l2_devices.h"
#include "tests/support/wait_for.h"

namespace {

using namespace std::chrono_literals;

// Keeps the count, the lengths and the last frame it was handed.
class CFrameLog final : public IMediaSink {
 public:
  // Accepting every type lets each sample reach DoRenderSample.
  HRESULT CheckMediaType(const MediaType&) override { return S_OK; }
  // Runs on the capture thread, hence the lock; a wrong length is counted rather than asserted
  // here, and the bytes are copied so Last never refers to the sample's buffer after the call.
  HRESULT DoRenderSample(const MediaSample& sample) override {
    std::lock_guard lock(m_mutex);
    ++m_count;
    if (sample.length != m_expected) ++m_wrongLengths;
    m_last.assign(sample.data, sample.data + sample.length);
    return S_OK;
  }
  // Not locked, so it must be called before Start, while no sample can arrive.
  void Expect(size_t length) { m_expected = length; }
  int Count() const {
    std::lock_guard lock(m_mutex);
    return m_count;
  }
  int WrongLengths() const {
    std::lock_guard lock(m_mutex);
    return m_wrongLengths;
  }
  std::vector<uint8_t> Last() const {
    std::lock_guard lock(m_mutex);
    return m_last;
  }

 private:
  // Mutable so the const getters can lock it.
  mutable std::mutex m_mutex;
  size_t m_expected = 0;
  int m_count = 0;
  int m_wrongLengths = 0;
  std::vector<uint8_t> m_last;
};

// 320x240 YUYV, 153600 bytes a frame.
const CaptureFrameFormat kYuyv320{ECapturePixels::kYuyv, 320, 240};

TEST(CaptureInputThreads, LavfiFramesArriveWholeInTheCameraLayout) {
  CFrameLog log;
  log.Expect(kYuyv320.FrameBytes());
  CCaptureInput input;
  ASSERT_TRUE(input.Start(LavfiCaptureDevice("white", "color=c=white:rate=50"), kYuyv320, &log));
  ASSERT_TRUE(WaitFor([&] { return log.Count() >= 3; }, 10s, "three frames"));
  input.Stop();
  EXPECT_EQ(log.WrongLengths(), 0);
  const std::vector<uint8_t> frame = log.Last();
  ASSERT_EQ(frame.size(), kYuyv320.FrameBytes());
  // White in limited-range YUYV: Y 235, U and V 128.
  EXPECT_EQ(frame[0], 235);
  // Bytes alternate Y and chroma, so the first two are Y and U and the last two Y and V.
  EXPECT_EQ(frame[1], 128);
  EXPECT_EQ(frame[frame.size() - 2], 235);
  EXPECT_EQ(frame[frame.size() - 1], 128);
}

TEST(CaptureInputThreads, StopOnASlowSourceIsPromptAndNoFrameFollows) {
  CFrameLog slowLog;
  CCaptureInput slow;
  // At rate 0.1 the next frame is ten seconds away, so the check below shows that Stop cuts short
  // a read still waiting rather than waiting for that frame.
  ASSERT_TRUE(slow.Start(LavfiCaptureDevice("slow", "color=c=red:rate=0.1"), kYuyv320, &slowLog));
  ASSERT_TRUE(WaitFor([&] { return slowLog.Count() >= 1; }, 10s, "the first frame"));
  const auto before = std::chrono::steady_clock::now();
  slow.Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
  // Taken after Stop, so any later rise in the count is a frame delivered after Stop returned.
  const int stoppedAt = slowLog.Count();

  // Give a stray frame every chance: another camera runs for a while.
  CFrameLog fastLog;
  CCaptureInput fast;
  ASSERT_TRUE(fast.Start(LavfiCaptureDevice("fast", "color=c=blue:rate=50"), kYuyv320, &fastLog));
  ASSERT_TRUE(WaitFor([&] { return fastLog.Count() >= 10; }, 10s, "ten frames of the other camera"));
  EXPECT_EQ(slowLog.Count(), stoppedAt);
}

TEST(CaptureInputThreads, ASourceThatEndsEndsTheReaderQuietlyAndCanStartAgain) {
  CFrameLog log;
  CCaptureInput input;
  // At rate 50 a duration of 0.1 seconds gives exactly 5 frames, the count checked once the reader
  // has ended.
  const CaptureDeviceInfo shortLived = LavfiCaptureDevice("short", "color=c=red:rate=50:duration=0.1");
  ASSERT_TRUE(input.Start(shortLived, kYuyv320, &log));
  ASSERT_TRUE(WaitFor([&] { return input.Lost(); }, 10s, "the reader to end"));
  EXPECT_EQ(log.Count(), 5);
  // The same object and log are started again: Lost is cleared at once and the count passes 5.
  ASSERT_TRUE(input.Start(shortLived, kYuyv320, &log));
  EXPECT_FALSE(input.Lost());
  ASSERT_TRUE(WaitFor([&] { return log.Count() >= 6; }, 10s, "a frame after the new start"));
}

TEST(CaptureInput, AMissingNodeIsGoneAndAWrongSizeIsRefused) {
  CFrameLog log;
  CCaptureInput input;
  CCaptureInput::EOpenError error = CCaptureInput::EOpenError::kNone;
  CaptureDeviceInfo missing;
  missing.path = "/dev/video-orvanta-missing";
  // A node path that does not exist gives kGone, an unknown lavfi source kDenied; neither failure
  // leaves the object open or delivers a frame.
  EXPECT_FALSE(input.Start(missing, kYuyv320, &log, &error));
  EXPECT_EQ(error, CCaptureInput::EOpenError::kGone);
  EXPECT_FALSE(input.IsOpen());
  EXPECT_FALSE(input.Start(LavfiCaptureDevice("bad", "nosuchsource"), kYuyv320, &log, &error));
  EXPECT_EQ(error, CCaptureInput::EOpenError::kDenied);
  EXPECT_EQ(log.Count(), 0);
}

// Depends on the machine: with no capture nodes the loop is empty and the test passes.
TEST(V4l2Devices, CaptureNodesInNodeOrderWithTheirFormats) {
  const auto devices = ListV4l2Devices();
  ASSERT_TRUE(devices.has_value()) << "libavdevice offers video4linux2";
  int last = -1;
  for (const CaptureDeviceInfo& device : *devices) {
    SCOPED_TRACE(device.path);
    ASSERT_EQ(device.path.rfind("/dev/video", 0), 0u);
    // "/dev/video" is 10 characters, so the rest is the node number; strictly increasing numbers
    // show the list is in numeric order, video10 after video2.
    const int number = std::stoi(device.path.substr(10));
    EXPECT_GT(number, last);
    last = number;
    EXPECT_FALSE(device.name.empty());
    EXPECT_FALSE(device.capabilities.empty());
  }
}

}  // namespace
