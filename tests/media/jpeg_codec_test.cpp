/*
 * Tests JPEG saving and loading through CDibImage and through CJpegCodec directly, including its
 * IByteWriter destination. The inputs are colour bands, a grey ramp and CMYK or YCCK files written
 * with libjpeg. Each is encoded or decoded, and the pixels are compared within a tolerance because
 * JPEG is lossy. CRecordingWriter records each write size and flush, so the tests can check that
 * output goes out in 4096-byte blocks and that write failures are reported. The failure tests
 * check the return value of 0 and the message string.
 */
#include "media/jpeg_codec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <jpeglib.h>

#include "media/byte_io.h"
#include "media/dib_image.h"
#include "media/jpeg_data_stream.h"
#include "tests/support/temp_dir.h"

namespace {

// Records every write the encoder makes.
class CRecordingWriter : public IByteWriter {
 public:
  // Records the data even when failing, then returns false if failWrites is set.
  bool Write(const void* data, size_t size) override {
    sizes.push_back(size);
    bytes.append(static_cast<const char*>(data), size);
    return !failWrites;
  }
  bool Flush() override {
    ++flushes;
    return true;
  }
  std::vector<size_t> sizes;
  std::string bytes;
  int flushes = 0;
  bool failWrites = false;
};

// Blue, green and red bands side by side, each 16 pixels wide.
CDibImage ColourBands(int height) {
  CDibImage picture(48, height, 24);
  uint8_t** rows = picture.GetRows24();
  for (int y = 0; y < height; ++y) {
    // Byte x * 3 + x / 16 sets blue for x below 16, green for 16 to 31 and red for 32 to 47; x 20
    // sets byte 61, the green byte of pixel 20.
    for (int x = 0; x < 48; ++x) rows[y][x * 3 + x / 16] = 255;  // byte 0 blue, 1 green, 2 red
  }
  picture.Unlock();
  return picture;
}

// The pixel at (x, y) from the top as blue, green, red.
std::array<int, 3> PixelAt(CDibImage& picture, int x, int y) {
  const uint8_t* pixel = picture.GetRows24()[y] + x * 3;
  // Kept in stored blue, green, red order.
  std::array<int, 3> bgr = {pixel[0], pixel[1], pixel[2]};
  picture.Unlock();
  return bgr;
}

void ExpectNear(const std::array<int, 3>& actual, const std::array<int, 3>& expected, int tolerance) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "byte " << i;
}

TEST(JpegCodec, ColourBandsKeepTheirChannels) {
  CTempDir dir;
  CDibImage picture = ColourBands(16);
  const std::string path = dir.File("bands.jpg");
  ASSERT_EQ(picture.SaveFile(path), 1) << picture.Message();
  const std::string file = ReadFileBytes(path);
  ASSERT_GT(file.size(), 4u);
  // A JPEG file begins with the start-of-image marker FF D8.
  EXPECT_EQ(file.substr(0, 2), "\xFF\xD8");

  CDibImage loaded;
  ASSERT_EQ(loaded.LoadFile(path), 1) << loaded.Message();
  ASSERT_EQ(loaded.Width(), 48);
  ASSERT_EQ(loaded.Height(), 16);
  ASSERT_EQ(loaded.BitCount(), 24);
  for (int y : {0, 7, 15}) {
    // x 4, 24 and 43 lie inside the blue, green and red bands.
    ExpectNear(PixelAt(loaded, 4, y), {255, 0, 0}, 8);
    ExpectNear(PixelAt(loaded, 24, y), {0, 255, 0}, 8);
    ExpectNear(PixelAt(loaded, 43, y), {0, 0, 255}, 8);
  }
}

TEST(JpegCodec, GreyPicturesStayGreyAndLoadAsTwentyFourBit) {
  CTempDir dir;
  CDibImage grey(37, 9, 8);
  uint8_t** rows = grey.GetRows8();
  for (int y = 0; y < 9; ++y) {
    // A grey ramp from 0 to 252.
    for (int x = 0; x < 37; ++x) rows[y][x] = static_cast<uint8_t>(x * 7);
  }
  grey.Unlock();
  const std::string path = dir.File("grey.jpg");
  ASSERT_EQ(grey.SaveFile(path), 1);

  CDibImage raw;
  raw.SetPath(path);
  // Decoding through CJpegCodec keeps the single grey channel, while LoadFile below widens it to
  // 24 bits with three equal channels.
  ASSERT_EQ(CJpegCodec(raw).Load(), 1);
  EXPECT_EQ(raw.BitCount(), 8);

  CDibImage loaded;
  ASSERT_EQ(loaded.LoadFile(path), 1);
  ASSERT_EQ(loaded.BitCount(), 24);
  for (int x : {0, 10, 36}) {
    const auto pixel = PixelAt(loaded, x, 4);
    EXPECT_EQ(pixel[0], pixel[1]);
    EXPECT_EQ(pixel[1], pixel[2]);
    EXPECT_NEAR(pixel[0], x * 7, 4);
  }
}

TEST(JpegCodec, ScaledDecodingDividesTheSize) {
  CTempDir dir;
  CDibImage picture = ColourBands(32);
  const std::string path = dir.File("bands.jpg");
  ASSERT_EQ(picture.SaveFile(path), 1);
  CDibImage half;
  half.SetPath(path);
  // A scale of 2 turns the 48 by 32 picture into 24 by 16.
  ASSERT_EQ(CJpegCodec(half).LoadFile(2), 1);
  EXPECT_EQ(half.Width(), 24);
  EXPECT_EQ(half.Height(), 16);
  // Half-size x 20 comes from original x 40, inside the red band.
  ExpectNear(PixelAt(half, 20, 8), {0, 0, 255}, 8);
}

// A four-ink JPEG written with the library, inks stored inverted as Adobe
// programs do (the library writes the Adobe marker for these colour spaces).
std::string CmykJpeg(J_COLOR_SPACE stored, const std::array<uint8_t, 4>& inks) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr error{};
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = 16;
  cinfo.image_height = 16;
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&cinfo);
  jpeg_set_colorspace(&cinfo, stored);
  jpeg_set_quality(&cinfo, 100, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<uint8_t> row(16 * 4);
  // i % 4 picks the channel, so every pixel carries the same four stored values.
  for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint8_t>(255 - inks[i % 4]);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::string bytes(reinterpret_cast<char*>(buffer), size);
  std::free(buffer);
  return bytes;
}

// Expected colours are blue, green, red; for example, cyan ink alone gives full blue and green and
// no red.
TEST(JpegCodec, FourInkFilesAreConvertedToTheirColours) {
  struct Case {
    const char* name;
    J_COLOR_SPACE stored;
    std::array<uint8_t, 4> inks;  // cyan, magenta, yellow, black
    std::array<int, 3> bgr;
  };
  for (const Case& c : {Case{"CMYK red", JCS_CMYK, {0, 255, 255, 0}, {0, 0, 255}},
                        Case{"CMYK cyan", JCS_CMYK, {255, 0, 0, 0}, {255, 255, 0}},
                        Case{"YCCK blue", JCS_YCCK, {255, 255, 0, 0}, {255, 0, 0}},
                        Case{"YCCK grey", JCS_YCCK, {0, 0, 0, 128}, {127, 127, 127}}}) {
    SCOPED_TRACE(c.name);
    const std::string bytes = CmykJpeg(c.stored, c.inks);
    CDibImage picture;
    ASSERT_EQ(picture.LoadMemory(bytes.data(), bytes.size(), EPictureFormat::kJpeg), 1)
        << picture.Message();
    ASSERT_EQ(picture.BitCount(), 24);
    ExpectNear(PixelAt(picture, 8, 8), c.bgr, 6);
  }
}

TEST(JpegCodec, ATruncatedFileLoadsAsFarAsItGoes) {
  CTempDir dir;
  CDibImage picture = ColourBands(256);
  const std::string path = dir.File("full.jpg");
  ASSERT_EQ(picture.SaveFile(path), 1);
  std::string bytes = ReadFileBytes(path);
  // Cut in the middle of the compressed data, after the start-of-scan marker.
  const size_t scan = bytes.find("\xFF\xDA");
  ASSERT_NE(scan, std::string::npos);
  // Keeps the markers and half of what follows the start of scan.
  bytes.resize(scan + (bytes.size() - scan) / 2);
  WriteFileBytes(dir.File("half.jpg"), bytes);
  CDibImage loaded;
  ASSERT_EQ(loaded.LoadFile(dir.File("half.jpg")), 1) << loaded.Message();
  EXPECT_EQ(loaded.Height(), 256);
  // Row 0 is decoded before the cut, and Height stays 256.
  ExpectNear(PixelAt(loaded, 43, 0), {0, 0, 255}, 8);  // the top rows came before the cut
}

TEST(JpegCodec, BrokenFilesFailWithTheDecodingMessage) {
  CTempDir dir;
  const std::string bands = [&] {
    CDibImage picture = ColourBands(8);
    picture.SaveFile(dir.File("bands.jpg"));
    return ReadFileBytes(dir.File("bands.jpg"));
  }();
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string corruptHeader = bands;
  corruptHeader[3] = 'x';
  for (const Case& c : {Case{"empty.jpg", ""}, Case{"garbage.jpg", std::string(5000, 'g')},
                        Case{"start-only.jpg", "\xFF\xD8"},
                        Case{"header-cut.jpg", bands.substr(0, 20)},
                        Case{"bmp-inside.bmp.jpg", std::string("BM") + std::string(60, '\0')}}) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(dir.File(c.name), c.bytes);
    CDibImage picture;
    EXPECT_EQ(picture.LoadFile(dir.File(c.name)), 0);
    EXPECT_EQ(picture.Message(), "JPEG Decoding Error!");
    EXPECT_FALSE(picture.IsLoaded());
  }
  CDibImage picture;
  EXPECT_EQ(picture.LoadFile(dir.File("missing.jpg")), 0);
  // A missing file leaves the message empty, unlike a file that fails to decode.
  EXPECT_EQ(picture.Message(), "");
}

TEST(JpegCodec, FramesTooLargeToHoldAreRefusedBeforeDecoding) {
  CTempDir dir;
  CDibImage small = ColourBands(8);
  ASSERT_EQ(small.SaveFile(dir.File("small.jpg")), 1);
  std::string bytes = ReadFileBytes(dir.File("small.jpg"));
  const size_t frame = bytes.find("\xFF\xC0");
  ASSERT_NE(frame, std::string::npos);
  // After the FF C0 marker come a 2-byte length and a precision byte, so frame + 5 is where the
  // big-endian height and width start.
  bytes.replace(frame + 5, 4, "\xEA\x60\xEA\x60");  // 60000 × 60000
  CDibImage picture;
  EXPECT_EQ(picture.LoadMemory(bytes.data(), bytes.size(), EPictureFormat::kJpeg), 0);
  EXPECT_EQ(picture.Message(), "Insufficient Memory !");
}

TEST(JpegCodec, TheEncoderWritesWholeBlocksThenTheRest) {
  CDibImage picture(200, 150, 24);
  uint8_t* bits = picture.Bits();
  // Varied pixel data makes the encoded output longer than one 4096-byte block.
  for (size_t i = 0; i < picture.MemorySize() - 40; ++i) bits[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
  CRecordingWriter writer;
  ASSERT_EQ(CJpegCodec(picture).Save(writer), 1);
  ASSERT_GE(writer.sizes.size(), 2u);
  // Every write but the last is a full block, the last holds the remainder, and Flush is called
  // once.
  for (size_t i = 0; i + 1 < writer.sizes.size(); ++i) EXPECT_EQ(writer.sizes[i], 4096u);
  EXPECT_GT(writer.sizes.back(), 0u);
  EXPECT_LT(writer.sizes.back(), 4096u);
  EXPECT_EQ(writer.flushes, 1);
  CDibImage decoded;
  ASSERT_EQ(decoded.LoadMemory(writer.bytes.data(), writer.bytes.size(), EPictureFormat::kJpeg), 1);
  EXPECT_EQ(decoded.Width(), 200);
}

TEST(JpegCodec, AFullLastBlockIsNotWrittenTwice) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr error{};
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_compress(&cinfo);
  CRecordingWriter writer;
  SetCFileJpegDestination(&cinfo, &writer);
  jpeg_destination_mgr* destination = cinfo.dest;
  // A second call on the same cinfo must keep the existing manager rather than install another.
  SetCFileJpegDestination(&cinfo, &writer);
  EXPECT_EQ(cinfo.dest, destination);  // reused
  destination->init_destination(&cinfo);
  ASSERT_EQ(destination->free_in_buffer, 4096u);
  // This fills the whole buffer by hand so empty_output_buffer writes one full block.
  destination->next_output_byte += 4096;
  destination->free_in_buffer = 0;
  destination->empty_output_buffer(&cinfo);
  // Nothing remains in the buffer, so term_destination must not write the block again.
  destination->term_destination(&cinfo);
  EXPECT_EQ(writer.sizes, std::vector<size_t>{4096});
  jpeg_destroy_compress(&cinfo);
}

TEST(JpegCodec, WriteErrorsFailWithTheEncodingMessage) {
  CDibImage picture = ColourBands(16);
  CRecordingWriter writer;
  writer.failWrites = true;
  EXPECT_EQ(CJpegCodec(picture).Save(writer), 0);
  EXPECT_EQ(picture.Message(), "JPEG Encoding Error!");

  CDibImage empty;
  // A picture with no pixels also fails with the encoding message.
  EXPECT_EQ(CJpegCodec(empty).Save(writer), 0);
  EXPECT_EQ(empty.Message(), "JPEG Encoding Error!");

  CTempDir dir;
  // A path in a folder that does not exist fails.
  EXPECT_EQ(picture.SaveFile(dir.File("no/folder.jpg")), 0);
  if (std::filesystem::exists("/dev/full")) {
    // A full disk: the partial file is not left behind under the name.
    std::filesystem::create_symlink("/dev/full", dir.File("full.jpg"));
    EXPECT_EQ(picture.SaveFile(dir.File("full.jpg")), 0);
    EXPECT_EQ(picture.Message(), "JPEG Encoding Error!");
  }
}

}  // namespace
