/*
 * Tests reading and writing BMP pictures through CDibImage and CBmpCodec. Round trips of 24-bit
 * and 8-bit pictures compare the saved file and the picture memory byte for byte; the test relies
 * on that memory holding the 40-byte info header followed by the table and the pixels. MakeBmp
 * builds files by hand from BmpFields: a 54-byte header, then the colour table, a gap and the
 * rows. With its defaults it gives a valid 3 × 2 24-bit file. These files cover short palettes,
 * top-down rows, 32-bit layouts and malformed headers, and each malformed one must fail with its
 * own message and leave the picture empty.
 */
#include "media/bmp_codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "media/byte_io.h"
#include "media/dib_image.h"
#include "media/little_endian.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_dir.h"

namespace {

// The fields of a BMP file a test sets; the defaults make a valid 24-bit file.
struct BmpFields {
  std::string type = "BM";
  int32_t biSize = 40;
  int32_t width = 3;
  int32_t height = 2;
  int bitCount = 24;
  uint32_t compression = 0;
  uint32_t colorsUsed = 0;
  int64_t offBits = -1;       // -1: right after the colour table
  std::string table;          // colour-table bytes
  std::string gap;            // bytes between the table and the rows
  std::string rows;           // -: stride × |height| bytes of a pattern
  // When false, rows are used exactly as given, even if empty, which makes files whose pixel data
  // is short.
  bool patternRows = true;
};

// Byte i is i × 31 + seed cut to 8 bits, so neighbouring bytes differ and each seed gives a
// different picture; seed 5 starts with 5, 36, 67.
std::string Pattern(size_t size, int seed) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 31 + seed);
  return bytes;
}

std::string MakeBmp(const BmpFields& f) {
  std::string rows = f.rows;
  if (f.patternRows && rows.empty() && f.width > 0 && f.height != 0) {
    // Each row is rounded up to a multiple of 4 bytes; width 3 at 24 bits is 9 bytes, and (9 + 3)
    // & ~3 gives 12.
    const int64_t stride = ((int64_t{f.width} * f.bitCount / 8) + 3) & ~3;
    rows = Pattern(static_cast<size_t>(stride * std::abs(int64_t{f.height})), 5);
  }
  // By default the rows start right after the table and the gap.
  const uint32_t offBits = f.offBits >= 0 ? static_cast<uint32_t>(f.offBits)
                                          : static_cast<uint32_t>(54 + f.table.size() + f.gap.size());
  // The 14-byte file header plus the 40-byte info header; any field not set below stays zero.
  std::string bytes(54, '\0');
  auto* p = reinterpret_cast<uint8_t*>(bytes.data());
  p[0] = static_cast<uint8_t>(f.type[0]);
  p[1] = static_cast<uint8_t>(f.type[1]);
  // The size field counts the rows actually appended, so a case that cuts bytes afterwards leaves
  // this field larger than the buffer.
  PutLe32(p + 2, static_cast<uint32_t>(54 + f.table.size() + f.gap.size() + rows.size()));
  PutLe32(p + 10, offBits);
  PutLe32(p + 14, static_cast<uint32_t>(f.biSize));
  PutLe32(p + 18, static_cast<uint32_t>(f.width));
  PutLe32(p + 22, static_cast<uint32_t>(f.height));
  PutLe16(p + 26, 1);
  PutLe16(p + 28, static_cast<uint16_t>(f.bitCount));
  PutLe32(p + 30, f.compression);
  PutLe32(p + 46, f.colorsUsed);
  // The gap goes right after the 40-byte header and the table, so the 32-bit cases use it to carry
  // their bit-field masks.
  return bytes + f.table + f.gap + rows;
}

std::string MemoryOf(const CDibImage& picture) {
  return std::string(reinterpret_cast<const char*>(picture.Memory()), picture.MemorySize());
}

TEST(BmpCodec, TwentyFourBitPicturesRoundTripByteForByte) {
  CTempDir dir;
  // Widths 1, 2, 3, 5 and 321 give rows of 3, 6, 9, 15 and 963 bytes, which need 1, 2, 3, 1 and 1
  // padding bytes.
  for (int width : {1, 2, 3, 5, 321}) {
    SCOPED_TRACE(width);
    CDibImage picture(width, 7, 24);
    // The picture memory minus its 40-byte info header; at 24 bits there is no colour table, so
    // this is exactly the pixel bytes.
    const std::string pattern = Pattern(picture.MemorySize() - 40, width);
    std::memcpy(picture.Bits(), pattern.data(), pattern.size());
    const std::string path = dir.File("round.bmp");
    ASSERT_EQ(picture.SaveFile(path), 1);

    const std::string file = ReadFileBytes(path);
    // 54 header bytes plus stride × 7 rows.
    ASSERT_EQ(file.size(), 54 + static_cast<size_t>(picture.Stride()) * 7);
    const auto* header = reinterpret_cast<const uint8_t*>(file.data());
    EXPECT_EQ(file.substr(0, 2), "BM");
    EXPECT_EQ(GetLe32(header + 2), file.size());
    // The reserved field at byte 6 is zero, and the pixel offset at byte 10 is 54 because nothing
    // lies between the header and the rows.
    EXPECT_EQ(GetLe32(header + 6), 0u);
    EXPECT_EQ(GetLe32(header + 10), 54u);
    // Everything after the 14-byte file header equals the picture memory, info header included.
    EXPECT_EQ(file.substr(14), MemoryOf(picture));

    CDibImage loaded;
    ASSERT_EQ(loaded.LoadFile(path), 1) << loaded.Message();
    EXPECT_TRUE(loaded.IsLoaded());
    EXPECT_EQ(MemoryOf(loaded), MemoryOf(picture));
    // Saving the loaded picture again must give the same file.
    ASSERT_EQ(loaded.SaveFile(dir.File("again.bmp")), 1);
    EXPECT_EQ(ReadFileBytes(dir.File("again.bmp")), file);
  }
}

TEST(BmpCodec, EightBitPicturesRoundTripAndLoadAsTwentyFourBit) {
  CTempDir dir;
  CDibImage picture(5, 3, 8);
  uint8_t* table = picture.ColorTable();
  // Each table entry is 4 bytes: blue, green, red, then a fourth byte left as created.
  for (int i = 0; i < 256; ++i) {
    table[i * 4 + 0] = static_cast<uint8_t>(255 - i);  // blue
    table[i * 4 + 1] = static_cast<uint8_t>(i * 3);    // green
    table[i * 4 + 2] = static_cast<uint8_t>(i ^ 0x55);  // red
  }
  const std::string pattern = Pattern(static_cast<size_t>(picture.Stride()) * 3, 11);
  std::memcpy(picture.Bits(), pattern.data(), pattern.size());
  const std::string path = dir.File("grey.bmp");
  ASSERT_EQ(picture.SaveFile(path), 1);
  const std::string file = ReadFileBytes(path);
  // 1078 is 54 + 256 × 4. A 5-byte 8-bit row pads to 8 bytes, and there are 3 rows.
  ASSERT_EQ(file.size(), 1078u + 8 * 3);
  EXPECT_EQ(GetLe32(reinterpret_cast<const uint8_t*>(file.data()) + 10), 1078u);
  EXPECT_EQ(file.substr(14), MemoryOf(picture));

  // The codec itself keeps the eight bits, byte for byte.
  CDibImage raw;
  raw.SetPath(path);
  // The codec loads from the path set on raw and keeps the 8-bit rows, unlike LoadFile.
  ASSERT_EQ(CBmpCodec(raw).Load(), 1);
  EXPECT_EQ(MemoryOf(raw), MemoryOf(picture));

  // A picture loads as 24 bits in the colours of its table.
  CDibImage loaded;
  ASSERT_EQ(loaded.LoadFile(path), 1);
  ASSERT_EQ(loaded.BitCount(), 24);
  ASSERT_EQ(loaded.Width(), 5);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      // Each index in the 8-bit source must become the blue, green and red of its table entry, in
      // the same row order.
      const uint8_t index = picture.Bits()[y * picture.Stride() + x];
      const uint8_t* pixel = loaded.Bits() + y * loaded.Stride() + x * 3;
      ASSERT_EQ(pixel[0], table[index * 4 + 0]);
      ASSERT_EQ(pixel[1], table[index * 4 + 1]);
      ASSERT_EQ(pixel[2], table[index * 4 + 2]);
    }
  }
}

TEST(BmpCodec, ShortPalettesGapsAndTopDownRowsAreRead) {
  // Two colours, a gap before the rows, rows stored top row first.
  BmpFields fields;
  fields.width = 2;
  fields.height = -2;
  fields.bitCount = 8;
  fields.colorsUsed = 2;
  fields.table = std::string("\x10\x20\x30\x00\x40\x50\x60\x00", 8);
  fields.gap = "GAPGAP";
  // Each row is two index bytes padded to 4; because the height is -2, the first row stored is the
  // top row.
  fields.rows = std::string("\x00\x01\x00\x00\x01\x01\x00\x00", 8);  // top: 0 1, bottom: 1 1
  fields.patternRows = false;
  const std::string bytes = MakeBmp(fields);
  CDibImage picture;
  ASSERT_EQ(picture.LoadMemory(bytes.data(), bytes.size(), EPictureFormat::kBmp), 1)
      << picture.Message();
  // The row pointers start at the top row, as the expected colours show; Unlock below releases
  // them.
  uint8_t** rows = picture.GetRows24();
  const uint8_t first[3] = {0x10, 0x20, 0x30};
  const uint8_t second[3] = {0x40, 0x50, 0x60};
  EXPECT_EQ(std::memcmp(rows[0], first, 3), 0);
  EXPECT_EQ(std::memcmp(rows[0] + 3, second, 3), 0);
  EXPECT_EQ(std::memcmp(rows[1], second, 3), 0);
  EXPECT_EQ(std::memcmp(rows[1] + 3, second, 3), 0);
  picture.Unlock();
}

// 32-bit files (plain, bit fields in the usual order, a V5 header, top
// down) load as the 24-bit picture of their first three bytes a pixel.
TEST(BmpCodec, ThirtyTwoBitPicturesLoadAsTwentyFourBit) {
  struct Case {
    const char* name;
    int32_t biSize;
    uint32_t compression;
    std::string headerTail;  // bytes between the 40-byte header and the rows
    int32_t height;
  };
  // These masks put red, green and blue in the usual order, blue being the first byte in memory.
  std::string masks(12, '\0');
  PutLe32(reinterpret_cast<uint8_t*>(masks.data()), 0x00FF0000u);
  PutLe32(reinterpret_cast<uint8_t*>(masks.data()) + 4, 0x0000FF00u);
  PutLe32(reinterpret_cast<uint8_t*>(masks.data()) + 8, 0x000000FFu);
  const Case cases[] = {
      {"plain", 40, 0, "", 2},
      {"bit fields", 40, 3, masks, 2},
      {"V5 header with bit fields", 124, 3, masks + std::string(124 - 40 - 12, '\0'), 2},
      {"top down", 40, 0, "", -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BmpFields f;
    f.bitCount = 32;
    f.biSize = c.biSize;
    f.compression = c.compression;
    f.gap = c.headerTail;
    f.height = c.height;
    f.patternRows = false;
    // Pixel (x, y) of file row r: bytes 10r + 4x + {1, 2, 3} and 0xAA unused.
    for (int r = 0; r < 2; ++r)
      for (int x = 0; x < 3; ++x) {
        // For example, file row 1, x = 2 gives bytes 19, 20, 21 and then 0xAA.
        for (int channel = 0; channel < 3; ++channel) f.rows += static_cast<char>(10 * r + 4 * x + channel + 1);
        f.rows += '\xAA';
      }
    const std::string bytes = MakeBmp(f);
    CDibImage picture;
    ASSERT_EQ(picture.LoadMemory(bytes.data(), bytes.size(), EPictureFormat::kBmp), 1) << picture.Message();
    EXPECT_EQ(picture.BitCount(), 24);
    EXPECT_EQ(picture.Width(), 3);
    EXPECT_EQ(picture.Height(), 2);
    const uint8_t* bits = picture.Bits();
    for (int r = 0; r < 2; ++r) {
      // Bottom-up files hold the bottom row first, top-down files the top.
      const int dibRow = c.height > 0 ? r : 1 - r;
      for (int x = 0; x < 3; ++x)
        for (int channel = 0; channel < 3; ++channel)
          EXPECT_EQ(bits[dibRow * picture.Stride() + x * 3 + channel], 10 * r + 4 * x + channel + 1)
              << r << " " << x << " " << channel;
    }
  }
}

TEST(BmpCodec, MalformedFilesFailWithTheirMessage) {
  struct Case {
    const char* name;
    BmpFields fields;
    // The cut is made after MakeBmp, so the file's size field no longer matches the bytes.
    size_t cut = 0;  // bytes to drop from the end
    const char* message;
  };
  // Starts from the valid default file and applies a single change, so each case breaks one thing.
  auto with = [](auto change) {
    BmpFields f;
    change(f);
    return f;
  };
  const std::vector<Case> cases = {
      {"wrong type", with([](BmpFields& f) { f.type = "XM"; }), 0, "Invalid BMP file !"},
      {"OS/2 header", with([](BmpFields& f) { f.biSize = 12; }), 0, "Unsupported DIB format!"},
      {"V5 header", with([](BmpFields& f) { f.biSize = 124; }), 0, "Unsupported DIB format!"},
      {"RLE8", with([](BmpFields& f) { f.bitCount = 8; f.compression = 1; }), 0,
       "Unsupported DIB format!"},
      {"bit fields", with([](BmpFields& f) { f.compression = 3; }), 0, "Unsupported DIB format!"},
      {"4 bit", with([](BmpFields& f) { f.bitCount = 4; }), 0, "Unsupported Color format!"},
      {"16 bit", with([](BmpFields& f) { f.bitCount = 16; }), 0, "Unsupported Color format!"},
      {"32 bit in other bit fields",
       with([](BmpFields& f) {
         f.bitCount = 32;
         f.compression = 3;
         // Twelve 0x0F bytes are masks other than the usual order, so the 32-bit layout is refused
         // as a colour format.
         f.gap = std::string(12, '\x0F');
       }),
       0, "Unsupported Color format!"},
      {"32 bit, an OS/2 header", with([](BmpFields& f) { f.bitCount = 32; f.biSize = 12; }), 0,
       "Unsupported DIB format!"},
      {"zero width", with([](BmpFields& f) { f.width = 0; }), 0, "Invalid BMP file !"},
      {"negative width", with([](BmpFields& f) { f.width = -3; }), 0, "Invalid BMP file !"},
      {"zero height", with([](BmpFields& f) { f.height = 0; }), 0, "Invalid BMP file !"},
      {"lowest height", with([](BmpFields& f) { f.height = INT32_MIN; f.patternRows = false; }), 0,
       "Invalid BMP file !"},
      {"too many colours", with([](BmpFields& f) { f.bitCount = 8; f.colorsUsed = 257; }), 0,
       "Invalid BMP file !"},
      {"rows inside the header", with([](BmpFields& f) { f.offBits = 20; }), 0, "Invalid BMP file !"},
      {"rows inside the table",
       with([](BmpFields& f) {
         f.bitCount = 8;
         f.colorsUsed = 2;
         f.table = std::string(8, '\1');
         // The table runs from byte 54 to byte 62, so a row offset of 56 points inside it.
         f.offBits = 56;
       }),
       0, "Invalid BMP file !"},
      {"rows beyond the end", with([](BmpFields& f) { f.offBits = 1 << 30; }), 0,
       "Can not read file !"},
      {"short rows", BmpFields{}, 1, "Can not read file !"},
      {"short palette", with([](BmpFields& f) { f.bitCount = 8; f.patternRows = false; }), 0,
       "Can not read file !"},
      {"huge and short",
       with([](BmpFields& f) { f.width = 5000; f.height = 5000; f.patternRows = false; }), 0,
       "Can not read file !"},
      {"size overflows",
       with([](BmpFields& f) { f.width = INT32_MAX; f.height = INT32_MAX; f.patternRows = false; }),
       0, "Insufficient Memory !"},
      {"too large once 24-bit",
       with([](BmpFields& f) {
         // At 8 bits the rows take 200,000,000 bytes; expanded to 24 bits they would take
         // 600,000,000.
         f.bitCount = 8;
         f.table = std::string(1024, '\0');
         f.width = 20000;
         f.height = 10000;
         f.patternRows = false;
       }),
       0, "Insufficient Memory !"},
      {"too large",
       with([](BmpFields& f) { f.width = 100000; f.height = -100000; f.patternRows = false; }), 0,
       "Insufficient Memory !"},
  };
  CMessageBoxRecorder boxes;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = MakeBmp(c.fields);
    bytes.resize(bytes.size() - c.cut);
    // Starts from a created 4 × 4 picture to show that a failed load leaves it empty instead of
    // keeping the old image.
    CDibImage picture(4, 4, 24);
    EXPECT_EQ(picture.LoadMemory(bytes.data(), bytes.size(), EPictureFormat::kBmp), 0);
    EXPECT_EQ(picture.Message(), c.message);
    EXPECT_FALSE(picture.IsLoaded());
    EXPECT_TRUE(picture.IsEmpty());
  }
  const std::string valid = MakeBmp(BmpFields{});
  // Zero and 13 bytes are both shorter than the 14-byte file header.
  for (size_t size : {size_t{0}, size_t{13}}) {
    CDibImage picture;
    EXPECT_EQ(picture.LoadMemory(valid.data(), size, EPictureFormat::kBmp), 0);
    EXPECT_EQ(picture.Message(), "BMPHEADER read Error !");
  }
  CDibImage picture;
  // 40 bytes hold the file header but only 26 bytes of the info header.
  EXPECT_EQ(picture.LoadMemory(valid.data(), 40, EPictureFormat::kBmp), 0);
  EXPECT_EQ(picture.Message(), "BmpInfoHeader read error!");
  // Failures are reported only through Message(); no message box appears.
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(BmpCodec, FileErrorsHaveTheirMessages) {
  CTempDir dir;
  CDibImage picture;
  // A missing file and a directory both give the same message.
  EXPECT_EQ(picture.LoadFile(dir.File("missing.bmp")), 0);
  EXPECT_EQ(picture.Message(), "File not found !");
  std::filesystem::create_directory(dir.File("folder.bmp"));
  EXPECT_EQ(picture.LoadFile(dir.File("folder.bmp")), 0);
  EXPECT_EQ(picture.Message(), "File not found !");

  // An empty picture refuses to save, and no file is created.
  EXPECT_EQ(picture.SaveFile(dir.File("empty.bmp")), 0);
  EXPECT_EQ(picture.Message(), "No Image to Save !");
  EXPECT_FALSE(std::filesystem::exists(dir.File("empty.bmp")));

  picture.Create(2, 2, 24);
  // A path inside folders that do not exist cannot be created.
  EXPECT_EQ(picture.SaveFile(dir.File("no/such/folder.bmp")), 0);
  EXPECT_EQ(picture.Message(), "File creation error!");
}

}  // namespace
