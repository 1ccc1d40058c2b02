/*
 * Builds the kernels from shared helpers. RunningPositions gives each source index its offset, and
 * LastSources turns those offsets into a table, for each destination index, of the last source
 * landing on it. StretchBlit joins the landing columns into segments, so each row takes one memcpy
 * per segment. RectCopyBlit and RowPushBlit clip ranges of whole rows. RowScaleBlit reuses the row
 * table, and ColumnWarpBlit plans a CColumnWarp and draws every destination row. Null bits return
 * with nothing written.
 */
#include "drovi/editing/transition_kernels.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "drovi/editing/transition_column_warp.h"

namespace {

// Which source index lands last on each destination index: the later source
// wins, so only that one needs copying. -1 where none lands.
void LastSources(int offset, const std::vector<int>& positions, int sourceStart, int sourceLimit, int destinationLimit,
                 std::vector<int>& lastSource) {
  // Keeping only the last write copies each destination pixel once. For example, positions 0, 0, 1
  // at offset 0 give [sourceStart + 1, sourceStart + 2]. A negative limit gives an empty table.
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
    // A segment grows only when both columns advance by one. For example, (x 4, i 2, length 2)
    // followed by (6, 4) becomes length 3, while (6, 5), which skips a source column, starts a new
    // segment.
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

}  // namespace

void StretchBlit(int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh, const ConstDibPicture& source,
                 const DibPicture& destination) {
  if (source.bits == nullptr || destination.bits == nullptr || sw <= 0 || sh <= 0) return;
  std::vector<int> positions;
  std::vector<int> columnFrom;
  std::vector<int> rowFrom;
  RunningPositions(dw, sw, positions);
  LastSources(dx, positions, sx, source.width, destination.width, columnFrom);
  // The positions vector can be reused here because LastSources has already turned the column
  // positions into columnFrom.
  RunningPositions(dh, sh, positions);
  LastSources(dy, positions, sy, source.height, destination.height, rowFrom);
  // The columns some source pixel lands on, with their source column.
  std::vector<Segment> columns;
  // The segments are built once and applied to every row that some source row lands on.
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
    // A row outside either picture is skipped on its own, and the rows around it are still copied.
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
  // Clamping keeps both byte counts at zero or above.
  x = std::clamp(x, 0, w);
  const ConstDibPicture& lead = direction == 0 ? a : b;   // columns x .. w - 1 first
  const ConstDibPicture& trail = direction == 0 ? b : a;  // then columns 0 .. x - 1
  const int top = std::max(firstRow, 0);
  const int bottom = std::min({firstRow + rows, a.height, b.height, destination.height});
  const size_t leadBytes = static_cast<size_t>(w - x) * kDibPixelBytes;
  const size_t trailBytes = static_cast<size_t>(x) * kDibPixelBytes;
  for (int r = top; r < bottom; ++r) {
    uint8_t* to = destination.Row(r);
    // For w = 10 and x = 3, lead columns 3..9 fill 0..6 and trail columns 0..2 fill 7..9.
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
  // With sourceStart 0, position i is source row i, and rows past the source's height are left
  // out.
  LastSources(d, positions, 0, source.height, destination.height, rowFrom);
  const size_t bytes = static_cast<size_t>(w) * kDibPixelBytes;
  for (size_t y = 0; y < rowFrom.size(); ++y) {
    if (rowFrom[y] >= 0) std::memcpy(destination.Row(static_cast<int>(y)), source.Row(rowFrom[y]), bytes);
  }
}

void ColumnWarpBlit(int x0, int span, int h2, int count, const ConstDibPicture& source,
                    const DibPicture& destination, std::span<const int> profile, bool profileFromRight) {
  if (source.bits == nullptr || destination.bits == nullptr) return;
  // A fresh plan is made on every call, so the row tables CColumnWarp keeps are not shared between
  // calls.
  CColumnWarp warp;
  warp.Plan(x0, span, h2, count, source, destination.width, destination.height, profile, profileFromRight);
  for (int y = 0; y < destination.height; ++y) warp.DrawRow(y, destination);
}
