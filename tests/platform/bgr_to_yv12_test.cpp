#include "platform/bgr_to_yv12.h"

#include <gtest/gtest.h>
#include <xvid.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/video_format.h"

namespace {

// A DIB of noise (every value of each colour occurs), with its row padding.
std::vector<uint8_t> Noise(int width, int height, uint32_t seed) {
  std::vector<uint8_t> bytes(static_cast<size_t>(DibStride(width, 24)) * static_cast<size_t>(height));
  for (uint8_t& byte : bytes) {
    seed = seed * 1103515245u + 12345u;
    byte = static_cast<uint8_t>(seed >> 24);
  }
  return bytes;
}

// Two pictures (a key frame and a predicted one) coded by libxvidcore at the
// finest quantiser, so that any sample differing in its input shows in the
// stream: either the DIBs as BGR, converted by libxvidcore, or the planes
// BgrToYv12 makes of them.
std::vector<uint8_t> Encode(int width, int height, bool bottomUp, bool ownPlanes,
                            const std::vector<std::vector<uint8_t>>& pictures) {
  xvid_gbl_init_t init{};
  init.version = XVID_VERSION;
  xvid_global(nullptr, XVID_GBL_INIT, &init, nullptr);
  xvid_enc_create_t create{};
  create.version = XVID_VERSION;
  create.width = width;
  create.height = height;
  create.fincr = 1;
  create.fbase = 25;
  create.max_key_interval = 10;
  if (xvid_encore(nullptr, XVID_ENC_CREATE, &create, nullptr) < 0) return {};
  const size_t stride = DibStride(width, 24);
  const size_t luma = static_cast<size_t>(width) * static_cast<size_t>(height);
  std::vector<uint8_t> planes(luma * 3 / 2);
  std::vector<uint8_t> stream, chunk(luma * 6 + 1024);
  for (const std::vector<uint8_t>& picture : pictures) {
    xvid_enc_frame_t frame{};
    frame.version = XVID_VERSION;
    if (ownPlanes) {
      const Yv12Planes out{planes.data(), planes.data() + luma, planes.data() + luma * 5 / 4,
                           static_cast<size_t>(width), static_cast<size_t>(width) / 2};
      BgrToYv12(picture.data(), stride, width, height, bottomUp, out);
      frame.input.csp = XVID_CSP_PLANAR;
      frame.input.plane[0] = out.y;
      frame.input.plane[1] = out.u;
      frame.input.plane[2] = out.v;
      frame.input.stride[0] = width;
      frame.input.stride[1] = frame.input.stride[2] = width / 2;
    } else {
      frame.input.csp = bottomUp ? (XVID_CSP_BGR | XVID_CSP_VFLIP) : XVID_CSP_BGR;
      frame.input.plane[0] = const_cast<uint8_t*>(picture.data());
      frame.input.stride[0] = static_cast<int>(stride);
    }
    frame.vop_flags = XVID_VOP_HALFPEL | XVID_VOP_INTER4V;
    frame.motion = XVID_ME_ADVANCEDDIAMOND16 | XVID_ME_HALFPELREFINE16;
    frame.type = XVID_TYPE_AUTO;
    frame.quant = 1;
    frame.bitstream = chunk.data();
    frame.length = static_cast<int>(chunk.size());
    const int bytes = xvid_encore(create.handle, XVID_ENC_ENCODE, &frame, nullptr);
    if (bytes > 0) stream.insert(stream.end(), chunk.begin(), chunk.begin() + bytes);
  }
  xvid_encore(create.handle, XVID_ENC_DESTROY, nullptr, nullptr);
  return stream;
}

// Widths below, at and between libxvidcore's 16-pixel steps (it converts the
// rest of a row apart), with and without row padding, both row orders.
TEST(BgrToYv12, GivesLibxvidcoresOwnConversionByteForByte) {
  struct Case { int width, height; };
  const Case cases[] = {{2, 2}, {6, 4}, {14, 2}, {16, 16}, {22, 14}, {34, 18}, {62, 46},
                        {98, 2}, {160, 120}, {322, 242}, {638, 478}, {640, 480}};
  uint32_t seed = 7;
  for (const Case& c : cases) {
    for (const bool bottomUp : {true, false}) {
      const std::vector<std::vector<uint8_t>> pictures = {Noise(c.width, c.height, seed++),
                                                          Noise(c.width, c.height, seed++)};
      const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) +
                               (bottomUp ? " bottom-up" : " top-down");
      const std::vector<uint8_t> theirs = Encode(c.width, c.height, bottomUp, false, pictures);
      ASSERT_FALSE(theirs.empty()) << what;
      EXPECT_EQ(Encode(c.width, c.height, bottomUp, true, pictures), theirs) << what;
    }
  }
}

// The extremes of the arithmetic: black, white and each colour at full.
TEST(BgrToYv12, ConvertsFlatColoursToStudioRange) {
  struct Case { uint8_t b, g, r, y, u, v; };
  const Case cases[] = {{0, 0, 0, 16, 128, 128},     {255, 255, 255, 235, 128, 128},
                        {255, 0, 0, 41, 240, 110},   {0, 255, 0, 145, 54, 34},
                        {0, 0, 255, 82, 90, 240}};
  for (const Case& c : cases) {
    std::vector<uint8_t> picture(static_cast<size_t>(DibStride(40, 24)) * 4);
    for (size_t i = 0; i + 2 < picture.size(); i += 3) {
      picture[i] = c.b;
      picture[i + 1] = c.g;
      picture[i + 2] = c.r;
    }
    std::vector<uint8_t> y(40 * 4), u(20 * 2), v(20 * 2);
    BgrToYv12(picture.data(), DibStride(40, 24), 40, 4, true, Yv12Planes{y.data(), u.data(), v.data(), 40, 20});
    EXPECT_EQ(y, std::vector<uint8_t>(y.size(), c.y)) << int{c.b} << "," << int{c.g} << "," << int{c.r};
    EXPECT_EQ(u, std::vector<uint8_t>(u.size(), c.u));
    EXPECT_EQ(v, std::vector<uint8_t>(v.size(), c.v));
  }
}

}  // namespace
