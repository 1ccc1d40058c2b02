#pragma once
// The movie-recording page's output size combo (1005) and what a selection
// gives the composer: the output size, the fill flag (the incoming frame is
// copied whole) and whether the placement combo (1021) may be used.
#include <array>
#include <optional>

#include "media/recording_size.h"

inline constexpr std::array<const char*, 7> kOutputSizeItems = {
    "320 x 240", "640 x 480", "640 x 400", "700 x 480", "700 x 400", "영상크기", "사용자정의"};
inline constexpr int kOutputSize640 = 1;
inline constexpr int kOutputSizeMovie = 5;
inline constexpr int kOutputSizeCustom = 6;

// Combo 1021: placement codes 0-8 of a smaller picture in the output.
inline constexpr std::array<const char*, 9> kPlacementItems = {
    "좌측상단", "상단중앙", "우측상단", "화면중앙", "좌측중간", "우측중간", "좌측하단", "하단중앙", "우측하단"};
// Combo 1027 (camera preview size; stays disabled).
inline constexpr std::array<const char*, 3> kCamPreviewItems = {"160x120", "320x240", "640x480"};

struct OutputSizeChoice {
  // False: nothing changes and the combo returns to `selection`.
  bool apply = false;
  // The selection the page remembers (and the combo shows).
  int selection = 0;
  RecordingSize size;
  bool fill = false;
  bool placementEnabled = false;

  bool operator==(const OutputSizeChoice&) const = default;
};

// selection: the combo's new item; remembered: the selection before it;
// source: the movie's (or the camera's) picture size; custom: the screen-size
// dialog's answer for "사용자정의" (nullopt when cancelled). Sizes are rounded
// down to even; the source's own size ("영상크기") fills the output only when
// it is even already, else it is placed at the top-left corner and clipped.
// A size with no pixels changes nothing.
OutputSizeChoice ChooseOutputSize(int selection, int remembered, RecordingSize source,
                                  std::optional<RecordingSize> custom = std::nullopt);
