#pragma once
// A flash-and-beep movie as the recording writer makes it (one sound block,
// then the pictures whose time falls in it), for the tests that follow its
// beeps through a writer of the suite.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "media/avi_writer.h"
#include "platform/video_format.h"
#include "tests/support/audio_signal.h"
#include "tests/support/flash_beep.h"

// Black width × height pictures at fps's declared rate with a white one at
// each of flashFrames, and a 1000 Hz beep of 40 ms starting kBeepAfterFlash
// after each flash is shown; blocks quarter seconds of sound. Between the
// beeps the sound is digital silence.
inline void WriteFlashAndBeepMovie(const std::string& path, int fps, int blocks, const std::vector<int>& flashFrames,
                                   int width, int height) {
  const double secondsPerFrame = SecondsPerFrame(fps);
  CAviWriter writer(Rgb24Format(width, height), fps == 25 ? 40000 : 33367, static_cast<std::uint32_t>(fps) * 1000);
  ASSERT_TRUE(writer.OpenFile(path));
  std::vector<std::int16_t> sound(static_cast<std::size_t>(blocks) * 24000, 0);
  for (const int flash : flashFrames) {
    const auto from = static_cast<std::size_t>(std::lround((flash * secondsPerFrame + kBeepAfterFlash) * 48000));
    for (std::size_t n = 0; n < 1920 && from + n < sound.size() / 2; ++n) {
      const double value = 12000.0 * std::sin(2.0 * M_PI * 1000.0 * static_cast<double>(n) / 48000.0);
      sound[2 * (from + n)] = sound[2 * (from + n) + 1] = static_cast<std::int16_t>(std::lround(value));
    }
  }
  const std::vector<std::uint8_t> pcm = SamplesToBytes(sound);
  const std::vector<std::uint8_t> black(static_cast<std::size_t>(width) * height * 3, 0);
  const std::vector<std::uint8_t> white(black.size(), 0xFF);
  int frame = 0;
  for (int block = 0; block < blocks; ++block) {
    ASSERT_TRUE(writer.WriteAudioBlock(pcm.data() + static_cast<std::size_t>(block) * 48000, 48000));
    for (; frame * secondsPerFrame < (block + 1) * 0.25; ++frame) {
      const bool flash = std::find(flashFrames.begin(), flashFrames.end(), frame) != flashFrames.end();
      const std::vector<std::uint8_t>& picture = flash ? white : black;
      ASSERT_TRUE(writer.WriteVideoFrame(picture.data(), static_cast<std::uint32_t>(picture.size())));
    }
  }
  ASSERT_TRUE(writer.WriteIndex());
  ASSERT_TRUE(writer.Close());
}
