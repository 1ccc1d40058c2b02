// YUY2 camera pictures to 24-bit bottom-up BGR.
#include "media/yuy2_converter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

struct Bgr {
  int blue, green, red;
  bool operator==(const Bgr&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Bgr& p) {
  return os << "(" << p.blue << ", " << p.green << ", " << p.red << ")";
}

// The first pixel of a 2 × 1 picture.
Bgr ConvertOne(int y, int u, int v) {
  const std::array<uint8_t, 4> source{static_cast<uint8_t>(y), static_cast<uint8_t>(u), static_cast<uint8_t>(y),
                                      static_cast<uint8_t>(v)};
  std::array<uint8_t, 6> out{};
  ConvertYuy2ToRgb24(source.data(), out.data(), 2, 1);
  EXPECT_TRUE(std::equal(out.begin(), out.begin() + 3, out.begin() + 3)) << "both pixels share Y";
  return {out[0], out[1], out[2]};
}

TEST(Yuy2Converter, KnownValuesAndSaturation) {
  struct Case { int y, u, v; Bgr expected; };
  const Case cases[] = {
      {16, 128, 128, {0, 0, 0}},          // black
      {235, 128, 128, {254, 254, 254}},   // white as the arithmetic has it
      {255, 128, 128, {255, 255, 255}},   // y 278 clamped
      {0, 128, 128, {0, 0, 0}},           // y -19 clamped
      {128, 0, 128, {0, 180, 130}},       // U 0: blue to 0, green up
      {128, 255, 128, {255, 80, 130}},    // U 255: blue to 255
      {128, 128, 0, {130, 234, 0}},       // V 0: red to 0
      {128, 128, 255, {130, 26, 255}},    // V 255: red to 255
      {255, 0, 0, {19, 255, 73}},         // the highest green sum, 432
      {0, 255, 255, {237, 0, 183}},       // the lowest green sum, -173
      {255, 255, 255, {255, 124, 255}},   // the highest sum, 534
      {0, 0, 0, {0, 135, 0}},             // the lowest sum, -278
  };
  for (const Case& c : cases)
    EXPECT_EQ(ConvertOne(c.y, c.u, c.v), c.expected) << "Y " << c.y << " U " << c.u << " V " << c.v;
}

TEST(Yuy2Converter, CloseToTheFloatingPointConversion) {
  // Each term is floored by the integer arithmetic: blue and red (two terms)
  // lie within one below the floored exact value, green (three terms) within
  // two.
  auto clamp = [](double v) { return std::clamp(static_cast<int>(std::floor(v)), 0, 255); };
  int worst[3] = {0, 0, 0};
  for (int y = 0; y < 256; y += 5) {
    for (int u = 0; u < 256; u += 3) {
      for (int v = 0; v < 256; v += 3) {
        const double luma = (y - 16) * 1.164;
        const Bgr exact{clamp(luma + 2.018 * (u - 128)), clamp(luma - 0.391 * (u - 128) - 0.813 * (v - 128)),
                        clamp(luma + 1.596 * (v - 128))};
        const Bgr got = ConvertOne(y, u, v);
        const int differences[3] = {got.blue - exact.blue, got.green - exact.green, got.red - exact.red};
        for (int i = 0; i < 3; ++i) {
          ASSERT_LE(differences[i], 1) << "Y " << y << " U " << u << " V " << v;
          worst[i] = std::min(worst[i], differences[i]);
        }
      }
    }
  }
  EXPECT_GE(worst[0], -1);
  EXPECT_GE(worst[1], -2);
  EXPECT_GE(worst[2], -1);
}

TEST(Yuy2Converter, A320WideRowIs160GroupsAndRowsAreFlipped) {
  const int width = 320, height = 2;
  std::vector<uint8_t> source(Yuy2FrameBytes(width, height));
  // Row 0: pixel x has Y 16 + x / 2 + x % 2, so every group shows; row 1 black.
  for (int group = 0; group < 160; ++group) {
    uint8_t* in = source.data() + group * 4;
    in[0] = static_cast<uint8_t>(16 + group);
    in[1] = 128;
    in[2] = static_cast<uint8_t>(17 + group);
    in[3] = 128;
    uint8_t* second = in + Yuy2RowBytes(width);
    second[0] = second[2] = 16;
    second[1] = second[3] = 128;
  }
  std::vector<uint8_t> out(Rgb24FrameBytes(width, height), 0xAA);
  ConvertYuy2ToRgb24(source.data(), out.data(), width, height);
  const uint8_t* lastRow = out.data() + width * 3;  // destination row 1: source row 0
  for (int x = 0; x < width; ++x) {
    const int luma = 16 + x / 2 + x % 2;
    EXPECT_EQ(lastRow[x * 3], std::clamp(((luma - 16) * 76284) >> 16, 0, 255)) << x;
  }
  EXPECT_TRUE(std::all_of(out.begin(), out.begin() + width * 3, [](uint8_t b) { return b == 0; }));
}

TEST(Yuy2Converter, AnOddWidthStaysWithinItsRows) {
  const int width = 321, height = 3;
  // Exact sizes on the heap, so the address sanitizer sees any stray byte.
  std::vector<uint8_t> source(Yuy2FrameBytes(width, height), 128);
  for (int row = 0; row < height; ++row) {
    uint8_t* lastGroup = source.data() + row * Yuy2RowBytes(width) + 160 * 4;
    lastGroup[0] = 255;  // the odd pixel
  }
  std::vector<uint8_t> out(Rgb24FrameBytes(width, height));
  ConvertYuy2ToRgb24(source.data(), out.data(), width, height);
  for (int row = 0; row < height; ++row) {
    const uint8_t* pixel = out.data() + (row * width + width - 1) * 3;
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 255);
    EXPECT_EQ(pixel[2], 255);
  }
  EXPECT_EQ(Yuy2FrameBytes(width, height), 161u * 4 * 3);
}

}  // namespace
