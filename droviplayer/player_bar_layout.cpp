/*
 * Maps control pixels to bar areas and turns chunk counts and volume steps into rectangles, seek
 * targets and time text. Progress, Marker and SeekTarget share one track starting at x 18 and
 * TrackLength pixels long, so the drawn marker and a click agree.
 */
#include "droviplayer/player_bar_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// The first rectangle containing the point wins, so where areas overlap the top band and buttons
// come before the seek track and picture.
EPlayerArea CPlayerBarLayout::ClickArea(int x, int y) const {
  if (TopBand().Contains(x, y)) return EPlayerArea::kTopBand;
  if (TagButton().Contains(x, y)) return EPlayerArea::kTag;
  if (ThumbnailButton().Contains(x, y)) return EPlayerArea::kThumbnails;
  if (VolumeTrack().Contains(x, y)) return EPlayerArea::kVolume;
  if (FullScreenButton().Contains(x, y)) return EPlayerArea::kFullScreen;
  if (SeekTrack().Contains(x, y)) return EPlayerArea::kSeek;
  if (Picture().Contains(x, y)) return EPlayerArea::kPicture;
  if (PlayButton().Contains(x, y)) return EPlayerArea::kPlay;
  return EPlayerArea::kNone;
}

bool CPlayerBarLayout::HandCursorAt(int x, int y, bool playing, bool take) const {
  return (!playing && Picture().Contains(x, y)) || PlayButton().Contains(x, y) ||
         ThumbnailButton().Contains(x, y) || VolumeTrack().Contains(x, y) ||
         FullScreenButton().Contains(x, y) || (take && TagButton().Contains(x, y));
}

std::optional<PlayerRect> CPlayerBarLayout::Progress(std::uint32_t indexed, std::uint32_t total) const {
  if (total == 0 || TrackLength() <= 0) return std::nullopt;
  const double share = static_cast<double>(indexed) / total;
  return PlayerRect{18, 4, 18 + static_cast<int>(share * TrackLength()), 8};
}

std::optional<PlayerRect> CPlayerBarLayout::Marker(std::int64_t current, std::uint32_t total) const {
  if (total == 0 || TrackLength() <= 0) return std::nullopt;
  // current is clamped to −1..total. With total 100 and TrackLength 200, chunk 50 gives h 100 and
  // a marker spanning x 115 to 121.
  const double share = static_cast<double>(std::clamp<std::int64_t>(current, -1, total)) / total;
  const int h = static_cast<int>(share * TrackLength());
  return PlayerRect{h + 15, 2, h + 21, 10};
}

PlayerRect CPlayerBarLayout::Volume(int level) const {
  level = std::clamp(level, 0, kPlayerVolumeLevels);
  // The factor is about 1/12: level 6 gives 25 pixels and 12 gives 50, ending 18 pixels inside the
  // right edge.
  const int length = static_cast<int>(50.0f * static_cast<float>(level) * 0.083333336f);
  return {m_w - 18 - length, 4, m_w - 18, 8};
}

int CPlayerBarLayout::VolumeStep(int x) const {
  const PlayerRect track = VolumeTrack();
  const float share = static_cast<float>(x - track.left) / static_cast<float>(track.Width());
  return std::clamp(static_cast<int>(share * kPlayerVolumeLevels), 0, kPlayerVolumeLevels);
}

std::optional<std::uint32_t> CPlayerBarLayout::SeekTarget(int x, std::uint32_t total,
                                                          std::uint32_t indexed) const {
  if (total == 0 || TrackLength() <= 0) return std::nullopt;
  const double share = static_cast<double>(x - 18) / TrackLength();
  if (share < 0) return std::nullopt;
  const auto n = static_cast<std::uint32_t>(total * share);
  // Only indexed chunks can be sought; a click past the indexed part gives nothing.
  if (n >= indexed) return std::nullopt;
  return n;
}

std::uint32_t PlayerVolumeForStep(int step) {
  // Each step halves the volume by a shift: step 0 is 0xFFFF, step 1 is 0x7FFF, step 2 is 0x3FFF.
  return 0xFFFFu >> std::clamp(step, 0, kPlayerVolumeLevels);
}

std::string PlayerChunkTime(std::int64_t chunks) {
  // Each chunk counts as 0.24993 seconds, rounded to the nearest second. For example, 240 chunks
  // give 60 seconds, shown as 001:00.
  const auto seconds = static_cast<long long>(std::trunc(static_cast<double>(chunks) * 0.24993 + 0.5));
  char text[32];
  std::snprintf(text, sizeof text, "%03lld:%02lld", seconds / 60, seconds % 60);
  return text;
}

std::string PlayerTimeText(std::int64_t current, std::uint32_t total) {
  return PlayerChunkTime(current) + "/" + PlayerChunkTime(total);
}

std::uint32_t PlayerShownTotal(std::uint32_t headerTotal, std::uint32_t found) {
  return headerTotal <= kPlayerMostChunksShown ? headerTotal : found;
}
