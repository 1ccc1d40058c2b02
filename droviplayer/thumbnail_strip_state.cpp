/*
 * Keeps the strip's first shown entry within 0..Maximum. Line and page steps move it by one and
 * stop at either end, and Thumb ignores positions outside the range. EntryAt counts 60-pixel rows
 * from the first shown entry. For example, with first 2, y 130 gives entry 2 + 130 / 60 = 4.
 */
#include "droviplayer/thumbnail_strip_state.h"

#include <algorithm>

// A negative count is treated as an empty strip.
CThumbnailStripState::CThumbnailStripState(int count) : m_count(std::max(0, count)) {}

int CThumbnailStripState::Maximum() const { return std::max(0, m_count - kShownEntries); }

void CThumbnailStripState::LineUp() {
  if (m_first > 0) --m_first;
}

void CThumbnailStripState::LineDown() {
  if (m_first + kShownEntries < m_count) ++m_first;
}

void CThumbnailStripState::Thumb(int p) {
  if (p >= 0 && p <= Maximum()) m_first = p;
}

std::optional<int> CThumbnailStripState::EntryAt(int y) const {
  if (y < 0) return std::nullopt;
  const int entry = m_first + y / kEntryHeight;
  if (entry >= m_count) return std::nullopt;
  return entry;
}
