#include "platform/bgr_to_yv12.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ORVANTA_BGR_SSSE3 1
#endif

namespace {

constexpr int32_t kYR = 2105, kYG = 4129, kYB = 803;
constexpr int32_t kUR = 1212, kUG = 2384, kUB = 3596;
constexpr int32_t kVR = 3596, kVG = 3015, kVB = 582;

uint8_t Luma(const uint8_t* p) {
  return static_cast<uint8_t>(((kYR * p[2] + kYG * p[1] + kYB * p[0] + 4096) >> 13) + 16);
}

// The block of two pixels from each of two rows starting at x.
void Chroma(const uint8_t* s0, const uint8_t* s1, int x, uint8_t* u, uint8_t* v) {
  const int32_t b = s0[3 * x] + s0[3 * x + 3] + s1[3 * x] + s1[3 * x + 3];
  const int32_t g = s0[3 * x + 1] + s0[3 * x + 4] + s1[3 * x + 1] + s1[3 * x + 4];
  const int32_t r = s0[3 * x + 2] + s0[3 * x + 5] + s1[3 * x + 2] + s1[3 * x + 5];
  *u = static_cast<uint8_t>(((-kUR * r - kUG * g + kUB * b + 16384) >> 15) + 128);
  *v = static_cast<uint8_t>(((kVR * r - kVG * g - kVB * b + 16384) >> 15) + 128);
}

// Luma of pixels [from, width) and chroma of the blocks from `from` on.
void RowPairTail(const uint8_t* s0, const uint8_t* s1, int from, int width, uint8_t* y0, uint8_t* y1, uint8_t* u,
                 uint8_t* v) {
  for (int x = from; x < width; ++x) {
    y0[x] = Luma(s0 + 3 * x);
    y1[x] = Luma(s1 + 3 * x);
  }
  for (int x = from; x < width; x += 2) Chroma(s0, s1, x, u + x / 2, v + x / 2);
}

using RowPairFunction = void (*)(const uint8_t*, const uint8_t*, int, uint8_t*, uint8_t*, uint8_t*, uint8_t*);

void RowPairPlain(const uint8_t* s0, const uint8_t* s1, int width, uint8_t* y0, uint8_t* y1, uint8_t* u,
                  uint8_t* v) {
  RowPairTail(s0, s1, 0, width, y0, y1, u, v);
}

#ifdef ORVANTA_BGR_SSSE3
// Eight pixels' luma from 24 bytes (reads 28: the caller leaves the slack).
__attribute__((target("ssse3"))) __m128i Luma8(const uint8_t* s) {
  const __m128i bg = _mm_setr_epi8(0, -1, 1, -1, 3, -1, 4, -1, 6, -1, 7, -1, 9, -1, 10, -1);
  const __m128i r1 = _mm_setr_epi8(2, -1, -1, -1, 5, -1, -1, -1, 8, -1, -1, -1, 11, -1, -1, -1);
  const __m128i one = _mm_set1_epi32(0x00010000);            // (r, 1) pairs
  const __m128i cbg = _mm_set1_epi32((kYG << 16) | kYB);      // b * 803 + g * 4129
  const __m128i cr = _mm_set1_epi32((4096 << 16) | kYR);      // r * 2105 + 4096
  const __m128i add = _mm_set1_epi32(16);
  __m128i half[2];
  for (int i = 0; i < 2; ++i) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 12 * i));
    const __m128i sum = _mm_add_epi32(_mm_madd_epi16(_mm_shuffle_epi8(p, bg), cbg),
                                      _mm_madd_epi16(_mm_or_si128(_mm_shuffle_epi8(p, r1), one), cr));
    half[i] = _mm_add_epi32(_mm_srai_epi32(sum, 13), add);
  }
  return _mm_packs_epi32(half[0], half[1]);  // 16-bit; packed to bytes by the caller
}

// Per colour, the sums of the two pixel pairs of 12 bytes (reads 16) as
// 16-bit (b, g, r, 0) twice.
__attribute__((target("ssse3"))) __m128i PairSums(const uint8_t* s) {
  const __m128i first = _mm_setr_epi8(0, -1, 1, -1, 2, -1, -1, -1, 6, -1, 7, -1, 8, -1, -1, -1);
  const __m128i second = _mm_setr_epi8(3, -1, 4, -1, 5, -1, -1, -1, 9, -1, 10, -1, 11, -1, -1, -1);
  const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  return _mm_add_epi16(_mm_shuffle_epi8(p, first), _mm_shuffle_epi8(p, second));
}

// U and V of two blocks as 32-bit (U0, U1, V0, V1).
__attribute__((target("ssse3"))) __m128i Chroma2(const uint8_t* s0, const uint8_t* s1) {
  const __m128i cu = _mm_setr_epi16(kUB, -kUG, -kUR, 0, kUB, -kUG, -kUR, 0);
  const __m128i cv = _mm_setr_epi16(-kVB, -kVG, kVR, 0, -kVB, -kVG, kVR, 0);
  const __m128i sums = _mm_add_epi16(PairSums(s0), PairSums(s1));
  const __m128i uv = _mm_hadd_epi32(_mm_madd_epi16(sums, cu), _mm_madd_epi16(sums, cv));
  return _mm_add_epi32(_mm_srai_epi32(_mm_add_epi32(uv, _mm_set1_epi32(16384)), 15), _mm_set1_epi32(128));
}

__attribute__((target("ssse3"))) void RowPairSsse3(const uint8_t* s0, const uint8_t* s1, int width, uint8_t* y0,
                                                   uint8_t* y1, uint8_t* u, uint8_t* v) {
  // Sixteen pixels a step; every load stays inside the row's 3 * width bytes.
  int x = 0;
  for (; 3 * x + 48 + 4 <= 3 * width; x += 16) {
    for (int row = 0; row < 2; ++row) {
      const uint8_t* s = row == 0 ? s0 : s1;
      uint8_t* y = row == 0 ? y0 : y1;
      const __m128i luma = _mm_packus_epi16(Luma8(s + 3 * x), Luma8(s + 3 * x + 24));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(y + x), luma);
    }
    __m128i blocks[4];
    for (int i = 0; i < 4; ++i) blocks[i] = Chroma2(s0 + 3 * x + 12 * i, s1 + 3 * x + 12 * i);
    // (U0 U1 V0 V1)(U2 U3 V2 V3)... -> 8 U bytes and 8 V bytes
    const __m128i lo = _mm_packs_epi32(blocks[0], blocks[1]);  // U0 U1 V0 V1 U2 U3 V2 V3
    const __m128i hi = _mm_packs_epi32(blocks[2], blocks[3]);  // U4 U5 V4 V5 U6 U7 V6 V7
    const __m128i bytes = _mm_packus_epi16(lo, hi);
    const __m128i order = _mm_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15);
    const __m128i split = _mm_shuffle_epi8(bytes, order);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(u + x / 2), split);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(v + x / 2), _mm_srli_si128(split, 8));
  }
  RowPairTail(s0, s1, x, width, y0, y1, u, v);
}
#endif

RowPairFunction ChooseRowPair() {
#ifdef ORVANTA_BGR_SSSE3
  if (__builtin_cpu_supports("ssse3")) return RowPairSsse3;
#endif
  return RowPairPlain;
}

}  // namespace

void BgrToYv12(const uint8_t* bgr, size_t stride, int width, int height, bool bottomUp, const Yv12Planes& planes) {
  static const RowPairFunction rowPair = ChooseRowPair();
  for (int row = 0; row + 1 < height; row += 2) {
    const uint8_t* s0 = bgr + static_cast<size_t>(bottomUp ? height - 1 - row : row) * stride;
    const uint8_t* s1 = bottomUp ? s0 - stride : s0 + stride;
    rowPair(s0, s1, width, planes.y + static_cast<size_t>(row) * planes.yStride,
            planes.y + static_cast<size_t>(row + 1) * planes.yStride, planes.u + static_cast<size_t>(row / 2) * planes.uvStride,
            planes.v + static_cast<size_t>(row / 2) * planes.uvStride);
  }
}
