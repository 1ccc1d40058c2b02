/*
 * Converts each pixel pair with chroma terms computed once for the pair, in fixed point, and
 * clamps every channel sum by looking it up in a table that signed sums index directly.
 */
#include "media/yuy2_converter.h"

#include <array>

namespace {

// Index v - kYuy2SumMin gives v saturated to 0 … 255.
constexpr std::array<uint8_t, kYuy2SumMax - kYuy2SumMin + 1> kClampTable = [] {
  std::array<uint8_t, kYuy2SumMax - kYuy2SumMin + 1> table{};
  for (int v = kYuy2SumMin; v <= kYuy2SumMax; ++v)
    table[static_cast<size_t>(v - kYuy2SumMin)] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
  return table;
}();

// The pointer is shifted so the signed sum itself is the index: kClamp[-278] is the table's first
// entry.
constexpr const uint8_t* kClamp = kClampTable.data() - kYuy2SumMin;

struct SChroma {
  int blue, green, red;
};

inline SChroma ChromaOf(int u, int v) {
  return {((u - 128) * 132252) >> 16,
          (((128 - u) * 3203) >> 13) + (((128 - v) * 1665) >> 11),
          ((v - 128) * 104595) >> 16};
}

inline void WritePixel(uint8_t* out, int luma, const SChroma& chroma) {
  // Luma 16 gives y = 0. The chroma terms are added to this before clamping.
  const int y = ((luma - 16) * 76284) >> 16;
  out[0] = kClamp[y + chroma.blue];
  out[1] = kClamp[y + chroma.green];
  out[2] = kClamp[y + chroma.red];
}

}  // namespace

size_t Yuy2RowBytes(int width) { return width > 0 ? static_cast<size_t>((width + 1) / 2) * 4 : 0; }

size_t Yuy2FrameBytes(int width, int height) {
  return height > 0 ? Yuy2RowBytes(width) * static_cast<size_t>(height) : 0;
}

size_t Rgb24FrameBytes(int width, int height) {
  return width > 0 && height > 0 ? static_cast<size_t>(width) * 3 * static_cast<size_t>(height) : 0;
}

void ConvertYuy2ToRgb24(const uint8_t* source, uint8_t* destination, int width, int height) {
  if (source == nullptr || destination == nullptr || width <= 0 || height <= 0) return;
  const size_t sourceRow = Yuy2RowBytes(width);
  const size_t destinationRow = static_cast<size_t>(width) * 3;
  const int pairs = width / 2;
  for (int row = 0; row < height; ++row) {
    const uint8_t* in = source + static_cast<size_t>(row) * sourceRow;
    // The rows are flipped: for height 480, source row 0 fills destination row 479.
    uint8_t* out = destination + static_cast<size_t>(height - 1 - row) * destinationRow;
    for (int pair = 0; pair < pairs; ++pair, in += 4, out += 6) {
      const SChroma chroma = ChromaOf(in[1], in[3]);
      WritePixel(out, in[0], chroma);
      WritePixel(out + 3, in[2], chroma);
    }
    // After the loop, in and out point at the last group and the last pixel, so only one pixel is
    // written. Width 5 gives a 12-byte row whose last group is bytes 8 to 11, so in[3] stays
    // inside the row.
    if (width % 2 != 0) WritePixel(out, in[0], ChromaOf(in[1], in[3]));
  }
}
