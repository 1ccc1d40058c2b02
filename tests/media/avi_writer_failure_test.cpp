// What CAviWriter does when an encoder is missing, the file cannot be made or
// written, or the input is out of bounds: a message or an error state, never a
// crash, and a file that is either whole or reads as damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "media/avi_writer.h"
#include "media/tong_avi_writer.h"
#include "tests/media/avi_writer_stand_ins.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
// 64 x 48 x 3 = 9216 bytes, the size WriteVideoFrame takes for one raw frame of InputFormat.
constexpr uint32_t kFrameBytes = kWidth * kHeight * 3;

BitmapInfoHeader InputFormat() { return Rgb24Format(kWidth, kHeight); }

// Codec script in which XviD is not installed; every other setting keeps its default.
StandInVideoScript NoXvid() {
  StandInVideoScript video;
  video.installed = false;
  return video;
}

}  // namespace

TEST(AviWriterFailure, NoXvidFailsOpenFileWithTheXvidMessage) {
  // The plain writer and DroviTong's writer differ only in when the XviD box appears. Both must
  // end with exactly one box and a refused open.
  for (bool tong : {false, true}) {
    SCOPED_TRACE(tong ? "DroviTong" : "Drovi");
    CMessageBoxRecorder boxes;
    CTempDir folder;
    std::unique_ptr<CAviWriter> writer;
    if (tong) {
      writer = std::make_unique<CTongAviWriter>(kWidth, kHeight, 40000, 25000, StandInCodecs(NoXvid()));
      EXPECT_TRUE(boxes.Boxes().empty());  // DroviTong's writer tells it when the file is opened
    } else {
      writer = std::make_unique<CAviWriter>(InputFormat(), 40000, 25000, StandInCodecs(NoXvid()));
      // The plain writer shows its box already in the constructor.
      ASSERT_EQ(boxes.Boxes().size(), 1u);
    }
    EXPECT_FALSE(writer->HasVideoCompressor());
    // OpenFile fails before any file is made, so movie.avi never exists.
    EXPECT_FALSE(writer->OpenFile(folder.File("movie.avi")));
    ASSERT_EQ(boxes.Boxes().size(), 1u);  // one box, and not the AC-3 one
    EXPECT_EQ(boxes.Boxes()[0].text, CAviWriter::kXvidMissingText);
    EXPECT_EQ(boxes.Boxes()[0].title, "Orvanta 메시지");
    EXPECT_EQ(writer->ErrorText(), CAviWriter::kXvidMissingText);
    EXPECT_FALSE(std::filesystem::exists(folder.File("movie.avi")));
    const std::vector<uint8_t> frame(kFrameBytes);
    // After the failed open, frame writes and Close are refused too.
    EXPECT_FALSE(writer->WriteVideoFrame(frame.data(), kFrameBytes));
    EXPECT_FALSE(writer->Close());
  }
}

TEST(AviWriterFailure, NoAc3FormatShowsTheAc3MessageAndLeavesAnEmptyFile) {
  // Three formats that must each count as no AC-3: none at all, a PCM tag (1 instead of 0x2000),
  // and a byte rate of 24000 instead of the 48000 that the default format carries.
  WaveFormat pcm = StandInAc3Format();
  pcm.formatTag = 1;
  WaveFormat slow = StandInAc3Format();
  slow.avgBytesPerSec = 24000;
  for (const std::optional<WaveFormat>& format : {std::optional<WaveFormat>{}, std::optional(pcm), std::optional(slow)}) {
    CMessageBoxRecorder boxes;
    CTempDir folder;
    CAviWriter writer(InputFormat(), 40000, 25000, StandInCodecs({}, format));
    EXPECT_FALSE(writer.HasAudioEncoder());
    EXPECT_FALSE(writer.OpenFile(folder.File("movie.avi")));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, CAviWriter::kAc3MissingText);
    EXPECT_EQ(boxes.Boxes()[0].title, "Orvanta 메시지");
    // Unlike the missing-XviD case, the file is created here, but it is left at zero bytes and the
    // writer is not open.
    EXPECT_TRUE(std::filesystem::exists(folder.File("movie.avi")));
    EXPECT_EQ(std::filesystem::file_size(folder.File("movie.avi")), 0u);
    EXPECT_FALSE(writer.IsOpen());
  }
}

TEST(AviWriterFailure, UnwritablePathFailsOpenAndEveryWrite) {
  CTempDir folder;
  // Three paths that cannot be created: one inside a folder that does not exist, the temporary
  // folder itself, and an empty path.
  for (const std::string& path : {folder.File("missing/movie.avi"), folder.Path(), std::string()}) {
    SCOPED_TRACE(path);
    CAviWriter writer(InputFormat(), 40000, 25000, StandInCodecs());
    EXPECT_FALSE(writer.OpenFile(path));
    EXPECT_TRUE(writer.HasError());
    // The error text contains the could-not-make-the-file message, and the writer is in error.
    EXPECT_NE(writer.ErrorText().find("동영상 파일을 만들 수 없습니다."), std::string::npos);
    const std::vector<uint8_t> block(48000);
    // Every later call fails rather than writing anywhere.
    EXPECT_FALSE(writer.WriteAudioBlock(block.data(), 48000));
    EXPECT_FALSE(writer.WriteIndex());
    EXPECT_FALSE(writer.Close());
  }
}

TEST(AviWriterFailure, FullDeviceIsReportedNotThrown) {
  CAviWriter writer(Rgb24Format(640, 480), 40000, 25000, StandInCodecs());
  // /dev/full opens like any file; only writes that reach the device fail.
  ASSERT_TRUE(writer.OpenFile("/dev/full"));
  const std::vector<uint8_t> block(48000, 3);
  bool refused = false;
  // The file's buffer takes a few MiB before the device says it is full.
  for (int i = 0; i < 2000 && !refused; ++i) refused = !writer.WriteAudioBlock(block.data(), 48000);
  // At most 2000 blocks (96000000 bytes of PCM) are tried, and the loop stops at the first
  // refusal.
  EXPECT_TRUE(refused);
  EXPECT_TRUE(writer.HasError());
  // The failure is reported through HasError and ErrorText with the could-not-write message, not
  // as an exception. Later writes and Close fail as well.
  EXPECT_NE(writer.ErrorText().find("동영상 파일을 쓰지 못했습니다."), std::string::npos);
  EXPECT_FALSE(writer.WriteAudioBlock(block.data(), 48000));
  EXPECT_FALSE(writer.Close());
}

TEST(AviWriterFailure, WriteErrorMidFileLeavesAPatchedDamagedFile) {
  // The sink's state is shared, so its bytes and closed flag stay readable after the writer is
  // done with the sink.
  auto state = std::make_shared<CMemoryAviSink::State>();
  CAviWriter writer(InputFormat(), 40000, 25000, StandInCodecs());
  // Room for the header and two sound chunks, not the third.
  ASSERT_TRUE(writer.OpenSink(std::make_unique<CMemoryAviSink>(state, 442 + 2 * 12008 + 100)));
  const std::vector<uint8_t> block(48000, 5);
  // The header is 442 bytes and each sound chunk is 8 + 12000 bytes. The limit of 442 + 24016 +
  // 100 = 24558 leaves 100 bytes for the third chunk: enough for its 8-byte head but not its data.
  EXPECT_TRUE(writer.WriteAudioBlock(block.data(), 48000));
  EXPECT_TRUE(writer.WriteAudioBlock(block.data(), 48000));
  EXPECT_FALSE(writer.WriteAudioBlock(block.data(), 48000));
  EXPECT_TRUE(writer.HasError());
  // The error text carries the sink's system message.
  EXPECT_NE(writer.ErrorText().find("No space left on device"), std::string::npos);
  // Once the writer is in error, even an already encoded chunk is refused and Close reports
  // failure, yet the sink still gets closed.
  EXPECT_FALSE(writer.WriteEncodedAudio(block.data(), 12000));
  EXPECT_FALSE(writer.Close());
  EXPECT_TRUE(state->closed);
  // The header is final for the two chunks written (the third one's head got
  // through); no idx1 follows, so the inspector reports the file as damaged
  // and can rebuild it.
  const std::string& file = state->bytes;
  // 442 + 24016 + 8 = 24466 bytes: the header, the two whole chunks and the third chunk's head.
  ASSERT_EQ(file.size(), 442u + 2 * 12008 + 8);
  // The header is patched anyway. RIFF size is 24458 and sound stream length is 2. Movie list size
  // is 24020, counting "movi" and the two whole chunks but not the stray head.
  EXPECT_EQ(FileU32(file, 4), file.size() - 8);
  EXPECT_EQ(FileU32(file, 264), 2u);
  EXPECT_EQ(FileU32(file, 434), 4u + 2 * 12008);
  EXPECT_EQ(file.substr(358, 40), "Orvanta 1.0 Video Maker Movie File (AVI)");
}

TEST(AviWriterFailure, OversizedBlockIsRefused) {
  auto state = std::make_shared<CMemoryAviSink::State>();
  CAviWriter writer(InputFormat(), 40000, 25000, StandInCodecs());
  ASSERT_TRUE(writer.OpenSink(std::make_unique<CMemoryAviSink>(state)));
  const std::vector<uint8_t> block(48001, 1);
  // A 48001-byte block is over the 48000-byte limit and is refused without putting the writer in
  // error, so a 48000-byte block still goes through.
  EXPECT_FALSE(writer.WriteAudioBlock(block.data(), 48001));
  EXPECT_TRUE(writer.WriteAudioBlock(block.data(), 48000));
  EXPECT_FALSE(writer.HasError());
  const std::vector<uint8_t> shortFrame(kFrameBytes - 1);
  // A frame one byte short of 9216 is refused too, and Close then succeeds.
  EXPECT_FALSE(writer.WriteVideoFrame(shortFrame.data(), kFrameBytes - 1));
  EXPECT_TRUE(writer.Close());
  // Only the accepted block is counted: sound length 1, video length 0.
  EXPECT_EQ(FileU32(state->bytes, 264), 1u);
  EXPECT_EQ(FileU32(state->bytes, 140), 0u);
}

TEST(AviWriterFailure, FilePastFourGibIsRefusedAndStaysWhole) {
  auto state = std::make_shared<CMemoryAviSink::State>();
  CAviWriter writer(InputFormat(), 40000, 25000, StandInCodecs());
  // A discarding sink with no size limit, so chunks totalling 4 GiB need not be held; the test
  // reads only its length.
  ASSERT_TRUE(writer.OpenSink(std::make_unique<CMemoryAviSink>(state, UINT64_MAX, /*discard=*/true)));
  const std::vector<uint8_t> chunk(256u << 20, 1);
  int written = 0;
  while (writer.WriteCompressedFrame(chunk.data(), static_cast<uint32_t>(chunk.size()), 0x10)) ++written;
  EXPECT_EQ(written, 15);  // a 16th would leave no room for the index and the tail
  EXPECT_TRUE(writer.HasError());
  EXPECT_NE(writer.ErrorText().find("4GB"), std::string::npos);
  EXPECT_FALSE(writer.WriteEncodedAudio(chunk.data(), 12000));
  // Close adds 15 index entries (240 bytes) with the 8-byte idx1 head, plus the 8-byte JUNK head
  // and 2 x 9216 tail bytes, bringing the file to 4026551090 bytes.
  EXPECT_TRUE(writer.Close());  // index, tail and header all fit
  EXPECT_LE(state->length, 0xFFFFFFFFull + 8);
  EXPECT_EQ(state->length, 442u + 15ull * ((256u << 20) + 8) + 8 + 15 * 16 + 8 + 2 * kFrameBytes);
}

TEST(AviWriterFailure, BadFrameSizeFailsOpen) {
  // Zero and negative sizes, and 100000 x 100000, whose raw frame would be 30 billion bytes.
  for (const auto& [width, height] : std::vector<std::pair<int, int>>{{0, 48}, {-64, 48}, {64, 0}, {100000, 100000}}) {
    CTempDir folder;
    CAviWriter writer(Rgb24Format(width, height), 40000, 25000, StandInCodecs());
    // Each size is refused before a file is made.
    EXPECT_FALSE(writer.OpenFile(folder.File("movie.avi")));
    EXPECT_TRUE(writer.HasError());
    EXPECT_FALSE(std::filesystem::exists(folder.File("movie.avi")));
  }
}

TEST(AviWriterFailure, ClosedWriterOpensNoSecondFile) {
  CTempDir folder;
  CAviWriter writer(InputFormat(), 40000, 25000, StandInCodecs());
  EXPECT_FALSE(writer.OpenFile(folder.File("missing/first.avi")));  // a failed open may be retried
  ASSERT_TRUE(writer.OpenFile(folder.File("first.avi")));
  // A second OpenFile is refused while the first file is open. Once closed, the writer stays
  // closed: Close, OpenFile and writes all fail, and no second file appears.
  EXPECT_FALSE(writer.OpenFile(folder.File("other.avi")));
  ASSERT_TRUE(writer.Close());
  EXPECT_FALSE(writer.Close());
  EXPECT_FALSE(writer.OpenFile(folder.File("second.avi")));
  EXPECT_FALSE(std::filesystem::exists(folder.File("second.avi")));
  const std::vector<uint8_t> block(48000);
  EXPECT_FALSE(writer.WriteAudioBlock(block.data(), 48000));
}
