// What a caller vouches for about its buffers (a padded chunk, a picture
// buffer it keeps) spares the XviD decoder its copies but never changes a
// picture: every decode gives what a decode without the promises gives, and a
// chunk without a picture leaves the last picture in whichever buffer it gets.
#include <gtest/gtest.h>

#include <vector>

#include "platform/video_codec.h"
#include "tests/support/test_pictures.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

struct StreamChunk {
  std::vector<uint8_t> bytes;  // the chunk, then kVideoChunkPaddingBytes zeros
  size_t size = 0;
  bool key = false;
  std::span<const uint8_t> Chunk() const { return {bytes.data(), size}; }
};

// Twelve moving pictures compressed, with chunks that give no picture among
// them: a placeholder, an empty chunk, garbage and a cut-off delta frame.
std::vector<StreamChunk> StreamWithBadChunks() {
  const BitmapInfoHeader format = Rgb24Format(kWidth, kHeight);
  std::unique_ptr<IVideoCompressor> compressor = StartVideoCompressor(kFourCCXvid, format, {});
  std::vector<StreamChunk> stream;
  std::vector<uint8_t> output(MaxCompressedVideoSize(kFourCCXvid, format));
  for (int frame = 0; frame < 12; ++frame) {
    bool key = false;
    const std::optional<uint32_t> size = compressor->Compress(MovingTestPicture(kWidth, kHeight, frame), output, key);
    if (!size) return {};
    StreamChunk chunk{{output.begin(), output.begin() + *size}, *size, key};
    if (frame == 2) chunk.bytes = {0x7F};
    if (frame == 4) chunk.bytes.clear();
    if (frame == 6) chunk.bytes.assign(200, 0xFF);
    if (frame == 9) chunk.bytes.resize(chunk.bytes.size() / 2);
    chunk.size = chunk.bytes.size();
    chunk.bytes.resize(chunk.size + kVideoChunkPaddingBytes, 0);
    stream.push_back(std::move(chunk));
  }
  return stream;
}

std::unique_ptr<IVideoDecompressor> StartDecompressor() {
  const BitmapInfoHeader format = Rgb24Format(kWidth, kHeight);
  return StartVideoDecompressor(kFourCCXvid, *CompressedVideoFormat(kFourCCXvid, format), format);
}

// The picture after each chunk, decoded without promises.
std::vector<std::vector<uint8_t>> PlainPictures(const std::vector<StreamChunk>& stream) {
  std::unique_ptr<IVideoDecompressor> decompressor = StartDecompressor();
  std::vector<uint8_t> picture(DibImageBytes(Rgb24Format(kWidth, kHeight)), 0);
  std::vector<std::vector<uint8_t>> pictures;
  for (const StreamChunk& chunk : stream) {
    decompressor->Decompress(chunk.Chunk(), chunk.key, picture);
    pictures.push_back(picture);
  }
  return pictures;
}

TEST(XvidDecodeBuffers, PromisesGiveThePicturesOfAPlainDecode) {
  const std::vector<StreamChunk> stream = StreamWithBadChunks();
  ASSERT_EQ(stream.size(), 12u);
  const std::vector<std::vector<uint8_t>> expected = PlainPictures(stream);
  ASSERT_NE(expected[1], expected[0]);  // the pictures move

  struct Case { VideoDecodeBuffers buffers; const char* what; };
  const Case cases[] = {
      {{.chunkPadded = true, .pictureKept = false}, "padded chunks"},
      {{.chunkPadded = false, .pictureKept = true}, "a kept picture"},
      {{.chunkPadded = true, .pictureKept = true}, "both"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<IVideoDecompressor> decompressor = StartDecompressor();
    std::vector<uint8_t> picture(expected[0].size(), 0);
    for (size_t i = 0; i < stream.size(); ++i) {
      const EVideoDecodeResult result = decompressor->Decompress(stream[i].Chunk(), stream[i].key, picture, c.buffers);
      EXPECT_EQ(result == EVideoDecodeResult::kPicture, i != 2 && i != 4 && i != 6) << c.what << ", chunk " << i;
      EXPECT_EQ(picture, expected[i]) << c.what << ", chunk " << i;
    }
  }
}

// After pictures kept only in the caller's buffer, a chunk without a picture
// still puts the last picture into another buffer, with or without a promise
// (a promise for another buffer is not taken), and decoding goes on in the
// kept buffer as before.
TEST(XvidDecodeBuffers, AnotherBufferGetsTheLastPicture) {
  const std::vector<StreamChunk> stream = StreamWithBadChunks();
  ASSERT_EQ(stream.size(), 12u);
  const std::vector<std::vector<uint8_t>> expected = PlainPictures(stream);
  const VideoDecodeBuffers kept{.chunkPadded = true, .pictureKept = true};
  const std::vector<uint8_t> placeholder = {0x7F};

  for (const VideoDecodeBuffers other : {VideoDecodeBuffers{}, kept}) {
    std::unique_ptr<IVideoDecompressor> decompressor = StartDecompressor();
    std::vector<uint8_t> picture(expected[0].size(), 0);
    // The last of these is the placeholder: the kept buffer keeps the picture.
    for (size_t i = 0; i < 3; ++i) decompressor->Decompress(stream[i].Chunk(), stream[i].key, picture, kept);
    ASSERT_EQ(picture, expected[1]);

    std::vector<uint8_t> fresh(picture.size(), 0x33);
    EXPECT_EQ(decompressor->Decompress(placeholder, false, fresh, other), EVideoDecodeResult::kNothing);
    EXPECT_EQ(fresh, expected[1]) << "promise for the other buffer: " << other.pictureKept;
    std::vector<uint8_t> another(picture.size(), 0x44);
    EXPECT_EQ(decompressor->Decompress(placeholder, false, another, other), EVideoDecodeResult::kNothing);
    EXPECT_EQ(another, expected[1]) << "promise for the other buffer: " << other.pictureKept;

    for (size_t i = 3; i < stream.size(); ++i) {
      decompressor->Decompress(stream[i].Chunk(), stream[i].key, picture, kept);
      EXPECT_EQ(picture, expected[i]) << "chunk " << i;
    }
  }
}

}  // namespace
