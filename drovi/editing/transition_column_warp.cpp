#include "drovi/editing/transition_column_warp.h"

#include <algorithm>
#include <cstring>

#include "drovi/editing/running_positions.h"

namespace {

// Copies count pixels to bytes to, to + 3, ... from the bytes the offsets
// from[k] give in fromRow: four bytes a pixel, the fourth overwritten by the
// next pixel, and three for the last, so nothing past the block is written.
// The offsets rise, so only the last pixel can come from a row's last column
// and no read passes the row's end either.
void CopyBlock(const uint8_t* fromRow, const uint32_t* from, uint8_t* to, uint32_t count) {
  const uint32_t* const last = from + (count - 1);
  // Four pixels a turn while four remain before the last, then one.
  for (; last - from >= 4; from += 4, to += 4 * kDibPixelBytes) {
    uint32_t pixels[4];
    std::memcpy(&pixels[0], fromRow + from[0], 4);
    std::memcpy(&pixels[1], fromRow + from[1], 4);
    std::memcpy(&pixels[2], fromRow + from[2], 4);
    std::memcpy(&pixels[3], fromRow + from[3], 4);
    std::memcpy(to, &pixels[0], 4);
    std::memcpy(to + 3, &pixels[1], 4);
    std::memcpy(to + 6, &pixels[2], 4);
    std::memcpy(to + 9, &pixels[3], 4);
  }
  for (; from != last; ++from, to += kDibPixelBytes) {
    uint32_t pixel;
    std::memcpy(&pixel, fromRow + *from, 4);
    std::memcpy(to, &pixel, 4);
  }
  const uint8_t* source = fromRow + *last;
  uint16_t low;
  std::memcpy(&low, source, 2);
  const uint8_t high = source[2];
  std::memcpy(to, &low, 2);
  to[2] = high;
}

}  // namespace

void CColumnWarp::Plan(int x0, int span, int h2, int count, const ConstDibPicture& source, int destinationWidth,
                       int destinationHeight, std::span<const int> profile, bool profileFromRight) {
  m_source = source;
  m_height = destinationHeight;
  m_runs.clear();
  m_blocks.clear();
  m_sources.clear();
  m_rowsOfRun.clear();
  if (source.bits == nullptr || count <= 0) return;
  RunningPositions(span, count, m_positions);
  const auto valueAt = [&](int i) {
    const size_t n = profile.size();
    if (i < 0 || static_cast<size_t>(i) >= n) return h2;
    return profile[profileFromRight ? n - 1 - static_cast<size_t>(i) : static_cast<size_t>(i)];
  };
  // The columns that keep a pixel, in source order, in runs of one value.
  // The rows a value reaches are a run around h2 that grows with the value,
  // so a column followed on the same x by one of a value at least as large
  // is overwritten wholly and left out; within a run no two columns share an
  // x, and side-by-side columns make one block.
  const int columns = std::min(count, source.width);
  for (int i = 0; i < columns; ++i) {
    const int x = x0 + m_positions[static_cast<size_t>(i)];
    if (x < 0 || x >= destinationWidth) continue;
    const int value = valueAt(i);
    if (i + 1 < columns && x0 + m_positions[static_cast<size_t>(i) + 1] == x && valueAt(i + 1) >= value) continue;
    const auto target = static_cast<uint32_t>(x * kDibPixelBytes);
    const auto blockCount = static_cast<uint32_t>(m_blocks.size());
    if (m_runs.empty() || m_runs.back().value != value) {
      m_runs.push_back(Run{value, blockCount, blockCount});
    } else if (Block& block = m_blocks.back(); block.target + block.count * kDibPixelBytes == target) {
      ++block.count;
      m_sources.push_back(static_cast<uint32_t>(i * kDibPixelBytes));
      continue;
    }
    m_blocks.push_back(Block{target, static_cast<uint32_t>(m_sources.size()), 1});
    m_sources.push_back(static_cast<uint32_t>(i * kDibPixelBytes));
    m_runs.back().end = blockCount + 1;
  }
  // Each run's rows, from the table of its value.
  m_rowsOfRun.clear();
  for (const Run& run : m_runs) m_rowsOfRun.push_back(RowsOfValue(run.value, h2).data());
}

const std::vector<ptrdiff_t>& CColumnWarp::RowsOfValue(int value, int h2) {
  const TableKey key{h2, m_source.height, m_source.stride, m_height};
  if (key != m_tableKey) {
    m_rowsOfValue.clear();
    m_tableKey = key;
  }
  auto [at, added] = m_rowsOfValue.try_emplace(value);
  if (!added) return at->second;
  // Row r goes to h2 + (int)((r - h2) x k); the last row landing on a
  // destination row wins.
  std::vector<ptrdiff_t>& rows = at->second;
  rows.assign(static_cast<size_t>(std::max(m_height, 0)), kNoRow);
  const float k = h2 != 0 ? static_cast<float>(value) / static_cast<float>(h2) : 1.0f;
  for (int r = 0; r < m_source.height; ++r) {
    const int y = h2 + static_cast<int>(static_cast<float>(r - h2) * k);
    if (y >= 0 && y < m_height) rows[static_cast<size_t>(y)] = m_source.Row(r) - m_source.bits;
  }
  return rows;
}

void CColumnWarp::DrawRow(int y, const DibPicture& destination) const {
  if (y < 0 || y >= m_height || m_runs.empty()) return;
  uint8_t* to = destination.Row(y);
  const uint32_t* sources = m_sources.data();
  const Block* blocks = m_blocks.data();
  const Run* runs = m_runs.data();
  const size_t runCount = m_runs.size();
  // The runs in order: a later run wins where it reaches the same pixel.
  for (size_t run = 0; run < runCount; ++run) {
    const ptrdiff_t offset = m_rowsOfRun[run][y];
    if (offset == kNoRow) continue;
    const uint8_t* row = m_source.bits + offset;
    for (uint32_t b = runs[run].first; b < runs[run].end; ++b) {
      CopyBlock(row, sources + blocks[b].first, to + blocks[b].target, blocks[b].count);
    }
  }
}
