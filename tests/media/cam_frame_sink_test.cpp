/*
 * Checks that the sink accepts any media type, an audio one included, and that a rendered sample
 * reaches the owner's OnFrame only after SetOwner; before that, rendering still returns S_OK.
 */
#include "media/cam_frame_sink.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class CRecordingCamera : public ICamFrameOwner {
 public:
  // Keeps its own copy of each frame's bytes, so the checks compare contents rather than a pointer
  // into the sample.
  void OnFrame(const std::uint8_t* data, std::size_t length) override { frames.emplace_back(data, data + length); }
  std::vector<std::vector<std::uint8_t>> frames;
};

TEST(CamFrameSinkTest, AcceptsEveryTypeAndHandsSamplesToItsOwner) {
  CCamFrameSink sink;
  MediaType anything;
  EXPECT_EQ(sink.CheckMediaType(anything), S_OK);
  anything.major = MajorType::Audio;
  EXPECT_EQ(sink.CheckMediaType(anything), S_OK);
  const std::vector<std::uint8_t> bytes = {1, 2, 3, 4, 5};
  EXPECT_EQ(sink.DoRenderSample({bytes.data(), bytes.size(), 0, 0}), S_OK);  // no owner yet
  CRecordingCamera camera;
  sink.SetOwner(&camera);
  // Only a length of 3 is passed with the five-byte buffer, so the owner must receive exactly the
  // first three bytes.
  sink.DoRenderSample({bytes.data(), 3, 0, 0});
  ASSERT_EQ(camera.frames.size(), 1u);
  EXPECT_EQ(camera.frames[0], (std::vector<std::uint8_t>{1, 2, 3}));
}

}  // namespace
