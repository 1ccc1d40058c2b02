/*
 * Tests CWaveIn capture from a disk-file audio input. The callback must receive the device's bytes
 * in order followed by silence. Opening without a usable device must fail with an error and never
 * call the callback.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>

#include "platform/sync_event.h"
#include "platform/wave_in.h"
#include "tests/support/disk_audio_input.h"

namespace {

using namespace std::chrono_literals;

TEST(WaveInThreads, RecordsTheDeviceInOrderThenSilence) {
  const std::string sound = PcmTestPattern(100000);
  CDiskAudioInput input(sound);
  std::mutex mutex;
  std::string recorded;
  CSyncEvent enough;
  CWaveIn waveIn;
  ASSERT_TRUE(waveIn.Open([&](std::span<const std::uint8_t> data) {
    // Every chunk must hold whole frames of 4 bytes, so the byte stream can be compared directly
    // with the pattern.
    EXPECT_EQ(data.size() % 4, 0u);
    std::lock_guard lock(mutex);
    recorded.append(reinterpret_cast<const char*>(data.data()), data.size());
    // Waiting for 8192 bytes past the pattern shows that capture went on after the file ended; the
    // test then expects those bytes to be zeros.
    if (recorded.size() >= sound.size() + 8192) enough.Set();
  })) << waveIn.LastError();
  ASSERT_TRUE(enough.WaitFor(10s));
  waveIn.Close();
  EXPECT_FALSE(waveIn.IsOpen());
  std::lock_guard lock(mutex);
  EXPECT_EQ(recorded.substr(0, sound.size()), sound);
  EXPECT_EQ(recorded.substr(sound.size(), 8192), std::string(8192, '\0'));
}

TEST(WaveIn, NoCaptureDeviceFailsCleanly) {
  struct Case { const char* driver; const char* file; };
  const Case cases[] = {{"disk", "/nonexistent/microphone.raw"}, {"no-such-driver", "/dev/null"}};
  for (const Case& c : cases) {
    CScopedEnv driver("SDL_AUDIODRIVER", c.driver);
    CScopedEnv file("SDL_DISKAUDIOFILEIN", c.file);
    CWaveIn waveIn;
    // A missing input file and an unknown driver must both fail in Open, leave LastError set and
    // never call the callback.
    EXPECT_FALSE(waveIn.Open([](std::span<const std::uint8_t>) { ADD_FAILURE() << "called"; })) << c.driver;
    EXPECT_FALSE(waveIn.IsOpen());
    EXPECT_FALSE(waveIn.LastError().empty()) << c.driver;
    waveIn.Close();  // harmless
  }
}

}  // namespace
