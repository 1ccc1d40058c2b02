#pragma once
// The picture the player shows, together with the decoder that draws into
// it: the first-picture decode, the video clock, Pause and Seek all decode
// into the one display buffer, so one lock guards both. Readers copy the
// picture out under the lock.
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "media/avi_video_decoder.h"

// The "paused" mark drawn over the picture: 72 × 72 pixels, 24 bits,
// bottom-up rows.
inline constexpr int kQmvPauseSide = 72;
inline constexpr std::size_t kQmvPauseBytes = kQmvPauseSide * kQmvPauseSide * 3;

// Draws mark centred on a 24-bit bottom-up picture of width × height with
// rows of stride bytes; pixels whose three bytes are 0 are left out and the
// parts outside the picture are clipped. A mark of the wrong size draws
// nothing.
void DrawQmvPauseMark(std::span<std::uint8_t> picture, int width, int height, std::span<const std::uint8_t> mark);

class CQmvPicture {
 public:
  CQmvPicture(int width, int height, std::unique_ptr<IAviVideoDecoder> decoder, std::vector<std::uint8_t> pauseMark);

  // Decodes one chunk into the display buffer.
  bool Decode(std::span<const std::uint8_t> chunk, std::uint32_t flags);
  // Decodes into a scratch picture first and shows it only when all decoded.
  void DecodeRun(const std::vector<std::vector<std::uint8_t>>& chunks, const std::vector<std::uint32_t>& flags);
  // Draws the pause mark unless it is already drawn on the current picture.
  void DrawPauseMark();
  void ClearPauseMark();

  std::vector<std::uint8_t> Copy() const;
  int Width() const { return m_width; }
  int Height() const { return m_height; }

 private:
  void DrawPauseMarkLocked();

  const int m_width;
  const int m_height;
  mutable std::mutex m_mutex;
  std::unique_ptr<IAviVideoDecoder> m_decoder;
  std::vector<std::uint8_t> m_display;
  std::vector<std::uint8_t> m_scratch;
  std::vector<std::uint8_t> m_pauseMark;
  bool m_pauseDrawn = false;
};
