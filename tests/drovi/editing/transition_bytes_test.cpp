// The exact bytes of every transition, pinned by recorded hashes: each id's
// frames as a join writes them, and the stepper's picture at every position,
// from a pair of pictures of noise (so a pixel taken from a wrong place shows)
// at sizes with and without row padding, an odd height and the 640 x 480 of
// a usual movie. A change in any kernel that moves a single byte fails here;
// the maps of transition_golden_test show where pixels go, these hashes keep
// the bytes from drifting when the kernels are made faster.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "drovi/editing/dib_picture.h"
#include "drovi/editing/transition_stepper.h"
#include "drovi/editing/transition_writer.h"

namespace {

// Bytes of a pseudo-random picture (padding included), one sequence per seed.
std::vector<uint8_t> NoisePicture(int width, int height, uint32_t seed) {
  std::vector<uint8_t> bytes(DibPictureBytes(width, height));
  uint32_t state = seed;
  for (uint8_t& byte : bytes) {
    state = state * 1664525u + 1013904223u;
    byte = static_cast<uint8_t>(state >> 24);
  }
  return bytes;
}

// FNV-1a over the bytes, carried on from hash.
uint64_t Fnv(uint64_t hash, std::span<const uint8_t> bytes) {
  for (const uint8_t byte : bytes) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  return hash;
}

constexpr uint64_t kFnvStart = 14695981039346656037ull;

std::string Hex(uint64_t hash) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// Hashes every frame and counts the silent blocks between them.
class CHashingSink : public ITransitionSink {
 public:
  bool WriteVideoFrame(const uint8_t* frame, uint32_t size) override {
    hash = Fnv(hash, std::span<const uint8_t>(frame, size));
    ++frames;
    return true;
  }
  bool WriteSilence() override {
    const uint8_t mark = 0xA5;
    hash = Fnv(hash, std::span<const uint8_t>(&mark, 1));
    return true;
  }
  uint64_t hash = kFnvStart;
  int frames = 0;
};

struct Case {
  uint32_t id;
  int width;
  int height;
  uint32_t seconds;
  const char* hash;
};

std::string CaseName(const Case& c) {
  return "Id" + std::to_string(c.id) + "_" + std::to_string(c.width) + "x" + std::to_string(c.height) + "_" +
         std::to_string(c.seconds) + "s";
}

class TransitionWrittenBytes : public ::testing::TestWithParam<Case> {};
class TransitionEveryPositionBytes : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(TransitionWrittenBytes, FramesKeepTheirRecordedHash) {
  const Case& c = GetParam();
  const std::vector<uint8_t> previous = NoisePicture(c.width, c.height, 0x50u);
  const std::vector<uint8_t> next = NoisePicture(c.width, c.height, 0x4Eu);
  TransitionRequest request;
  request.id = c.id;
  request.width = c.width;
  request.height = c.height;
  request.lengthSeconds = c.seconds;
  request.previous = previous;
  request.next = next;
  CHashingSink sink;
  ASSERT_TRUE(WriteTransition(request, sink));
  EXPECT_GT(sink.frames, 0);
  EXPECT_EQ(Hex(sink.hash), c.hash);
}

TEST_P(TransitionEveryPositionBytes, PicturesKeepTheirRecordedHash) {
  const Case& c = GetParam();
  const std::vector<uint8_t> previous = NoisePicture(c.width, c.height, 0x70u);
  const std::vector<uint8_t> next = NoisePicture(c.width, c.height, 0x6Eu);
  CTransitionStepper stepper(c.id, c.width, c.height, previous, next);
  ASSERT_GT(stepper.Positions(), 0);
  uint64_t hash = kFnvStart;
  while (stepper.BuildNext()) hash = Fnv(hash, stepper.Picture());
  EXPECT_EQ(Hex(hash), c.hash);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Ids, TransitionWrittenBytes, ::testing::Values(
    Case{1, 75, 53, 1, "086810babd7873f3"}, Case{2, 75, 53, 1, "6548a4116fd55e56"},
    Case{3, 75, 53, 1, "231bde73ed1fd924"}, Case{4, 75, 53, 1, "ccbd14dac9cf5d55"},
    Case{5, 75, 53, 1, "41f575c742c125ec"}, Case{6, 75, 53, 1, "e852dcc5c783cd30"},
    Case{7, 75, 53, 1, "6e7896f7c7c623b0"}, Case{8, 75, 53, 1, "78c69e0f8b663cae"},
    Case{9, 75, 53, 1, "095590a82f499c07"}, Case{10, 75, 53, 1, "700d3fc35835a863"},
    Case{11, 75, 53, 1, "353e77e56cdfe537"}, Case{12, 75, 53, 1, "e75d5454319d59b3"},
    Case{13, 75, 53, 1, "07c27ff5b8581132"}, Case{14, 75, 53, 1, "d3c63da8284209a5"},
    Case{15, 75, 53, 1, "45bc3c98c24310e3"}, Case{16, 75, 53, 1, "a1fa8668721595a4"},
    Case{17, 75, 53, 1, "bd7f41d18ef34b57"}, Case{18, 75, 53, 1, "eb31a8a39fbc37f9"},
    Case{1, 320, 240, 2, "60d78152b3d149b3"}, Case{2, 320, 240, 2, "d2b2082efedb1754"},
    Case{3, 320, 240, 2, "b851edd0dd5fb03f"}, Case{4, 320, 240, 2, "b846abde3307f147"},
    Case{5, 320, 240, 2, "ea7f51a2485d4d1b"}, Case{6, 320, 240, 2, "598f75d98e05290b"},
    Case{7, 320, 240, 2, "f62c3db0dffe78e4"}, Case{8, 320, 240, 2, "aef4621f1a121e4b"},
    Case{9, 320, 240, 2, "03a0f179acbbf449"}, Case{10, 320, 240, 2, "f740be84d28a093a"},
    Case{11, 320, 240, 2, "b5bd4e65691de6cf"}, Case{12, 320, 240, 2, "1fbcfcc5df0e2634"},
    Case{13, 320, 240, 2, "a89cfdb4fb8d2fbc"}, Case{14, 320, 240, 2, "1ce719924d9fa165"},
    Case{15, 320, 240, 2, "f9089e28c37b2a73"}, Case{16, 320, 240, 2, "859ed462b0aa5e5e"},
    Case{17, 320, 240, 2, "9ffc6500b489db64"}, Case{18, 320, 240, 2, "66c54a805bf04271"},
    Case{3, 640, 480, 10, "6bf1c1dd9bb87ca0"}, Case{4, 640, 480, 10, "3836c23f1ba12523"},
    Case{7, 640, 480, 10, "60514f2be0298db6"}),
    [](const ::testing::TestParamInfo<Case>& info) { return CaseName(info.param); });

INSTANTIATE_TEST_SUITE_P(Ids, TransitionEveryPositionBytes, ::testing::Values(
    Case{3, 75, 53, 0, "8375454e85253c75"}, Case{4, 75, 53, 0, "7a2b37a887cd092d"},
    Case{5, 75, 53, 0, "a9f3a1598d3b3f3d"}, Case{6, 75, 53, 0, "6aaa2195dc12b75d"},
    Case{7, 75, 53, 0, "9016f5000d891d3c"}, Case{8, 75, 53, 0, "d4cc3c8fd0f6c89b"},
    Case{9, 75, 53, 0, "47dc880340e51d3a"}, Case{10, 75, 53, 0, "696145a13cd7ef66"},
    Case{11, 75, 53, 0, "2a827ca150838e6e"}, Case{12, 75, 53, 0, "7b8ec0002dab8c12"},
    Case{13, 75, 53, 0, "98dbd6f002b61fa1"}, Case{14, 75, 53, 0, "4fffebf62e07b20d"},
    Case{15, 75, 53, 0, "83725b0d3351dce9"}, Case{16, 75, 53, 0, "1ae5c8cd3ea167c1"},
    Case{17, 75, 53, 0, "bec2377da3091c21"}, Case{18, 75, 53, 0, "82557b9402eb7d1d"},
    Case{3, 17, 90, 0, "9f2c719397e35141"}, Case{4, 17, 90, 0, "b0a05be5ea69fe3c"},
    Case{7, 17, 90, 0, "e1ab11d2a1040d6b"}, Case{3, 130, 31, 0, "5ce96577765c9a5b"},
    Case{4, 130, 31, 0, "e42d92d639c29c3b"}, Case{7, 130, 31, 0, "29c4b5a1beed6e25"}),
    [](const ::testing::TestParamInfo<Case>& info) { return CaseName(info.param); });
// clang-format on
