/*
 * Tests loading GIF streams into CDibImage by building them byte by byte and checking the decoded
 * pixels and mask. LzwEncode, SubBlocks, TableBytes and CGifBuilder put the header, colour tables,
 * extensions and image descriptors in stream order. GifImage describes one image, either by its
 * palette indexes or by ready-made code bytes. Load passes the bytes to LoadMemory. PixelAt and
 * MaskAt then read one pixel as red, green, blue and its mask byte: 0 where an image pixel was
 * drawn, and 255 where nothing was drawn or the pixel is transparent.
 */
#include "media/gif_decoder.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <array>
#include <map>
#include <optional>
#include <vector>

#include "media/byte_io.h"
#include "media/dib_image.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

using Rgb = std::array<uint8_t, 3>;
using Palette = std::vector<Rgb>;

// The colour the tests expect at screen pixels no image covers and at transparent pixels.
const Rgb kFill = {190, 250, 200};

// LZW of the GIF kind, with the table and code growth a decoder follows,
// clearing when the table is full.
std::string LzwEncode(const std::vector<uint8_t>& indexes, int minimumCodeSize) {
  std::string out;
  // Codes are packed least significant bit first; buffer holds the bits not yet written out and
  // bits counts them.
  uint32_t buffer = 0;
  int bits = 0;
  // Starts one bit above the minimum, so for minimum 2 the 3-bit codes can carry clear (4) and end
  // (5).
  int codeSize = minimumCodeSize + 1;
  // Each code is placed above the pending bits and whole bytes are emitted; with 3-bit codes,
  // clear then index 1 leaves buffer 4 | 1 << 3 = 12 with 6 bits pending and no byte yet.
  auto putCode = [&](int code) {
    buffer |= static_cast<uint32_t>(code) << bits;
    bits += codeSize;
    while (bits >= 8) {
      out.push_back(static_cast<char>(buffer & 0xFF));
      buffer >>= 8;
      bits -= 8;
    }
  };
  // Codes below clear are literal indexes, clear + 1 ends the data, and dictionary entries start
  // at clear + 2.
  const int clear = 1 << minimumCodeSize;
  // Maps a (string code, following index) pair to the code of the longer string.
  std::map<std::pair<int, int>, int> table;
  int next = clear + 2;
  // The decoder adds each entry one code later than this encoder, so the width grows when next
  // passes the power of two rather than when it reaches it; for minimum 2 the fourth code is the
  // first one sent with 4 bits.
  auto grow = [&] {
    if (next > (1 << codeSize) && codeSize < 12) ++codeSize;
  };
  putCode(clear);
  // Code of the longest string matched so far, or -1 before the first index.
  int prefix = -1;
  for (uint8_t index : indexes) {
    if (prefix < 0) {
      prefix = index;
      continue;
    }
    const auto found = table.find({prefix, index});
    if (found != table.end()) {
      prefix = found->second;
      continue;
    }
    // The width has to be adjusted before prefix is emitted so both sides read it with the same
    // number of bits.
    grow();
    putCode(prefix);
    if (next < 4096) {
      table[{prefix, index}] = next++;
    } else {
      // Once 4096 entries exist, the 12-bit limit is reached. Clear is sent at the current width,
      // and only then are the table and width reset.
      putCode(clear);
      table.clear();
      next = clear + 2;
      codeSize = minimumCodeSize + 1;
    }
    // The index that broke the match starts the next string.
    prefix = index;
  }
  if (prefix >= 0) {
    grow();
    putCode(prefix);
    // The decoder also adds an entry after this last code, so next is advanced to keep the end
    // code's width in step.
    ++next;
  }
  grow();
  putCode(clear + 1);
  // Any partly filled last byte goes out with zero high bits.
  if (bits > 0) out.push_back(static_cast<char>(buffer & 0xFF));
  return out;
}

// Data as sub-blocks of at most 255 bytes, then the terminator.
std::string SubBlocks(const std::string& data, size_t blockSize = 255) {
  // Each block is preceded by its length byte; 300 bytes in blocks of 200 give lengths 200 and
  // 100, then the zero terminator. Empty data yields just the terminator.
  std::string out;
  for (size_t at = 0; at < data.size(); at += blockSize) {
    const std::string part = data.substr(at, blockSize);
    out.push_back(static_cast<char>(part.size()));
    out += part;
  }
  out.push_back('\0');
  return out;
}

// Little-endian, low byte first; 300 becomes 0x2C, 0x01.
std::string Le16(int value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

// Smallest n with 2 << n at least entries, the size field of a colour-table flag; 4 entries give
// 1, 5 give 2, and 0 to 2 entries give 0.
int TableBits(size_t entries) {
  int bits = 0;
  while ((size_t{2} << bits) < entries) ++bits;
  return bits;
}

std::string TableBytes(const Palette& palette) {
  std::string out;
  for (const Rgb& rgb : palette) out += {char(rgb[0]), char(rgb[1]), char(rgb[2])};
  // The flag can only state a power-of-two size, so the table is zero-padded to 2 << bits entries;
  // four colours give 12 bytes.
  out.resize((size_t{2} << TableBits(palette.size())) * 3, '\0');
  return out;
}

struct GifImage {
  int left = 0, top = 0, width = 0, height = 0;
  std::optional<Palette> localTable;
  bool interlaced = false;
  // Row by row from the top, except that interlaced images list their rows in pass order.
  std::vector<uint8_t> indexes;  // in stream order
  int minimumCodeSize = 2;
  std::optional<std::string> lzw;  // raw code bytes instead of encoding indexes
};

// Appends blocks in the order the methods are called. Bytes adds the trailer without changing
// m_bytes, so it can be called again.
class CGifBuilder {
 public:
  CGifBuilder(int width, int height, std::optional<Palette> global, std::string version = "89a") {
    m_bytes = "GIF" + version + Le16(width) + Le16(height);
    // 0x80 marks a global table and the low bits give its size; the next two bytes written are
    // background index 0 and aspect 0.
    const int flags = global ? 0x80 | TableBits(global->size()) : 0;
    m_bytes += {static_cast<char>(flags), '\0', '\0'};
    if (global) m_bytes += TableBytes(*global);
  }
  CGifBuilder& Transparent(int index) {
    // Graphic control extension: block size 4, flags 1 for the transparency bit, zero delay, then
    // the index and a terminator.
    m_bytes += std::string("\x21\xF9\x04\x01\x00\x00", 6) + static_cast<char>(index) + '\0';
    return *this;
  }
  // blocks must already contain the extension's sub-blocks and terminator.
  CGifBuilder& Extension(uint8_t label, const std::string& blocks) {
    m_bytes += std::string("\x21") + static_cast<char>(label) + blocks;
    return *this;
  }
  CGifBuilder& Image(const GifImage& image) {
    m_bytes += '\x2C' + Le16(image.left) + Le16(image.top) + Le16(image.width) + Le16(image.height);
    // 0x40 marks interlacing and 0x80 a local table that replaces the global one for this image.
    int flags = image.interlaced ? 0x40 : 0;
    if (image.localTable) flags |= 0x80 | TableBits(image.localTable->size());
    m_bytes += static_cast<char>(flags);
    if (image.localTable) m_bytes += TableBytes(*image.localTable);
    m_bytes += static_cast<char>(image.minimumCodeSize);
    m_bytes += SubBlocks(image.lzw ? *image.lzw : LzwEncode(image.indexes, image.minimumCodeSize));
    return *this;
  }
  // Appends bytes unchanged, for streams that do not follow the format.
  CGifBuilder& Raw(const std::string& bytes) {
    m_bytes += bytes;
    return *this;
  }
  std::string Bytes() const { return m_bytes + ";"; }

 private:
  std::string m_bytes;
};

const Palette kFour = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

GifImage Full(int width, int height) {
  GifImage image;
  image.width = width;
  image.height = height;
  // Runs of three pixels cycle through the four indexes; pixel 7 gets (7 / 3) % 4 = 2.
  for (int i = 0; i < width * height; ++i) image.indexes.push_back(static_cast<uint8_t>((i / 3) % 4));
  return image;
}

Rgb PixelAt(CDibImage& picture, int x, int y) {
  const uint8_t* pixel = picture.GetRows24()[y] + x * 3;
  // Pixel bytes are stored blue, green, red; this is reordered to red, green, blue, and the rows
  // are locked until Unlock.
  Rgb rgb = {pixel[2], pixel[1], pixel[0]};
  picture.Unlock();
  return rgb;
}

uint8_t MaskAt(const CDibImage& picture, int x, int y) {
  const CDibImage* mask = picture.Mask();
  // Mask rows are stored bottom-up, one byte per pixel, so row y from the top is Height - 1 - y.
  return mask->Bits()[static_cast<size_t>(mask->Height() - 1 - y) * mask->Stride() + x];
}

int Load(CDibImage& picture, const std::string& bytes) {
  return picture.LoadMemory(bytes.data(), bytes.size(), EPictureFormat::kGif);
}

// Checks every pixel of picture against image's indexes in palette.
void ExpectImage(CDibImage& picture, const GifImage& image, const Palette& palette) {
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const uint8_t index = image.indexes[static_cast<size_t>(y) * image.width + x];
      // An index with no entry in the palette is expected to come out black.
      const Rgb expected = index < palette.size() ? palette[index] : Rgb{0, 0, 0};
      ASSERT_EQ(PixelAt(picture, image.left + x, image.top + y), expected) << x << "," << y;
      ASSERT_EQ(MaskAt(picture, image.left + x, image.top + y), 0) << x << "," << y;
    }
  }
}

TEST(GifDecoder, GlobalAndLocalTablesColourTheImage) {
  const GifImage image = Full(7, 5);
  CDibImage picture;
  // Without a graphic control extension, Transparent stays 0.
  ASSERT_EQ(Load(picture, CGifBuilder(7, 5, kFour).Image(image).Bytes()), 1);
  EXPECT_EQ(picture.BitCount(), 24);
  EXPECT_EQ(picture.Width(), 7);
  EXPECT_EQ(picture.Height(), 5);
  EXPECT_EQ(picture.Transparent(), 0);
  ExpectImage(picture, image, kFour);

  GifImage local = image;
  // The local table has to win over the global one for every pixel.
  local.localTable = Palette{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}};
  ASSERT_EQ(Load(picture, CGifBuilder(7, 5, kFour).Image(local).Bytes()), 1);
  ExpectImage(picture, local, *local.localTable);
}

TEST(GifDecoder, InterlacedRowsLandInTheirPlaces) {
  // Heights 1 to 17 leave some interlace passes empty or partly filled.
  for (int height : {1, 2, 3, 5, 9, 17}) {
    SCOPED_TRACE(height);
    GifImage image;
    image.width = 3;
    image.height = height;
    image.interlaced = true;
    // Five bits allow 32 indexes, so rows up to 16 can carry their own index.
    image.minimumCodeSize = 5;
    // Row r holds index r in every pixel; the stream carries rows in pass order.
    std::vector<int> order;
    // Pass order: every eighth row from 0, every eighth from 4, every fourth from 2, every second
    // from 1; height 9 gives 0, 8, 4, 2, 6, 1, 3, 5, 7.
    for (int y = 0; y < height; y += 8) order.push_back(y);
    for (int y = 4; y < height; y += 8) order.push_back(y);
    for (int y = 2; y < height; y += 4) order.push_back(y);
    for (int y = 1; y < height; y += 2) order.push_back(y);
    for (int row : order) image.indexes.insert(image.indexes.end(), 3, static_cast<uint8_t>(row));
    Palette palette;
    // Red is index times 8, so the red byte identifies the row the pixel landed in.
    for (int i = 0; i < 32; ++i) palette.push_back({static_cast<uint8_t>(i * 8), 0, 0});
    CDibImage picture;
    ASSERT_EQ(Load(picture, CGifBuilder(3, height, palette).Image(image).Bytes()), 1);
    for (int y = 0; y < height; ++y) EXPECT_EQ(PixelAt(picture, 1, y)[0], y * 8) << y;
  }
}

TEST(GifDecoder, AnImageSmallerThanTheScreenIsFramedByTheFillColour) {
  GifImage image = Full(3, 2);
  image.left = 2;
  image.top = 1;
  CDibImage picture;
  ASSERT_EQ(Load(picture, CGifBuilder(6, 4, kFour).Image(image).Bytes()), 1);
  EXPECT_EQ(picture.Width(), 6);
  EXPECT_EQ(picture.Height(), 4);
  ExpectImage(picture, image, kFour);
  // All these points lie outside columns 2 to 4 and rows 1 to 2 covered by the image.
  for (auto [x, y] : {std::pair{0, 0}, {5, 3}, {1, 1}, {5, 1}, {2, 3}}) {
    EXPECT_EQ(PixelAt(picture, x, y), kFill) << x << "," << y;
    EXPECT_EQ(MaskAt(picture, x, y), 255) << x << "," << y;
  }
  // Uncovered pixels are masked, yet Transparent stays 0 without a transparency index.
  EXPECT_EQ(picture.Transparent(), 0);

  // Parts of an image beyond the screen are dropped.
  GifImage beyond = Full(4, 4);
  // At (4, 2) only a 2 by 2 corner of the 4 by 4 image fits on the 6 by 4 screen.
  beyond.left = 4;
  beyond.top = 2;
  ASSERT_EQ(Load(picture, CGifBuilder(6, 4, kFour).Image(beyond).Bytes()), 1);
  // Screen (5, 3) is image pixel (1, 1).
  EXPECT_EQ(PixelAt(picture, 5, 3), kFour[beyond.indexes[1 * 4 + 1]]);
  EXPECT_EQ(PixelAt(picture, 3, 3), kFill);
}

TEST(GifDecoder, TheTransparentIndexIsMaskedAndDrawnThrough) {
  GifImage image = Full(3, 2);
  image.left = 1;
  // The image starts at x 1, so row 0 puts index 2 at screen x 3 and row 1 puts it at screen x 1.
  image.indexes = {0, 1, 2, 2, 1, 0};
  CDibImage picture;
  ASSERT_EQ(Load(picture, CGifBuilder(4, 2, kFour).Transparent(2).Image(image).Bytes()), 1);
  EXPECT_EQ(picture.Transparent(), 1);
  EXPECT_EQ(MaskAt(picture, 0, 0), 255);  // outside the image
  EXPECT_EQ(MaskAt(picture, 1, 0), 0);
  EXPECT_EQ(MaskAt(picture, 3, 0), 255);  // index 2
  EXPECT_EQ(PixelAt(picture, 3, 0), kFill);
  EXPECT_EQ(MaskAt(picture, 1, 1), 255);
  EXPECT_EQ(PixelAt(picture, 3, 1), kFour[0]);

  QImage canvas(4, 2, QImage::Format_RGB32);
  canvas.fill(qRgb(1, 2, 3));
  {
    QPainter painter(&canvas);
    // Pixels with mask 255 leave the canvas colour in place; the rest are painted with their
    // decoded colour.
    picture.Draw(0, 0, 4, 2, 0, 0, 4, 2, painter);
  }
  EXPECT_EQ(canvas.pixel(0, 0), qRgb(1, 2, 3));
  EXPECT_EQ(canvas.pixel(1, 0), qRgb(255, 0, 0));
  EXPECT_EQ(canvas.pixel(3, 0), qRgb(1, 2, 3));
  EXPECT_EQ(canvas.pixel(2, 1), qRgb(0, 255, 0));

  // The copy keeps the see-through pixels.
  CDibImage copy;
  ASSERT_EQ(copy.CopyFrom(picture), 1);
  EXPECT_EQ(copy.Transparent(), 1);
  EXPECT_EQ(MaskAt(copy, 3, 0), 255);
}

TEST(GifDecoder, ExtensionsOfManySubBlocksAreSkipped) {
  const GifImage image = Full(5, 3);
  // 300 bytes split at 200 exercise skipping more than one sub-block.
  const std::string comment = SubBlocks(std::string(300, 'c'), 200);  // two sub-blocks
  const std::string application = "\x0BNETSCAPE2.0" + std::string("\x03\x01\x00\x00\x00", 5);
  const std::string plainText = std::string("\x0C", 1) + std::string(12, '\x01') + SubBlocks("text");
  CDibImage picture;
  ASSERT_EQ(Load(picture, CGifBuilder(5, 3, kFour)
                              .Extension(0xFE, comment)
                              .Extension(0xFF, application)
                              .Extension(0x01, plainText)
                              .Extension(0x77, SubBlocks("unknown"))
                              .Raw(std::string(2, '\0'))
                              .Image(image)
                              .Bytes()),
            1);
  ExpectImage(picture, image, kFour);
}

TEST(GifDecoder, OnlyTheFirstOfSeveralImagesIsRead) {
  const GifImage first = Full(4, 4);
  GifImage second = Full(4, 4);
  // Every pixel of the second image is index 3, so any of it reaching the picture would show.
  second.indexes.assign(16, 3);
  CDibImage picture;
  ASSERT_EQ(Load(picture, CGifBuilder(4, 4, kFour).Image(first).Transparent(0).Image(second).Bytes()),
            1);
  ExpectImage(picture, first, kFour);
  // The transparency extension sits after the first image, so it must not take effect.
  EXPECT_EQ(picture.Transparent(), 0);
}

TEST(GifDecoder, LongImagesFillTheTableAndClear) {
  GifImage image;
  image.width = 173;
  image.height = 121;
  image.minimumCodeSize = 8;
  uint32_t seed = 12345;
  for (int i = 0; i < image.width * image.height; ++i) {
    seed = seed * 1103515245u + 12345u;
    // Runs of fifty equal indexes, broken by a pseudo-random index every seventh pixel, produce
    // many short strings. The 20933 pixels then use up the 4096 table entries and force clears
    // partway through.
    image.indexes.push_back(static_cast<uint8_t>(i % 7 == 0 ? (seed >> 16) : i / 50));
  }
  Palette palette;
  for (int i = 0; i < 256; ++i) palette.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 7});
  CDibImage picture;
  ASSERT_EQ(Load(picture, CGifBuilder(173, 121, palette).Image(image).Bytes()), 1);
  ExpectImage(picture, image, palette);
}

TEST(GifDecoder, IndexesWithoutAColourAreBlack) {
  GifImage image = Full(4, 1);
  image.indexes = {0, 1, 2, 3};
  // With two colours the table holds two entries, so indexes 2 and 3 have no colour.
  const Palette two = {{10, 20, 30}, {40, 50, 60}};
  CDibImage picture;
  ASSERT_EQ(Load(picture, CGifBuilder(4, 1, two).Image(image).Bytes()), 1);
  EXPECT_EQ(PixelAt(picture, 1, 0), (Rgb{40, 50, 60}));
  EXPECT_EQ(PixelAt(picture, 3, 0), (Rgb{0, 0, 0}));

  // With no colour table at all, every pixel comes out black.
  ASSERT_EQ(Load(picture, CGifBuilder(4, 1, std::nullopt).Image(image).Bytes()), 1);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelAt(picture, x, 0), (Rgb{0, 0, 0}));
}

TEST(GifDecoder, DataEndingEarlyLeavesTheRestUncovered) {
  GifImage image = Full(8, 8);
  image.minimumCodeSize = 2;
  std::string lzw = LzwEncode(image.indexes, 2);
  // Only the first third of the code bytes remains; the load still succeeds with the pixels
  // decoded so far.
  image.lzw = lzw.substr(0, lzw.size() / 3);
  CDibImage picture;
  ASSERT_EQ(Load(picture, CGifBuilder(8, 8, kFour).Image(image).Bytes()), 1);
  EXPECT_EQ(PixelAt(picture, 0, 0), kFour[image.indexes[0]]);
  EXPECT_EQ(PixelAt(picture, 7, 7), kFill);
  EXPECT_EQ(MaskAt(picture, 7, 7), 255);
}

TEST(GifDecoder, DamagedFilesFail) {
  const GifImage image = Full(4, 4);
  // good supplies prefixes for the truncated cases.
  const std::string good = CGifBuilder(4, 4, kFour).Image(image).Bytes();
  auto with = [&](auto change) {
    GifImage copy = image;
    change(copy);
    return CGifBuilder(4, 4, kFour).Image(copy).Bytes();
  };
  struct Case {
    const char* name;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"version 88a", CGifBuilder(4, 4, kFour, "88a").Image(image).Bytes()},
      {"not a GIF", "PNG89a" + good.substr(6)},
      {"empty", ""},
      {"signature only", "GIF89a"},
      {"screen cut", good.substr(0, 9)},
      {"global table cut", good.substr(0, 20)},
      {"no image", CGifBuilder(4, 4, kFour).Bytes()},
      {"zero screen", CGifBuilder(0, 4, kFour).Image(image).Bytes()},
      {"zero image", with([](GifImage& i) { i.width = 0; })},
      {"descriptor cut", good.substr(0, good.find(',') + 5)},
      {"local table cut",
       CGifBuilder(4, 4, kFour).Raw(std::string(",\0\0\0\0\4\0\4\0\x87", 10)).Raw("abc").Bytes()},
      {"code size 0", with([](GifImage& i) { i.minimumCodeSize = 0; })},
      {"code size 12", with([](GifImage& i) { i.minimumCodeSize = 12; })},
      // Clear (4), then 7: beyond the next free entry (6).
      {"code beyond the table", with([](GifImage& i) { i.lzw = std::string("\x3C\x00", 2); })},
      // Clear, then 6 as the first code: no previous string to extend.
      {"entry code after clear", with([](GifImage& i) { i.lzw = std::string("\x34\x00", 2); })},
      {"extension cut", CGifBuilder(4, 4, kFour).Extension(0xFE, "\x10short").Bytes()},
      {"stray byte", CGifBuilder(4, 4, kFour).Raw("\x42").Image(image).Bytes()},
      {"huge screen", CGifBuilder(65535, 65535, kFour).Image(image).Bytes()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The picture starts at 3 by 3, so the checks show that a failed load leaves it empty and
    // unloaded.
    CDibImage picture(3, 3, 24);
    EXPECT_EQ(Load(picture, c.bytes), 0);
    EXPECT_FALSE(picture.IsLoaded());
    EXPECT_TRUE(picture.IsEmpty());
  }
}

TEST(GifDecoder, FilesLoadByNameAndReloadCleanly) {
  CTempDir dir;
  GifImage image = Full(4, 4);
  WriteFileBytes(dir.File("a.gif"), CGifBuilder(4, 4, kFour).Transparent(1).Image(image).Bytes());
  CDibImage picture;
  ASSERT_EQ(picture.LoadFile(dir.File("a.gif")), 1);
  // Loading again over a picture that already has a mask must still succeed.
  ASSERT_EQ(picture.LoadFile(dir.File("a.gif")), 1);  // the first mask is freed
  EXPECT_EQ(picture.Transparent(), 1);
  EXPECT_EQ(picture.LoadFile(dir.File("missing.gif")), 0);
  // A missing file fails with an empty message.
  EXPECT_EQ(picture.Message(), "");

  CDibImage bmp(2, 2, 24);
  ASSERT_EQ(bmp.SaveFile(dir.File("b.bmp")), 1);
  // A BMP loaded afterwards must drop the earlier transparency and mask.
  ASSERT_EQ(picture.LoadFile(dir.File("b.bmp")), 1);
  EXPECT_EQ(picture.Transparent(), 0);
  EXPECT_EQ(picture.Mask(), nullptr);
}

TEST(GifDecoder, GifsMadeByFfmpegMatchItsOwnDecoding) {
  CTempDir dir;
  const std::string gif = dir.File("test.gif");
  const std::string raw = dir.File("test.raw");
  // Needs ffmpeg on the path; it writes one frame of its test pattern as a GIF.
  ASSERT_EQ(RunCommand("ffmpeg -v error -f lavfi -i testsrc=size=61x37:rate=1 -frames:v 1 " +
                       ShellQuote(gif)).exitCode, 0);
  // ffmpeg's own decoding to raw RGB24 is the reference, one byte per channel in red, green, blue
  // order.
  ASSERT_EQ(RunCommand("ffmpeg -v error -i " + ShellQuote(gif) +
                       " -f rawvideo -pix_fmt rgb24 " + ShellQuote(raw)).exitCode, 0);
  const std::string expected = ReadFileBytes(raw);
  ASSERT_EQ(expected.size(), 61u * 37 * 3);
  CDibImage picture;
  ASSERT_EQ(picture.LoadFile(gif), 1);
  ASSERT_EQ(picture.Width(), 61);
  ASSERT_EQ(picture.Height(), 37);
  for (int y = 0; y < 37; ++y) {
    for (int x = 0; x < 61; ++x) {
      const size_t at = (static_cast<size_t>(y) * 61 + x) * 3;
      const Rgb want = {uint8_t(expected[at]), uint8_t(expected[at + 1]), uint8_t(expected[at + 2])};
      // Every pixel must match exactly, with no tolerance.
      ASSERT_EQ(PixelAt(picture, x, y), want) << x << "," << y;
    }
  }
}

}  // namespace
