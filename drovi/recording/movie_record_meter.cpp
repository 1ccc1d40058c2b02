/*
 * Turns a 16-bit stereo block into bar heights, then draws those heights as the meter picture.
 */
#include "drovi/recording/movie_record_meter.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <cstring>

SoundMeterBars SoundMeterBarsOf(const std::uint8_t* block, std::size_t size) {
  SoundMeterBars bars{};
  if (block == nullptr) return bars;
  const std::size_t frames = size / 4;
  for (int bar = 0; bar < kMeterBars; ++bar) {
    int largest = 0;
    for (int i = 0; i < kMeterFramesPerBar; ++i) {
      const std::size_t frame = static_cast<std::size_t>(bar) * kMeterFramesPerBar + static_cast<std::size_t>(i);
      if (frame >= frames) break;
      std::int16_t left = 0;
      std::int16_t right = 0;
      // memcpy reads the samples from the byte buffer without assuming alignment.
      std::memcpy(&left, block + frame * 4, 2);
      std::memcpy(&right, block + frame * 4 + 2, 2);
      largest = std::max(largest, std::abs((left + right) / 2));
    }
    // Both channels at -32768 give a mean of -32768, magnitude 32768, which scales to 58; a peak
    // of 16384 gives 29.
    bars[static_cast<std::size_t>(bar)] = largest * kMeterBaseline / 32768;
  }
  return bars;
}

QImage DrawSoundMeter(const SoundMeterBars& bars) {
  QImage picture(kMeterWidth, kMeterHeight, QImage::Format_RGB32);
  picture.fill(Qt::black);
  QPainter painter(&picture);
  painter.setPen(QColor(0xFF, 0xFF, 0x00));
  // Only the even-indexed bars are drawn, each one column wide, from row 58 upward.
  for (int x = 0; x < kMeterBars; x += 2) {
    const int height = bars[static_cast<std::size_t>(x)];
    if (height > 0) painter.drawLine(x, kMeterBaseline, x, kMeterBaseline - height);
  }
  painter.setPen(Qt::black);
  // These lines are drawn after the bars, so the black rows cut through them.
  for (int y = 1; y < kMeterHeight; y += 2) painter.drawLine(0, y, kMeterWidth - 1, y);
  painter.end();
  return picture;
}
