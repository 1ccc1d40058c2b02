// The export's writing stage with stand-in codecs: what the composer hands
// over is written in its order, and a failed write refuses every later
// hand-over instead of leaving the composer waiting.
#include "drovitong/export/export_writing_stage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "media/tong_avi_writer.h"
#include "tests/media/avi_writer_stand_ins.h"
#include "tests/support/avi_chunk_list.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr std::size_t kFrameBytes = kWidth * kHeight * 3;

// A frame whose every byte is the value (the stand-in compressor's chunk
// then starts with it).
std::vector<std::uint8_t> Frame(CExportWritingStage& stage, std::uint8_t value) {
  std::vector<std::uint8_t> frame = stage.TakeFrameBuffer(kFrameBytes);
  EXPECT_EQ(frame.size(), kFrameBytes);
  std::fill(frame.begin(), frame.end(), value);
  return frame;
}

TEST(ExportWritingStageThreads, WritesWhatIsHandedInItsOrder) {
  CTempDir dir;
  const std::string path = dir.File("stage.avi");
  CTongAviWriter writer(kWidth, kHeight, 40000, 25000, StandInCodecs({{301}}));
  ASSERT_TRUE(writer.OpenFile(path, EAviOutput::kWholeJob));
  std::atomic<std::int32_t> framesWritten{0};
  {
    CExportWritingStage stage(writer, framesWritten);
    const std::vector<std::uint8_t> sound(48000, 0);
    // More frames than the queue holds, so buffers go round and the
    // composer waits for room.
    for (int block = 0; block < 4; ++block) {
      ASSERT_TRUE(stage.SendSound(sound.data(), sound.size()));
      for (int n = 0; n < 6; ++n) ASSERT_TRUE(stage.SendFrame(Frame(stage, static_cast<std::uint8_t>(10 * block + n))));
    }
    ASSERT_TRUE(stage.Finish());
  }
  EXPECT_EQ(framesWritten.load(), 24);
  ASSERT_TRUE(writer.WriteIndex());
  ASSERT_TRUE(writer.Close());
  const AviChunkList movie = ReadAviChunkList(ReadFileBytes(path));
  EXPECT_EQ(movie.Pattern(), "avvvvvvavvvvvvavvvvvvavvvvvv");
  std::vector<int> firstBytes, expected;
  for (const AviMovieChunk& chunk : movie.chunks)
    if (chunk.id == "00dc") firstBytes.push_back(static_cast<std::uint8_t>(chunk.data.at(0)));
  for (int block = 0; block < 4; ++block)
    for (int n = 0; n < 6; ++n) expected.push_back(10 * block + n);
  EXPECT_EQ(firstBytes, expected);
}

TEST(ExportWritingStageThreads, AFailedWriteRefusesEveryLaterHandOver) {
  CTempDir dir;
  StandInVideoScript failing;
  failing.sizes = {301, 301, 0xFFFFFF};  // the third frame does not fit
  CTongAviWriter writer(kWidth, kHeight, 40000, 25000, StandInCodecs(failing));
  ASSERT_TRUE(writer.OpenFile(dir.File("stage.avi"), EAviOutput::kWholeJob));
  std::atomic<std::int32_t> framesWritten{0};
  CExportWritingStage stage(writer, framesWritten);
  // The queue holds a few frames; past them a hand-over waits until the
  // failure closes it, and from then on each is refused at once.
  int handed = 0;
  while (handed < 100 && stage.SendFrame(Frame(stage, 1))) ++handed;
  EXPECT_LT(handed, 100);
  EXPECT_FALSE(stage.SendFrame(Frame(stage, 2)));
  EXPECT_FALSE(stage.Finish());
  EXPECT_EQ(framesWritten.load(), 2);
}

}  // namespace
