#pragma once
// The movie-recording page's sound meters: a 48000-byte block (250 ms of
// 48000 Hz 16-bit stereo) drawn as 120 bars of 100 sample frames each into a
// black 120 × 60 picture, of which the page shows 118 × 60.
#include <QImage>

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr int kMeterWidth = 120;
inline constexpr int kMeterHeight = 60;
inline constexpr int kMeterShownWidth = 118;
inline constexpr int kMeterBars = 120;
inline constexpr int kMeterBaseline = 58;  // bars rise from this row
inline constexpr int kMeterFramesPerBar = 100;

using SoundMeterBars = std::array<int, kMeterBars>;

// Each sample frame becomes the mean of its two channels; a bar's height is
// the largest magnitude of its 100 frames scaled to 0 … 58 rows (full scale,
// 32768, is 58). Frames past the end of a short block count as silence.
SoundMeterBars SoundMeterBarsOf(const std::uint8_t* block, std::size_t size);

// The black picture with the bars in 0xFFFF00 at every second column and
// black lines over every second row.
QImage DrawSoundMeter(const SoundMeterBars& bars);
