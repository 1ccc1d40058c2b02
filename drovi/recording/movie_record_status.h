#pragma once
// The movie-recording page's status panel: where its boxes lie and the
// composer's running counters as the page paints them on every tick. Block
// counts become clock texts at 250 ms a block.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <QColor>

struct StatusBox {
  int left;
  int top;
  int right;   // excluded
  int bottom;  // excluded
};

// The counters' background: COLORREF 0x00C2C9AE.
inline const QColor kStatusCounterBackground{0xAE, 0xC9, 0xC2};

// The movie, music and output names.
inline constexpr std::array<StatusBox, 3> kStatusNameBoxes = {{{8, 210, 366, 230}, {8, 233, 400, 253}, {8, 256, 400, 276}}};

struct StatusLabelBox {
  StatusBox box;
  const char* label;
};
inline constexpr std::array<StatusLabelBox, 5> kStatusStageLabels = {{
    {{8, 286, 70, 306}, "영화영상"},
    {{8, 309, 70, 329}, "영화사운드"},
    {{8, 332, 70, 352}, "배경음악"},
    {{185, 300, 280, 320}, "미디어합성"},
    {{315, 300, 400, 320}, "AVI 기록"},
}};
// The boxes the counters are painted in, filled with kStatusCounterBackground:
// frames, sound, music, and the written blocks twice.
inline constexpr std::array<StatusBox, 5> kStatusCounterBoxes = {
    {{75, 286, 150, 306}, {75, 309, 150, 329}, {75, 332, 150, 352}, {185, 323, 280, 343}, {315, 323, 400, 343}}};
// The frames of the movie sound, music and camera sound meters.
inline constexpr std::array<StatusBox, 3> kStatusMeterFrames = {{{8, 375, 132, 439}, {142, 375, 266, 439}, {276, 375, 400, 439}}};
struct MeterPlace {
  int x;
  int y;
};
inline constexpr std::array<MeterPlace, 3> kStatusMeterPlaces = {{{10, 377}, {144, 377}, {278, 377}}};

struct MovieStatusCounters {
  std::int64_t framesCompressed = 0;
  std::int64_t soundBlocks = 0;
  std::int64_t musicBlocks = 0;
  std::int64_t blocksWritten = 0;
};

struct MovieStatusText {
  int x = 0;  // the text's top-left corner
  int y = 0;
  std::string text;

  bool operator==(const MovieStatusText&) const = default;
};

// "%02d:%02d:%02d": minutes, seconds and hundredths of blocks × 0.25 s.
std::string BlockClockText(std::int64_t blocks);

// The frames as "%08d" at (80, 287), the sound at (85, 311), the music at
// (85, 334) and the written blocks at (197, 324) and (323, 324).
std::vector<MovieStatusText> MovieStatusTexts(const MovieStatusCounters& counters);
