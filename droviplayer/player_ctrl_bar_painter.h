#pragma once
// The player's 12-pixel bar as pictures: the background made once at set-up
// (the button bitmaps and the empty tracks) and each redraw over it (play or
// pause, the index progress, the position marker, the volume and the time).
// Colours are written as 32-bit values 0x00BBGGRR (blue in the high byte,
// red in the low one).
#include <QColor>
#include <QImage>
#include <cstdint>
#include <vector>

#include "droviplayer/player_bar_layout.h"

QColor ColorFromColorRef(std::uint32_t colorRef);

inline constexpr std::uint32_t kPlayerBarColor = 0x2D2D2D;
inline constexpr std::uint32_t kPlayerTrackColor = 0x5E5E5E;
inline constexpr std::uint32_t kPlayerTrackLineColor = 0x343434;
inline constexpr std::uint32_t kPlayerProgressColor = 0xB4B4B4;
inline constexpr std::uint32_t kPlayerMarkerColor = 0xC8C800;
inline constexpr std::uint32_t kPlayerVolumeColor = 0x00C8C8;

// The skin ids of the bar's bitmaps and the pause mark.
inline constexpr int kPauseMarkBitmap = 201;
inline constexpr int kPlayBitmap = 202;
inline constexpr int kPauseBitmap = 203;
inline constexpr int kFullScreenBitmap = 204;
inline constexpr int kSpeakerBitmap = 205;
inline constexpr int kTagStripBitmap = 206;
inline constexpr int kHandCursor = 166;

struct PlayerBarState {
  bool playing = false;
  std::uint32_t indexed = 0;    // sound chunks indexed so far
  std::uint32_t total = 0;      // sound chunks of the movie
  std::int64_t current = -1;    // the sound chunk playing, -1 for none
  int volumeLevel = kPlayerVolumeLevels;
};

// W × 12: filled in the bar colour, the bitmaps placed, the two tracks.
QImage PaintPlayerBarBackground(const CPlayerBarLayout& layout);

// The bar for the state, drawn over a copy of the background.
QImage PaintPlayerBar(const CPlayerBarLayout& layout, const QImage& background, const PlayerBarState& state);

// The pause mark as the engine draws it: 72 × 72 pixels, bottom-up rows of
// blue, green, red.
std::vector<std::uint8_t> PlayerPauseMark();
