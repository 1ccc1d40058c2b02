// The two ends of the sound of every movie the writers make, as ffmpeg
// decodes it: the first sample written is heard at the file's start (within
// the AC-3 codec's own 256-frame overlap), the last one is in the file, and
// the stream ends on a whole AC-3 frame, while every block still has one
// 12000-byte chunk in its place before its frames.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "media/avi_writer.h"
#include "media/tong_avi_writer.h"
#include "tests/media/avi_examiner_fixtures.h"
#include "tests/support/audio_signal.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/sound_edges.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_pictures.h"
#include "tests/support/tone_analysis.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr double kToneHz = 1000.0;

struct Case {
  const char* name;
  int blocks;  // 32 blocks end exactly on an AC-3 frame; the others inside one
  std::function<std::unique_ptr<CAviWriter>()> make;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"recording writer, 10 blocks",
       10, [] { return std::make_unique<CAviWriter>(Rgb24Format(kWidth, kHeight), 40000, 25000); }},
      {"recording writer, 32 blocks",
       32, [] { return std::make_unique<CAviWriter>(Rgb24Format(kWidth, kHeight), 40000, 25000); }},
      {"movie-list writer, 3 blocks",
       3, [] { return std::make_unique<CAviWriter>(Rgb24Format(kWidth, kHeight), nullptr, 0); }},
      {"DroviTong writer, 7 blocks", 7, [] { return std::make_unique<CTongAviWriter>(kWidth, kHeight, 40000, 25000); }},
      {"DroviTong writer, 1 block", 1, [] { return std::make_unique<CTongAviWriter>(kWidth, kHeight, 40000, 25000); }},
  };
  return cases;
}

// The movie as the engines write it: a block, then its frames. Returns the
// chunk ids in the order written.
std::vector<uint32_t> WriteMovie(CAviWriter& writer, const std::vector<uint8_t>& pcm, int blocks) {
  std::vector<uint32_t> order;
  for (int block = 0, frame = 0; block < blocks; ++block) {
    EXPECT_TRUE(writer.WriteAudioBlock(pcm.data() + static_cast<size_t>(block) * 48000, 48000));
    order.push_back(kAviAudioChunkId);
    for (; frame < (block + 1) * 25 / 4; ++frame) {
      const std::vector<uint8_t> picture = MovingTestPicture(kWidth, kHeight, frame);
      EXPECT_TRUE(writer.WriteVideoFrame(picture.data(), static_cast<uint32_t>(picture.size())));
      order.push_back(kAviVideoChunkId);
    }
  }
  return order;
}

}  // namespace

TEST(AviWriterSoundEnds, FirstAndLastSamplesAreHeardAndTheLastFrameIsWhole) {
  CTempDir folder;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.File("movie.avi");
    const size_t frames = static_cast<size_t>(c.blocks) * 12000;
    const std::vector<uint8_t> pcm = SamplesToBytes(ClickThenTone(frames, kToneHz));
    std::unique_ptr<CAviWriter> writer = c.make();
    ASSERT_TRUE(writer->OpenFile(path));
    const std::vector<uint32_t> order = WriteMovie(*writer, pcm, c.blocks);
    ASSERT_TRUE(writer->WriteIndex());
    const std::vector<AviIndexEntry> index = writer->Index();
    ASSERT_TRUE(writer->Close());

    // One chunk a block, in the place the calls gave it; 12000 bytes each,
    // the last one with the rest of its final AC-3 frame.
    ASSERT_EQ(index.size(), order.size());
    uint32_t soundBytes = 0;
    std::vector<uint32_t> soundSizes;
    for (size_t i = 0; i < index.size(); ++i) {
      EXPECT_EQ(index[i].chunkId, order[i]) << i;
      if (index[i].chunkId == kAviAudioChunkId) soundSizes.push_back(index[i].size);
    }
    ASSERT_EQ(soundSizes.size(), static_cast<size_t>(c.blocks));
    for (size_t i = 0; i + 1 < soundSizes.size(); ++i) EXPECT_EQ(soundSizes[i], 12000u) << i;
    for (uint32_t size : soundSizes) soundBytes += size;
    EXPECT_EQ(soundBytes % 1536, 0u);
    EXPECT_GE(soundBytes, frames);

    int exitCode = -1;
    EXPECT_EQ(AllDecodeComplaints(path, &exitCode), std::vector<std::string>{});
    EXPECT_EQ(exitCode, 0);
    const std::vector<int16_t> sound = DecodeSoundWithFfmpeg(path);
    ASSERT_GE(sound.size() / 2, frames);
    // The click opens the sound within the codec's overlap.
    EXPECT_LE(FirstFrameAtLeast(sound, 8000), 256u);
    // The tone runs to the last frame written.
    EXPECT_GT(ToneAmplitude(sound, 0, kToneHz, frames - 480, 480), 10000.0);
    EXPECT_GT(ToneAmplitude(sound, 1, kToneHz, frames - 96, 96), 8000.0);
  }
}
