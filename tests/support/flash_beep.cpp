/*
 * Measures timing in a decoded movie. FlashTimes finds the frames where the greyscale pictures
 * turn white. BeepAfter finds the first loud stereo frame from a given time.
 * ExpectEachBeepWithItsFlash pairs each flash with the beep it finds, starting the search 0.2 s
 * before the flash.
 */
#include "tests/support/flash_beep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

#include "tests/support/media_fixtures.h"
#include "tests/support/sound_edges.h"

double SecondsPerFrame(int fps) { return 1001.0 / (fps * 1000.0); }

std::vector<double> FlashTimes(const std::string& path, int width, int height, int fps) {
  std::vector<double> times;
  bool lit = false;
  const auto pictures = DecodePicturesWithFfmpeg(path, "gray", width, height);
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    long sum = 0;
    for (const std::uint8_t v : pictures[i]) sum += v;
    // White means a mean grey level above 128. For example, a 4-pixel picture needs a sum over
    // 512.
    const bool white = sum > 128L * static_cast<long>(pictures[i].size());
    // Only a black-to-white change is recorded, so a run of white pictures counts as one flash.
    if (white && !lit) times.push_back(static_cast<double>(i) * SecondsPerFrame(fps));
    lit = white;
  }
  return times;
}

double BeepAfter(const std::vector<std::int16_t>& sound, double from) {
  // Seconds become 48000 Hz frames, doubled for interleaved stereo samples. For example, from =
  // 1.5 gives frame 72000, which is sample 144000. A negative from starts at 0.
  const auto first = static_cast<std::size_t>(std::max(0.0, from) * 48000) * 2;
  if (first >= sound.size()) return -1;
  const std::size_t frame = FirstFrameAtLeast(std::span(sound).subspan(first), 3000);
  return static_cast<double>(first / 2 + frame) / 48000.0;
}

void ExpectEachBeepWithItsFlash(const std::string& path, int width, int height, int fps, std::size_t flashCount) {
  const std::vector<double> flashes = FlashTimes(path, width, height, fps);
  const std::vector<std::int16_t> sound = DecodeSoundWithFfmpeg(path);
  ASSERT_EQ(flashes.size(), flashCount);
  for (const double flash : flashes) {
    // Starting 0.2 s early lets a beep that comes slightly before its nominal time still be found.
    const double beep = BeepAfter(sound, flash - 0.2);
    EXPECT_NEAR(beep - (flash + kBeepAfterFlash), 0.0, 0.020) << "flash at " << flash << " s, beep at " << beep << " s";
  }
}
