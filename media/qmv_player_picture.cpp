/*
 * Keeps the QMV player's decoded picture under one lock. A single chunk decodes straight into the
 * display buffer. A run from a key frame decodes into a scratch buffer that is then swapped in.
 * The pause mark is stamped over the display at most once per picture, and Copy hands out a
 * snapshot.
 */
#include "media/qmv_player_picture.h"

#include <algorithm>
#include <cstring>

#include "platform/video_format.h"

void DrawQmvPauseMark(std::span<std::uint8_t> picture, int width, int height, std::span<const std::uint8_t> mark) {
  // The mark must be exactly kQmvPauseBytes, and the buffer must hold height padded rows;
  // otherwise nothing is drawn.
  if (mark.size() != kQmvPauseBytes || width <= 0 || height <= 0) return;
  const std::size_t stride = DibStride(width, 24);
  if (picture.size() < stride * static_cast<std::size_t>(height)) return;
  // Centred; when the picture is smaller than the mark, left or bottom goes negative and the rows
  // and columns outside are skipped.
  const int left = (width - kQmvPauseSide) / 2;
  const int bottom = (height - kQmvPauseSide) / 2;
  for (int i = 0; i < kQmvPauseSide; ++i) {
    const int y = bottom + i;
    if (y < 0 || y >= height) continue;
    for (int j = 0; j < kQmvPauseSide; ++j) {
      const int x = left + j;
      if (x < 0 || x >= width) continue;
      const std::uint8_t* from = mark.data() + (static_cast<std::size_t>(i) * kQmvPauseSide + j) * 3;
      // Black mark pixels are transparent and leave the picture underneath showing.
      if (from[0] == 0 && from[1] == 0 && from[2] == 0) continue;
      std::memcpy(picture.data() + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 3, from, 3);
    }
  }
}

CQmvPicture::CQmvPicture(int width, int height, std::unique_ptr<IAviVideoDecoder> decoder,
                         std::vector<std::uint8_t> pauseMark)
    : m_width(width),
      m_height(height),
      m_decoder(std::move(decoder)),
      m_display(DibImageBytes(Rgb24Format(width, height)), 0),
      m_scratch(m_display.size(), 0),
      m_pauseMark(std::move(pauseMark)) {}

bool CQmvPicture::Decode(std::span<const std::uint8_t> chunk, std::uint32_t flags) {
  std::lock_guard lock(m_mutex);
  if (!m_decoder) return false;
  // The new picture covers any mark, so the mark may be drawn again.
  m_pauseDrawn = false;
  return m_decoder->Decode(chunk, m_display, flags);
}

void CQmvPicture::DecodeRun(const std::vector<std::vector<std::uint8_t>>& chunks,
                            const std::vector<std::uint32_t>& flags) {
  std::lock_guard lock(m_mutex);
  // With nothing to decode (the target is a key frame itself) the picture
  // shown stays, rather than turning black.
  if (!m_decoder || chunks.empty()) return;
  // A run starts from a black picture; at most min(chunks, flags) chunks are decoded.
  std::fill(m_scratch.begin(), m_scratch.end(), 0);
  for (std::size_t i = 0; i < chunks.size() && i < flags.size(); ++i) m_decoder->Decode(chunks[i], m_scratch, flags[i]);
  // The swap shows the finished picture at once, and the old display becomes the next run's
  // scratch.
  m_display.swap(m_scratch);
  m_pauseDrawn = false;
}

void CQmvPicture::DrawPauseMark() {
  std::lock_guard lock(m_mutex);
  DrawPauseMarkLocked();
}

void CQmvPicture::DrawPauseMarkLocked() {
  if (m_pauseDrawn) return;
  DrawQmvPauseMark(m_display, m_width, m_height, m_pauseMark);
  m_pauseDrawn = true;
}

void CQmvPicture::ClearPauseMark() {
  std::lock_guard lock(m_mutex);
  // Only the flag is cleared; the mark's pixels stay until a decode replaces the picture.
  m_pauseDrawn = false;
}

std::vector<std::uint8_t> CQmvPicture::Copy() const {
  std::lock_guard lock(m_mutex);
  return m_display;
}
