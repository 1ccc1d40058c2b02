#include "drovi/editing/transition_kernels.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Which source index lands last on each destination index: the later source
// wins, so only that one needs copying. -1 where none lands.
void LastSources(int offset, const std::vector<int>& positions, int sourceStart, int sourceLimit, int destinationLimit,
                 std::vector<int>& lastSource) {
  lastSource.assign(static_cast<size_t>(std::max(destinationLimit, 0)), -1);
  for (size_t i = 0; i < positions.size(); ++i) {
    const int source = sourceStart + static_cast<int>(i);
    if (source < 0 || source >= sourceLimit) continue;
    const int target = offset + positions[i];
    if (target < 0 || target >= destinationLimit) continue;
    lastSource[static_cast<size_t>(target)] = source;
  }
}

// Destination columns x .. x + length - 1 taken from source columns
// i .. i + length - 1 of a row: a squeeze by little keeps most neighbours
// together, and a run of them is one copy.
struct Segment {
  int x;
  int i;
  int length;
};

void AddColumn(std::vector<Segment>& segments, int x, int i) {
  if (!segments.empty()) {
    Segment& last = segments.back();
    if (last.x + last.length == x && last.i + last.length == i) {
      ++last.length;
      return;
    }
  }
  segments.push_back(Segment{x, i, 1});
}

void CopySegments(const std::vector<Segment>& segments, const uint8_t* from, uint8_t* to) {
  for (const Segment& segment : segments) {
    const uint8_t* source = from + static_cast<size_t>(segment.i) * kDibPixelBytes;
    uint8_t* target = to + static_cast<size_t>(segment.x) * kDibPixelBytes;
    if (segment.length == 1) {
      std::memcpy(target, source, kDibPixelBytes);
    } else {
      std::memcpy(target, source, static_cast<size_t>(segment.length) * kDibPixelBytes);
    }
  }
}

// Pixels side by side in a destination row, taken from increasing source
// columns of a row: the pixel k of the block goes to byte target + 3k from
// byte sources[first + k] of the source row.
struct PixelBlock {
  uint32_t target;
  uint32_t first;
  uint32_t count;
};

// Copies a block: four bytes a pixel, the fourth overwritten by the next
// pixel, and three for the last, so nothing past the block is written. Only
// the last pixel can come from a row's last column, so no read passes the
// row's end either.
void CopyBlock(const uint8_t* fromRow, uint8_t* toRow, const uint32_t* sources, const PixelBlock& block) {
  const uint32_t* from = sources + block.first;
  uint8_t* to = toRow + block.target;
  const uint32_t last = block.count - 1;
  for (uint32_t k = 0; k < last; ++k) {
    uint32_t pixel;
    std::memcpy(&pixel, fromRow + from[k], 4);
    std::memcpy(to + static_cast<size_t>(k) * kDibPixelBytes, &pixel, 4);
  }
  const uint8_t* source = fromRow + from[last];
  uint16_t low;
  std::memcpy(&low, source, 2);
  const uint8_t high = source[2];
  uint8_t* target = to + static_cast<size_t>(last) * kDibPixelBytes;
  std::memcpy(target, &low, 2);
  target[2] = high;
}

}  // namespace

void StretchBlit(int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh, const ConstDibPicture& source,
                 const DibPicture& destination) {
  if (source.bits == nullptr || destination.bits == nullptr || sw <= 0 || sh <= 0) return;
  std::vector<int> positions;
  std::vector<int> columnFrom;
  std::vector<int> rowFrom;
  RunningPositions(dw, sw, positions);
  LastSources(dx, positions, sx, source.width, destination.width, columnFrom);
  RunningPositions(dh, sh, positions);
  LastSources(dy, positions, sy, source.height, destination.height, rowFrom);
  // The columns some source pixel lands on, with their source column.
  std::vector<Segment> columns;
  for (size_t x = 0; x < columnFrom.size(); ++x) {
    if (columnFrom[x] >= 0) AddColumn(columns, static_cast<int>(x), columnFrom[x]);
  }
  for (size_t y = 0; y < rowFrom.size(); ++y) {
    if (rowFrom[y] >= 0) CopySegments(columns, source.Row(rowFrom[y]), destination.Row(static_cast<int>(y)));
  }
}

void RectCopyBlit(int sx, int dstRow, int width, int rows, int dx, int srcRow, const ConstDibPicture& source,
                  const DibPicture& destination) {
  if (source.bits == nullptr || destination.bits == nullptr) return;
  // Columns c of 0 .. width - 1 with sx + c and dx + c inside both pictures.
  const int first = std::max({0, -sx, -dx});
  const int last = std::min({width, source.width - sx, destination.width - dx});
  if (first >= last) return;
  const size_t bytes = static_cast<size_t>(last - first) * kDibPixelBytes;
  for (int r = 0; r < rows; ++r) {
    const int from = srcRow + r;
    const int to = dstRow + r;
    if (from < 0 || from >= source.height || to < 0 || to >= destination.height) continue;
    std::memcpy(destination.Row(to) + static_cast<size_t>(dx + first) * kDibPixelBytes,
                source.Row(from) + static_cast<size_t>(sx + first) * kDibPixelBytes, bytes);
  }
}

void RowPushBlit(int x, int firstRow, int rows, int width, const ConstDibPicture& a, const ConstDibPicture& b,
                 const DibPicture& destination, int direction) {
  if (a.bits == nullptr || b.bits == nullptr || destination.bits == nullptr) return;
  const int w = std::min({width, a.width, b.width, destination.width});
  if (w <= 0) return;
  x = std::clamp(x, 0, w);
  const ConstDibPicture& lead = direction == 0 ? a : b;   // columns x .. w - 1 first
  const ConstDibPicture& trail = direction == 0 ? b : a;  // then columns 0 .. x - 1
  const int top = std::max(firstRow, 0);
  const int bottom = std::min({firstRow + rows, a.height, b.height, destination.height});
  const size_t leadBytes = static_cast<size_t>(w - x) * kDibPixelBytes;
  const size_t trailBytes = static_cast<size_t>(x) * kDibPixelBytes;
  for (int r = top; r < bottom; ++r) {
    uint8_t* to = destination.Row(r);
    std::memcpy(to, lead.Row(r) + trailBytes, leadBytes);
    std::memcpy(to + leadBytes, trail.Row(r), trailBytes);
  }
}

void RowScaleBlit(int d, int width, int span, int count, const ConstDibPicture& source,
                  const DibPicture& destination) {
  if (source.bits == nullptr || destination.bits == nullptr || count <= 0) return;
  const int w = std::min({width, source.width, destination.width});
  if (w <= 0) return;
  std::vector<int> positions;
  std::vector<int> rowFrom;
  RunningPositions(span, count, positions);
  LastSources(d, positions, 0, source.height, destination.height, rowFrom);
  const size_t bytes = static_cast<size_t>(w) * kDibPixelBytes;
  for (size_t y = 0; y < rowFrom.size(); ++y) {
    if (rowFrom[y] >= 0) std::memcpy(destination.Row(static_cast<int>(y)), source.Row(rowFrom[y]), bytes);
  }
}

void ColumnWarpBlit(int x0, int span, int h2, int count, const ConstDibPicture& source,
                    const DibPicture& destination, std::span<const int> profile, bool profileFromRight) {
  if (source.bits == nullptr || destination.bits == nullptr || count <= 0) return;
  std::vector<int> positions;
  RunningPositions(span, count, positions);
  const auto valueAt = [&](int i) {
    const size_t n = profile.size();
    if (i < 0 || static_cast<size_t>(i) >= n) return h2;
    return profile[profileFromRight ? n - 1 - static_cast<size_t>(i) : static_cast<size_t>(i)];
  };
  // The columns that keep a pixel, in source order, in runs of one value:
  // each column as its byte offset in a destination row and in a source row.
  // The rows a value reaches are a run around h2 that grows with the value,
  // so a column followed on the same x by one of a value at least as large
  // is overwritten wholly and left out; within a run no two columns share an
  // x.
  struct Run {
    int value;
    size_t first;  // its blocks
    size_t end;
  };
  std::vector<Run> runs;
  std::vector<PixelBlock> blocks;
  std::vector<uint32_t> sources;
  const int columns = std::min(count, source.width);
  for (int i = 0; i < columns; ++i) {
    const int x = x0 + positions[static_cast<size_t>(i)];
    if (x < 0 || x >= destination.width) continue;
    const int value = valueAt(i);
    if (i + 1 < columns && x0 + positions[static_cast<size_t>(i) + 1] == x && valueAt(i + 1) >= value) continue;
    const uint32_t target = static_cast<uint32_t>(x * kDibPixelBytes);
    if (runs.empty() || runs.back().value != value) {
      runs.push_back(Run{value, blocks.size(), blocks.size()});
    } else if (PixelBlock& block = blocks.back(); block.target + block.count * kDibPixelBytes == target) {
      ++block.count;
      sources.push_back(static_cast<uint32_t>(i * kDibPixelBytes));
      continue;
    }
    blocks.push_back(PixelBlock{target, static_cast<uint32_t>(sources.size()), 1});
    sources.push_back(static_cast<uint32_t>(i * kDibPixelBytes));
    runs.back().end = blocks.size();
  }
  // For each run the source row that lands last on each destination row:
  // row r goes to h2 + (int)((r - h2) x k).
  const size_t height = static_cast<size_t>(destination.height);
  std::vector<int> rowFrom(runs.size() * height, -1);
  for (size_t run = 0; run < runs.size(); ++run) {
    const float k = h2 != 0 ? static_cast<float>(runs[run].value) / static_cast<float>(h2) : 1.0f;
    int* from = rowFrom.data() + run * height;
    for (int r = 0; r < source.height; ++r) {
      const int y = h2 + static_cast<int>(static_cast<float>(r - h2) * k);
      if (y >= 0 && y < destination.height) from[y] = r;
    }
  }
  // Row by row; a later run still wins where it reaches the same pixel.
  for (int y = 0; y < destination.height; ++y) {
    uint8_t* to = destination.Row(y);
    for (size_t run = 0; run < runs.size(); ++run) {
      const int r = rowFrom[run * height + static_cast<size_t>(y)];
      if (r < 0) continue;
      const uint8_t* from = source.Row(r);
      for (size_t block = runs[run].first; block < runs[run].end; ++block) {
        CopyBlock(from, to, sources.data(), blocks[block]);
      }
    }
  }
}
