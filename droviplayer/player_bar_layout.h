#pragma once
// Where things are on the player control of a W × H movie: the picture
// above, the 12-pixel bar below it, and the arithmetic of its tracks. All in
// control coordinates, x to the right and y down; rectangles include their
// left and top edge and exclude the right and bottom one.
#include <cstdint>
#include <optional>
#include <string>

struct PlayerRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

// What a left click at a point reaches, in the order the areas are tested.
enum class EPlayerArea {
  kNone,
  kTopBand,     // opens the product's home page
  kTag,         // the tag dialog (Take 1 only)
  kThumbnails,  // the thumbnail strip
  kVolume,      // sets the volume
  kFullScreen,  // full screen while playing
  kSeek,        // seeks within what is indexed
  kPicture,     // plays or pauses
  kPlay,        // plays or pauses
};

inline constexpr int kPlayerBarHeight = 12;
inline constexpr int kPlayerVolumeLevels = 12;

class CPlayerBarLayout {
 public:
  CPlayerBarLayout(int width, int height) : m_w(width), m_h(height) {}

  int Width() const { return m_w; }
  int Height() const { return m_h; }

  PlayerRect TopBand() const { return {0, 0, m_w, 80}; }
  PlayerRect Picture() const { return {0, 50, m_w, m_h}; }
  PlayerRect PlayButton() const { return {3, m_h, 15, m_h + 12}; }
  PlayerRect SeekTrack() const { return {18, m_h + 2, m_w - 186, m_h + 10}; }
  PlayerRect TagButton() const { return {m_w - 113, m_h, m_w - 101, m_h + 12}; }
  PlayerRect ThumbnailButton() const { return {m_w - 92, m_h, m_w - 80, m_h + 12}; }
  PlayerRect VolumeTrack() const { return {m_w - 68, m_h + 1, m_w - 18, m_h + 11}; }
  PlayerRect FullScreenButton() const { return {m_w - 12, m_h, m_w, m_h + 12}; }
  // The left end of the time text within the bar (y 1 in the bar).
  int TimeTextX() const { return m_w - 182; }

  // The pixels the progress and the marker scale on: W − 204.
  int TrackLength() const { return m_w - 204; }

  // The first area a click at (x, y) reaches.
  EPlayerArea ClickArea(int x, int y) const;
  // True where the hand cursor shows.
  bool HandCursorAt(int x, int y, bool playing, bool take) const;

  // Bar coordinates (y 0..11) of what the redraw paints; nothing when the
  // total is 0 or the track has no length.
  std::optional<PlayerRect> Progress(std::uint32_t indexed, std::uint32_t total) const;
  std::optional<PlayerRect> Marker(std::int64_t current, std::uint32_t total) const;
  PlayerRect Volume(int level) const;

  // The volume step of a click at x on the volume track: 0 (loudest) .. 12.
  int VolumeStep(int x) const;
  // The sound chunk a click at x on the seek track goes to; nothing when it
  // lies at or beyond what is indexed, or the total or the track is 0.
  std::optional<std::uint32_t> SeekTarget(int x, std::uint32_t total, std::uint32_t indexed) const;

 private:
  int m_w;
  int m_h;
};

// The output volume of a volume step: 0xFFFF >> step.
std::uint32_t PlayerVolumeForStep(int step);

// "mmm:ss" of a sound chunk count: trunc(chunks × 0.24993 + 0.5) seconds.
std::string PlayerChunkTime(std::int64_t chunks);
// "%s/%s" of the current and the total time.
std::string PlayerTimeText(std::int64_t current, std::uint32_t total);

// The most sound chunks "mmm:ss" holds (999:59).
inline constexpr std::uint32_t kPlayerMostChunksShown = 240065;
// The total the bar, the seek track and the script's times stand on: the
// header's count of sound chunks, or the chunks the index has found when the
// header claims more than the bar can show (web data is not trusted).
std::uint32_t PlayerShownTotal(std::uint32_t headerTotal, std::uint32_t found);
