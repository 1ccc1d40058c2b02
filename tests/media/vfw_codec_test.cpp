/*
 * Exercises CVfwCodec with the XviD compressor on 640 by 480 RGB24 pictures. The tests list the
 * compressors, open the codec in compress, query or fast-decompress mode, compress a moving test
 * picture and decode it back. A codec open in one mode refuses the calls of another, and refuses
 * reopening in a different way, until Close. Decoded pictures are compared with the source by
 * signal-to-noise ratio, the stream is also read with ffprobe and ffmpeg, and CGuardedBytes shows
 * that a chunk ending at a protected page still decodes.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "media/vfw_codec.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_pictures.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

struct CompressedFrame {
  std::vector<uint8_t> chunk;
  // Holds what CompressFrame reported, either CVfwCodec::kKeyFrameFlag or 0 in these tests.
  uint32_t keyFlag = 0;
};

// Compresses frames 0..count-1 of the moving test picture.
std::vector<CompressedFrame> CompressMovingFrames(CVfwCodec& codec, int count) {
  std::vector<CompressedFrame> frames;
  // One output buffer of MaxCompressedSize is reused; each frame keeps only the first size bytes
  // written.
  std::vector<uint8_t> output(codec.MaxCompressedSize());
  for (int i = 0; i < count; ++i) {
    uint32_t size = 0;
    CompressedFrame frame;
    EXPECT_TRUE(codec.CompressFrame(MovingTestPicture(kWidth, kHeight, i), output, size, frame.keyFlag)) << i;
    frame.chunk.assign(output.begin(), output.begin() + size);
    frames.push_back(std::move(frame));
  }
  return frames;
}

// Returns the XviD FourCC only when enumeration lists it, and 0 otherwise, so a later
// OpenCompressor with the result fails.
uint32_t FindXvid() {
  std::vector<std::string> names;
  std::vector<uint32_t> fourccs, flags;
  const int count = CVfwCodec::EnumCompressors(names, fourccs, flags);
  for (int i = 0; i < count; ++i) {
    if (fourccs[i] == kFourCCXvid) return fourccs[i];
  }
  return 0;
}

TEST(VfwCodec, XvidIsListedAmongTheCompressors) {
  // The vectors start with stale entries. Equal sizes, and FindName giving -1 for the stale name,
  // show that EnumCompressors replaces the lists rather than appending to them.
  std::vector<std::string> names{"stale"};
  std::vector<uint32_t> fourccs{1}, flags{1};
  const int count = CVfwCodec::EnumCompressors(names, fourccs, flags);
  ASSERT_GE(count, 1);
  EXPECT_EQ(names.size(), static_cast<size_t>(count));
  EXPECT_EQ(fourccs.size(), static_cast<size_t>(count));
  EXPECT_EQ(flags.size(), static_cast<size_t>(count));
  EXPECT_EQ(CVfwCodec::FindName(names, "stale"), -1);
  EXPECT_EQ(FindXvid(), kFourCCXvid);
}

TEST(VfwCodec, RepeatedDescriptionKeepsTheLaterCodecLast) {
  auto codec = [](char last, const char16_t* description, uint32_t flags) {
    VideoCodecInfo info;
    info.handler = MakeFourCC('C', 'O', 'D', last);
    info.description = description;
    info.flags = flags;
    return info;
  };
  // Two codecs share a description. Only one entry is kept for it, with the FourCC and flags of
  // the later one, COD3, and it is listed after Other, whose 0x3 is cut down to 1.
  const std::vector<VideoCodecInfo> installed = {codec('1', u"같은 코덱", 0), codec('2', u"Other", 0x3),
                                                 codec('3', u"같은 코덱", 1)};
  std::vector<std::string> names;
  std::vector<uint32_t> fourccs, flags;
  ASSERT_EQ(CVfwCodec::EnumCompressors(installed, names, fourccs, flags), 2);
  EXPECT_EQ(names, (std::vector<std::string>{"Other", "같은 코덱"}));
  EXPECT_EQ(fourccs, (std::vector<uint32_t>{MakeFourCC('C', 'O', 'D', '2'), MakeFourCC('C', 'O', 'D', '3')}));
  EXPECT_EQ(flags, (std::vector<uint32_t>{1, 1}));  // only the quality flag is kept
}

TEST(VfwCodec, CompressorReportsTheStreamFormat) {
  CVfwCodec codec;
  ASSERT_TRUE(codec.OpenCompressor(kFourCCXvid, Rgb24Format(kWidth, kHeight)));
  EXPECT_EQ(codec.Mode(), CVfwCodec::kModeCompress);
  EXPECT_EQ(codec.FourCC(), kFourCCXvid);
  EXPECT_FALSE(codec.Description().empty());
  ASSERT_TRUE(codec.CompressedFormat());
  const BitmapInfoHeader& format = *codec.CompressedFormat();
  // 40 is the byte size of a BITMAPINFOHEADER. sizeImage is the uncompressed 640 × 480 × 3, which
  // is 921600, and MaxCompressedSize must be at least that.
  EXPECT_EQ(format.size, 40u);
  EXPECT_EQ(format.width, kWidth);
  EXPECT_EQ(format.height, kHeight);
  EXPECT_EQ(format.planes, 1);
  EXPECT_EQ(format.bitCount, 24);
  EXPECT_EQ(format.compression, kFourCCXvid);
  EXPECT_EQ(format.sizeImage, static_cast<uint32_t>(kWidth * kHeight * 3));
  EXPECT_GE(codec.MaxCompressedSize(), static_cast<uint32_t>(kWidth * kHeight * 3));
}

TEST(VfwCodec, ReopeningFollowsTheOpenCodec) {
  CVfwCodec codec;
  ASSERT_TRUE(codec.OpenCompressor(kFourCCXvid, Rgb24Format(kWidth, kHeight)));
  std::vector<CompressedFrame> first = CompressMovingFrames(codec, 1);
  ASSERT_TRUE(codec.IsSequenceStarted());

  EXPECT_TRUE(codec.OpenCompressor(kFourCCXvid, Rgb24Format(kWidth, kHeight)));  // same: kept as it is
  EXPECT_TRUE(codec.IsSequenceStarted());
  std::vector<uint8_t> output(codec.MaxCompressedSize());
  uint32_t size = 0, key = 0;
  ASSERT_TRUE(codec.CompressFrame(MovingTestPicture(kWidth, kHeight, 1), output, size, key));
  EXPECT_EQ(key, 0u);  // the sequence went on: no new key frame

  // A different codec, query mode or decompression are all refused while compressing, and the open
  // compressor and its sequence stay as they were.
  EXPECT_FALSE(codec.OpenCompressor(MakeFourCC('D', 'I', 'V', 'X'), Rgb24Format(kWidth, kHeight)));
  EXPECT_FALSE(codec.OpenCompressor(kFourCCXvid, Rgb24Format(kWidth, kHeight), true));  // other mode
  EXPECT_FALSE(codec.OpenDecompressor(kFourCCXvid, Rgb24Format(kWidth, kHeight)));
  EXPECT_EQ(codec.Mode(), CVfwCodec::kModeCompress);
  EXPECT_TRUE(codec.IsSequenceStarted());

  // Close also clears the compressed format, so CompressFrame fails until the codec is opened
  // again.
  codec.Close();
  EXPECT_FALSE(codec.IsOpen());
  EXPECT_FALSE(codec.CompressedFormat());
  EXPECT_FALSE(codec.CompressFrame(MovingTestPicture(kWidth, kHeight, 0), output, size, key));
}

TEST(VfwCodec, FailuresAreFalseResults) {
  std::vector<uint8_t> picture = MovingTestPicture(kWidth, kHeight, 0);
  std::vector<uint8_t> output(kWidth * kHeight * 6);
  uint32_t size = 0, key = 0;

  CVfwCodec unknown;
  // An unknown FourCC leaves the codec closed, so StartSequence and DecompressBegin then return
  // false.
  EXPECT_FALSE(unknown.OpenCompressor(MakeFourCC('N', 'O', 'N', 'E'), Rgb24Format(kWidth, kHeight)));
  EXPECT_FALSE(unknown.IsOpen());
  EXPECT_FALSE(unknown.StartSequence());
  EXPECT_FALSE(unknown.DecompressBegin());
  EXPECT_FALSE(unknown.OpenCompressor(kFourCCXvid, Rgb24Format(641, 480)));  // a size XviD refuses
  EXPECT_FALSE(unknown.IsOpen());

  CVfwCodec query;
  ASSERT_TRUE(query.OpenCompressor(kFourCCXvid, Rgb24Format(kWidth, kHeight), true));
  EXPECT_EQ(query.Mode(), CVfwCodec::kModeQuery);
  // Query mode opens the codec but does not compress.
  EXPECT_FALSE(query.CompressFrame(picture, output, size, key));

  CVfwCodec compressor;
  ASSERT_TRUE(compressor.OpenCompressor(kFourCCXvid, Rgb24Format(kWidth, kHeight)));
  EXPECT_FALSE(compressor.CompressFrame(std::span(picture).first(1000), output, size, key));  // short picture
  EXPECT_FALSE(compressor.CompressFrame(picture, std::span(output).first(10), size, key));     // no room
  // A compressor refuses DecompressFrame, just as a decompressor refuses CompressFrame.
  EXPECT_FALSE(compressor.DecompressFrame(output, picture, CVfwCodec::kKeyFrameFlag));

  CVfwCodec decompressor;
  ASSERT_TRUE(decompressor.OpenDecompressor(kFourCCXvid, Rgb24Format(kWidth, kHeight)));
  EXPECT_EQ(decompressor.Mode(), CVfwCodec::kModeFastDecompress);
  EXPECT_FALSE(decompressor.CompressFrame(picture, output, size, key));
  EXPECT_FALSE(decompressor.DecompressFrame(output, std::span(picture).first(1000), CVfwCodec::kKeyFrameFlag));
}

// Thirty frames through a compressor and a decompressor, as the recorders and
// the readers use them.
TEST(VfwCodec, MovingPictureRoundTrip) {
  CVfwCodec compressor;
  ASSERT_TRUE(compressor.OpenCompressor(FindXvid(), Rgb24Format(kWidth, kHeight)));
  const std::vector<CompressedFrame> frames = CompressMovingFrames(compressor, 30);
  for (size_t i = 0; i < frames.size(); ++i) {
    // Frames 0, 10 and 20 are expected to be key frames, one every tenth frame. Every chunk is
    // longer than one byte, unlike the placeholder tried below.
    EXPECT_EQ(frames[i].keyFlag, i % 10 == 0 ? CVfwCodec::kKeyFrameFlag : 0u) << "frame " << i;
    EXPECT_GT(frames[i].chunk.size(), 1u) << "frame " << i;
  }

  CVfwCodec decompressor;
  ASSERT_TRUE(decompressor.OpenDecompressor(kFourCCXvid, Rgb24Format(kWidth, kHeight)));
  std::vector<uint8_t> picture(DibImageBytes(Rgb24Format(kWidth, kHeight)));
  // worst starts high and takes the lowest SNR over all thirty frames, which must stay above 30.
  double worst = 99;
  for (size_t i = 0; i < frames.size(); ++i) {
    ASSERT_TRUE(decompressor.DecompressFrame(frames[i].chunk, picture, frames[i].keyFlag)) << i;
    worst = std::min(worst, PictureSnr(MovingTestPicture(kWidth, kHeight, static_cast<int>(i)), picture));
  }
  EXPECT_GT(worst, 30.0);
  EXPECT_TRUE(decompressor.IsDecompressionBegun());

  // Every key frame carries its stream header, so a reader may start at any
  // key frame (a seek).
  CVfwCodec seeker;
  ASSERT_TRUE(seeker.OpenDecompressor(kFourCCXvid, Rgb24Format(kWidth, kHeight)));
  std::vector<uint8_t> sought(picture.size(), 0);
  ASSERT_TRUE(seeker.DecompressFrame(frames[10].chunk, sought, frames[10].keyFlag));
  EXPECT_GT(PictureSnr(MovingTestPicture(kWidth, kHeight, 10), sought), 30.0);

  // The marker stays in the top-left corner: rows keep their order.
  const AverageColour marker = AverageOfRegion(picture, kWidth, kHeight, 8, 8, kMarkerSize - 16);
  const AverageColour belowMarker = AverageOfRegion(picture, kWidth, kHeight, 8, kHeight - kMarkerSize, 48);
  EXPECT_GT(marker.red, 200);
  EXPECT_LT(marker.blue, 50);
  EXPECT_LT(belowMarker.red, 80);

  // The lecture engine's one-byte placeholder (and an empty chunk) keep the
  // picture, even in a fresh buffer, and succeed.
  for (const std::vector<uint8_t>& placeholder : {std::vector<uint8_t>{0}, std::vector<uint8_t>{}}) {
    // kept starts all zero, so equality means the decompressor wrote its last decoded picture into
    // it rather than leaving the buffer alone.
    std::vector<uint8_t> kept(picture.size(), 0);
    EXPECT_TRUE(decompressor.DecompressFrame(placeholder, kept, 0));
    EXPECT_EQ(kept, picture);
  }
}

// ffprobe and ffmpeg read the chunks, written one after the other as a raw
// MPEG-4 Visual elementary stream.
TEST(VfwCodec, StreamIsReadByFfmpeg) {
  CVfwCodec compressor;
  ASSERT_TRUE(compressor.OpenCompressor(kFourCCXvid, Rgb24Format(kWidth, kHeight)));
  std::string stream;
  for (const CompressedFrame& frame : CompressMovingFrames(compressor, 30)) {
    // The chunks are joined with nothing between them, so the file holds only the codec's own
    // bitstream.
    stream.append(frame.chunk.begin(), frame.chunk.end());
  }
  CTempDir dir;
  const std::string path = dir.File("lecture.m4v");
  WriteFileBytes(path, stream);

  const CommandResult probe = RunCommand(
      "ffprobe -v error -select_streams v:0 -show_entries stream=codec_name,width,height -of "
      "default=noprint_wrappers=1 " + ShellQuote(path));
  ASSERT_EQ(probe.exitCode, 0);
  EXPECT_NE(probe.output.find("codec_name=mpeg4"), std::string::npos) << probe.output;
  EXPECT_NE(probe.output.find("width=640"), std::string::npos) << probe.output;
  EXPECT_NE(probe.output.find("height=480"), std::string::npos) << probe.output;

  // With -v error only errors are printed, so any decoding problem would make the output
  // non-empty.
  const CommandResult decode = RunCommand("ffmpeg -v error -i " + ShellQuote(path) + " -f null -", true);
  EXPECT_EQ(decode.exitCode, 0);
  EXPECT_EQ(decode.output, "");
  // Another decoder sees the marker top-left too (rawvideo rows run top-down).
  const std::string raw = dir.File("first.bgr");
  ASSERT_EQ(RunCommand("ffmpeg -v error -i " + ShellQuote(path) + " -frames:v 1 -f rawvideo -pix_fmt bgr24 " +
                       ShellQuote(raw)).exitCode, 0);
  const std::string first = ReadFileBytes(raw);
  ASSERT_EQ(first.size(), static_cast<size_t>(kWidth * kHeight * 3));
  // bgr24 stores blue, green and red for each pixel, so red is the byte at offset 2.
  auto redAt = [&](int x, int y) { return static_cast<uint8_t>(first[(static_cast<size_t>(y) * kWidth + x) * 3 + 2]); };
  EXPECT_GT(redAt(kMarkerSize / 2, kMarkerSize / 2), 200);
  EXPECT_LT(redAt(kMarkerSize / 2, kHeight - kMarkerSize / 2), 80);

  const CommandResult count = RunCommand(
      "ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 " +
      ShellQuote(path));
  // -count_frames decodes every frame, so 30 confirms that no frame was lost or merged.
  EXPECT_EQ(count.output, "30\n");
}

// Bytes mapped so that their end meets a page nobody may touch: a read past
// the end faults at once.
class CGuardedBytes {
 public:
  // Rounds the data up to whole pages, adds one more page and protects it, then copies the bytes
  // so that they end exactly where the guard page starts. With 4096-byte pages, 5000 bytes take
  // two pages: a 12288-byte mapping, a guard at 8192 and the data from 3192. If mmap or mprotect
  // fails, the size stays 0 and Bytes is empty.
  explicit CGuardedBytes(const std::vector<uint8_t>& bytes) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t dataPages = (bytes.size() + page - 1) / page;
    m_length = (dataPages + 1) * page;
    void* mapping = mmap(nullptr, m_length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) return;
    m_mapping = static_cast<uint8_t*>(mapping);
    uint8_t* guard = m_mapping + dataPages * page;
    if (mprotect(guard, page, PROT_NONE) != 0) return;
    m_data = guard - bytes.size();
    std::memcpy(m_data, bytes.data(), bytes.size());
    m_size = bytes.size();
  }
  ~CGuardedBytes() {
    // Unmaps the whole mapping, guard page included, whenever mmap succeeded, even if mprotect
    // then failed.
    if (m_mapping != nullptr) munmap(m_mapping, m_length);
  }
  // Copying is deleted so that the mapping is unmapped only once.
  CGuardedBytes(const CGuardedBytes&) = delete;
  CGuardedBytes& operator=(const CGuardedBytes&) = delete;

  // Empty when the mapping failed.
  std::span<const uint8_t> Bytes() const { return {m_data, m_size}; }

 private:
  // The start and length of the whole mapping, guard page included; m_data and m_size describe the
  // copied bytes inside it.
  uint8_t* m_mapping = nullptr;
  size_t m_length = 0;
  uint8_t* m_data = nullptr;
  size_t m_size = 0;
};

// The decoder reads a few bytes beyond its input; a chunk that ends right at
// an unmapped page (the last chunk of a mapped file, a chunk at the end of a
// reader's buffer) still decodes.
TEST(VfwCodec, ChunkEndingAtAGuardPageDecodes) {
  constexpr int kSmallWidth = 64;
  constexpr int kSmallHeight = 48;
  const BitmapInfoHeader format = Rgb24Format(kSmallWidth, kSmallHeight);
  CVfwCodec compressor;
  ASSERT_TRUE(compressor.OpenCompressor(kFourCCXvid, format));
  std::vector<uint8_t> output(compressor.MaxCompressedSize());
  std::vector<std::vector<uint8_t>> chunks;
  for (int frame = 0; frame < 3; ++frame) {
    uint32_t size = 0, key = 0;
    ASSERT_TRUE(compressor.CompressFrame(MovingTestPicture(kSmallWidth, kSmallHeight, frame), output, size, key));
    chunks.emplace_back(output.begin(), output.begin() + size);
  }

  CVfwCodec decompressor;
  ASSERT_TRUE(decompressor.OpenDecompressor(kFourCCXvid, format));
  std::vector<uint8_t> picture(DibImageBytes(format), 0);
  for (size_t frame = 0; frame < chunks.size(); ++frame) {
    // A fresh CGuardedBytes for each chunk puts that chunk's last byte right before a protected
    // page.
    const CGuardedBytes guarded(chunks[frame]);
    ASSERT_EQ(guarded.Bytes().size(), chunks[frame].size());
    // Only the first chunk is passed as a key frame, matching the key frame a compressor starts
    // with.
    ASSERT_TRUE(decompressor.DecompressFrame(guarded.Bytes(), picture, frame == 0 ? CVfwCodec::kKeyFrameFlag : 0));
    EXPECT_GT(PictureSnr(MovingTestPicture(kSmallWidth, kSmallHeight, static_cast<int>(frame)), picture), 30.0)
        << "frame " << frame;
  }
}

// Two results held at the same time must each keep their own text, so NarrowText returns a
// separate string for each call.
TEST(VfwCodec, NarrowTextIsOwnedUtf8) {
  const std::string first = CVfwCodec::NarrowText(u"코덱 Xvid");
  const std::string second = CVfwCodec::NarrowText(u"other");
  EXPECT_EQ(first, "코덱 Xvid");  // not overwritten by the later call
  EXPECT_EQ(second, "other");
}

}  // namespace
