#pragma once
// The column warp of transition_kernels.h (ColumnWarpBlit) planned once and
// drawn row by row: a fold builds each picture from two warps and a cleared
// picture, and drawing row y of both right after clearing it keeps the row
// in the cache instead of passing over the whole picture three times. Every
// destination row depends only on the plan and the source, so drawing the
// rows in any order, interleaved with other row-wise work, writes the same
// bytes as ColumnWarpBlit.
#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "drovi/editing/dib_picture.h"

class CColumnWarp {
 public:
  // The warp of ColumnWarpBlit with the same arguments, into a destination of
  // destinationWidth x destinationHeight. The source must outlive the plan's
  // use and stay unchanged.
  void Plan(int x0, int span, int h2, int count, const ConstDibPicture& source, int destinationWidth,
            int destinationHeight, std::span<const int> profile, bool profileFromRight);
  // Writes the plan's pixels of destination row y (from the top); the
  // destination has the planned size.
  void DrawRow(int y, const DibPicture& destination) const;

 private:
  // Pixels side by side in a destination row, taken from increasing source
  // columns of one source row: pixel k goes to byte target + 3k from byte
  // m_sources[first + k] of the source row.
  struct Block {
    uint32_t target;
    uint32_t first;
    uint32_t count;
  };
  // The kept columns of one profile value: blocks first .. end - 1.
  struct Run {
    int value;
    uint32_t first;
    uint32_t end;
  };

  ConstDibPicture m_source;
  int m_height = 0;
  std::vector<int> m_positions;
  std::vector<Run> m_runs;
  std::vector<Block> m_blocks;
  std::vector<uint32_t> m_sources;
  // The rows of a value: for each destination row the byte offset (from
  // the source's bits) of the source row landing last on it, kNoRow where
  // none does. Kept from plan to plan (a fold's values recur from one
  // picture to the next) while h2 and the source's and destination's rows
  // stay as they were.
  static constexpr ptrdiff_t kNoRow = -1;
  struct TableKey {
    int h2 = -1;
    int sourceHeight = -1;
    uint32_t sourceStride = 0;
    int height = -1;
    bool operator==(const TableKey&) const = default;
  };
  const std::vector<ptrdiff_t>& RowsOfValue(int value, int h2);
  std::unordered_map<int, std::vector<ptrdiff_t>> m_rowsOfValue;
  TableKey m_tableKey;
  // Each run's rows (tables of m_rowsOfValue).
  std::vector<const ptrdiff_t*> m_rowsOfRun;
};
