/*
 * Exercises a bottom-up device-independent picture. Create lays out a 40-byte header, then a
 * 256-entry table for 8-bit pictures only, then rows padded to four bytes. Row tables hand out
 * rows from the top, and CopyFrom takes the block, the path and a deep copy of the mask. The file
 * format is chosen from the last extension. Draw scales by nearest pixel onto a QPainter, uses the
 * mask only while the transparency flag is set, and can run on one picture from two threads.
 */
#include "media/dib_image.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cstring>
#include <filesystem>
#include <thread>

#include "media/little_endian.h"
#include "tests/support/temp_dir.h"

namespace {

// Sets the picture's pixel at (x, y), y counted from the top row.
void SetPixel(CDibImage& picture, int x, int y, QRgb color) {
  // The row table runs from the top, so y here counts top-down even though the bits store the
  // bottom row first.
  uint8_t* pixel = picture.GetRows24()[y] + x * 3;
  pixel[0] = static_cast<uint8_t>(qBlue(color));
  pixel[1] = static_cast<uint8_t>(qGreen(color));
  pixel[2] = static_cast<uint8_t>(qRed(color));
  picture.Unlock();
}

QImage Canvas(int width, int height, QRgb background) {
  // RGB32 gives opaque pixels, so pixel() can be compared exactly with qRgb values.
  QImage canvas(width, height, QImage::Format_RGB32);
  canvas.fill(background);
  return canvas;
}

TEST(DibImage, CreateLaysOutHeaderTableAndPaddedRows) {
  struct Case {
    int width, height, bits, stride;
    size_t memory;
  };
  // Stride is width × bytes per pixel rounded up to four: 321 × 3 = 963 becomes 964, 321 at 8 bits
  // becomes 324, and 1 × 3 = 3 becomes 4. Memory is 40 header bytes, plus 1024 table bytes for 8
  // bits, plus stride × height.
  for (const Case& c : {Case{320, 240, 24, 960, 40 + 230400}, Case{321, 240, 24, 964, 40 + 964 * 240},
                        Case{321, 10, 8, 324, 40 + 1024 + 3240}, Case{1, 1, 24, 4, 44}}) {
    SCOPED_TRACE(c.width);
    CDibImage picture(c.width, c.height, c.bits, 0x5A);
    ASSERT_TRUE(picture.IsLoaded());
    EXPECT_EQ(picture.Stride(), c.stride);
    EXPECT_EQ(picture.MemorySize(), c.memory);
    EXPECT_EQ(picture.ColorCount(), c.bits == 8 ? 256 : 0);
    const uint8_t* header = picture.Memory();
    // The header fields checked are size, width, a positive height, one plane, bit count, no
    // compression, image byte size at offset 20 and colours used at offset 32.
    EXPECT_EQ(GetLe32(header), 40u);
    EXPECT_EQ(GetLeInt32(header + 4), c.width);
    EXPECT_EQ(GetLeInt32(header + 8), c.height);
    EXPECT_EQ(GetLe16(header + 12), 1);
    EXPECT_EQ(GetLe16(header + 14), c.bits);
    EXPECT_EQ(GetLe32(header + 16), 0u);
    EXPECT_EQ(GetLe32(header + 20), static_cast<uint32_t>(c.stride * c.height));
    EXPECT_EQ(GetLe32(header + 32), c.bits == 8 ? 256u : 0u);
    const uint8_t* bits = picture.Bits();
    const size_t rows = static_cast<size_t>(c.stride) * c.height;
    // The rows follow the header and table directly and end exactly at the end of the block.
    EXPECT_EQ(bits + rows, picture.Memory() + picture.MemorySize());
    // The fill value reaches every byte, padding included.
    for (size_t i = 0; i < rows; ++i) ASSERT_EQ(bits[i], 0x5A) << i;
  }
}

TEST(DibImage, EightBitPicturesStartWithAGreyRamp) {
  CDibImage picture(4, 4, 8);
  const uint8_t* table = picture.ColorTable();
  ASSERT_NE(table, nullptr);
  for (int i = 0; i < 256; ++i) {
    // Entry i is blue, green, red all equal to i, with the fourth byte zero.
    ASSERT_EQ(table[i * 4 + 0], i);
    ASSERT_EQ(table[i * 4 + 1], i);
    ASSERT_EQ(table[i * 4 + 2], i);
    ASSERT_EQ(table[i * 4 + 3], 0);
  }
}

TEST(DibImage, CreateRefusesBadBitCountsAndSizes) {
  struct Case {
    int width, height, bits;
    const char* message;
  };
  for (const Case& c : {Case{4, 4, 16, "Only 8bit & 24bit mode is supported !"},
                        Case{4, 4, 32, "Only 8bit & 24bit mode is supported !"},
                        Case{0, 4, 24, "Insufficient Memory !"},
                        Case{4, -1, 24, "Insufficient Memory !"},
                        Case{-4, 4, 8, "Insufficient Memory !"},
                        Case{100000, 100000, 24, "Insufficient Memory !"},
                        Case{INT32_MAX, INT32_MAX, 24, "Insufficient Memory !"}}) {
    SCOPED_TRACE(c.message);
    // Starting from a loaded picture shows that a failed Create also empties a picture that was
    // already there.
    CDibImage picture(2, 2, 24);
    EXPECT_EQ(picture.Create(c.width, c.height, c.bits), 0);
    EXPECT_EQ(picture.Message(), c.message);
    EXPECT_TRUE(picture.IsEmpty());
    EXPECT_FALSE(picture.IsLoaded());
    EXPECT_EQ(picture.LockBits(), nullptr);
  }
}

TEST(DibImage, RowTablesRunFromTheTopRowAndMatchTheBitCount) {
  CDibImage picture(3, 5, 24);
  uint8_t** rows = picture.GetRows24();
  ASSERT_NE(rows, nullptr);
  // With five rows, the top row, rows[0], is the last one stored, at Bits + 4 × stride; the bottom
  // row is at Bits itself.
  EXPECT_EQ(rows[0], picture.Bits() + 4 * picture.Stride());
  EXPECT_EQ(rows[4], picture.Bits());
  // A row table of the other bit count gives nullptr rather than rows of the wrong width.
  EXPECT_EQ(picture.GetRows8(), nullptr);
  EXPECT_EQ(picture.LockBits(), picture.Bits());
  picture.Unlock();

  CDibImage grey(3, 5, 8);
  EXPECT_EQ(grey.GetRows24(), nullptr);
  ASSERT_NE(grey.GetRows8(), nullptr);
  EXPECT_EQ(grey.GetRows8()[4], grey.Bits());
  grey.Unlock();

  CDibImage empty;
  EXPECT_EQ(empty.GetRows24(), nullptr);
  EXPECT_EQ(empty.LockBits(), nullptr);
}

TEST(DibImage, CopyFromTakesTheBlockThePathAndTheMask) {
  CDibImage source(5, 3, 24, 7);
  SetPixel(source, 4, 0, qRgb(1, 2, 3));
  source.SetPath("/tmp/source.gif");
  auto mask = std::make_unique<CDibImage>(5, 3, 8, 255);
  source.SetMask(std::move(mask), 1);

  CDibImage copy(9, 9, 8);
  // CopyFrom replaces the 9 × 9 8-bit picture with the source's block byte for byte, and gives the
  // copy a mask of its own: a different object with equal bytes.
  ASSERT_EQ(copy.CopyFrom(source), 1);
  EXPECT_TRUE(copy.IsLoaded());
  ASSERT_EQ(copy.MemorySize(), source.MemorySize());
  EXPECT_EQ(std::memcmp(copy.Memory(), source.Memory(), source.MemorySize()), 0);
  EXPECT_EQ(copy.Path(), "/tmp/source.gif");
  EXPECT_EQ(copy.Transparent(), 1);
  ASSERT_NE(copy.Mask(), nullptr);
  EXPECT_NE(copy.Mask(), source.Mask());
  EXPECT_EQ(std::memcmp(copy.Mask()->Memory(), source.Mask()->Memory(), source.Mask()->MemorySize()), 0);

  // A copy of an opaque picture drops the mask it had.
  CDibImage opaque(2, 2, 24);
  // Copying an opaque picture clears both the flag and the mask the copy held before.
  ASSERT_EQ(copy.CopyFrom(opaque), 1);
  EXPECT_EQ(copy.Transparent(), 0);
  EXPECT_EQ(copy.Mask(), nullptr);
  // Creating anew also makes the picture opaque.
  source.Create(2, 2, 24);
  EXPECT_EQ(source.Transparent(), 0);
  EXPECT_EQ(source.Mask(), nullptr);
}

TEST(DibImage, TheFormatComesFromTheLastExtension) {
  struct Case {
    const char* name;
    EPictureFormat format;
  };
  // Only the last extension counts, in any letter case. PNG gives kNone, and a dot in a directory
  // name is not taken as an extension.
  for (const Case& c : {Case{"a.bmp", EPictureFormat::kBmp}, Case{"A.BMP", EPictureFormat::kBmp},
                        Case{"photo.bmp.jpg", EPictureFormat::kJpeg},
                        Case{"photo.JPEG", EPictureFormat::kJpeg},
                        Case{"anim.Gif", EPictureFormat::kGif},
                        Case{"picture.jpg.png", EPictureFormat::kNone},
                        Case{"dir.bmp/file", EPictureFormat::kNone},
                        Case{"noextension", EPictureFormat::kNone}}) {
    EXPECT_EQ(PictureFormatOfName(c.name), c.format) << c.name;
  }
}

TEST(DibImage, UnknownNamesNeitherLoadNorSave) {
  CTempDir dir;
  CDibImage picture(2, 2, 24);
  // GIF is recognised by name but still not saved, and PNG is not recognised at all. Neither call
  // creates a file.
  EXPECT_EQ(picture.SaveFile(dir.File("picture.gif")), 0);
  EXPECT_EQ(picture.SaveFile(dir.File("picture.png")), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.File("picture.gif")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("picture.png")));
  WriteFileBytes(dir.File("picture.png"), "whatever");
  // Loading an unknown format returns 0 without a message, but still records the path.
  EXPECT_EQ(picture.LoadFile(dir.File("picture.png")), 0);
  EXPECT_EQ(picture.Message(), "");
  EXPECT_EQ(picture.Path(), dir.File("picture.png"));
}

// A 2 × 2 picture: top row red, green; bottom row blue, white.
CDibImage Quadrants() {
  CDibImage picture(2, 2, 24);
  SetPixel(picture, 0, 0, qRgb(255, 0, 0));
  SetPixel(picture, 1, 0, qRgb(0, 255, 0));
  SetPixel(picture, 0, 1, qRgb(0, 0, 255));
  SetPixel(picture, 1, 1, qRgb(255, 255, 255));
  return picture;
}

TEST(DibImage, DrawStretchesWithoutSmoothingTopRowUp) {
  const CDibImage picture = Quadrants();
  QImage canvas = Canvas(8, 8, qRgb(9, 9, 9));
  {
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);  // Draw ignores it
    // Each of the four source pixels becomes a 4 × 4 block, with the picture's top row drawn at
    // the top of the canvas.
    picture.Draw(0, 0, 2, 2, 0, 0, 8, 8, painter);
  }
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const QRgb expected = y < 4 ? (x < 4 ? qRgb(255, 0, 0) : qRgb(0, 255, 0))
                                  : (x < 4 ? qRgb(0, 0, 255) : qRgb(255, 255, 255));
      ASSERT_EQ(canvas.pixel(x, y), expected) << x << "," << y;
    }
  }
}

TEST(DibImage, DrawTakesTheSourceOriginAtTheBottomLeft) {
  const CDibImage picture = Quadrants();
  QImage canvas = Canvas(6, 6, qRgb(9, 9, 9));
  {
    QPainter painter(&canvas);
    // Rectangles are given as corner pairs with the end excluded, and source y counts from the
    // bottom. (1, 0)–(2, 1) is the bottom-right white pixel, and the destination (2, 2)–(5, 5)
    // covers x and y from 2 to 4, leaving (5, 5) untouched.
    picture.Draw(1, 0, 2, 1, 2, 2, 5, 5, painter);  // the bottom-right pixel
    picture.Draw(0, 1, 1, 2, 0, 0, 1, 1, painter);  // the top-left pixel
  }
  EXPECT_EQ(canvas.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(canvas.pixel(1, 1), qRgb(9, 9, 9));
  for (int y = 2; y < 5; ++y) {
    for (int x = 2; x < 5; ++x) ASSERT_EQ(canvas.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
  }
  EXPECT_EQ(canvas.pixel(5, 5), qRgb(9, 9, 9));
}

TEST(DibImage, DrawSamplesTheNearestPixelAcrossOddScales) {
  CDibImage picture(3, 1, 24);
  SetPixel(picture, 0, 0, qRgb(200, 0, 0));
  SetPixel(picture, 1, 0, qRgb(0, 200, 0));
  SetPixel(picture, 2, 0, qRgb(0, 0, 200));
  QImage canvas = Canvas(9, 2, qRgb(0, 0, 0));
  {
    QPainter painter(&canvas);
    // Three source pixels across nine columns give each one three columns, and the single row is
    // doubled.
    picture.Draw(0, 0, 3, 1, 0, 0, 9, 2, painter);
  }
  for (int x = 0; x < 9; ++x) {
    const QRgb expected = x < 3 ? qRgb(200, 0, 0) : x < 6 ? qRgb(0, 200, 0) : qRgb(0, 0, 200);
    EXPECT_EQ(canvas.pixel(x, 0), expected) << x;
    EXPECT_EQ(canvas.pixel(x, 1), expected) << x;
  }
}

TEST(DibImage, DrawOfAnEightBitPictureUsesItsColourTable) {
  CDibImage picture(2, 1, 8, 1);
  uint8_t* table = picture.ColorTable();
  // Table entries are four bytes in blue, green, red order, so entry 1 starts at byte 4. The
  // picture was filled with index 1.
  table[4] = 30;  // entry 1: blue 30, green 60, red 90
  table[5] = 60;
  table[6] = 90;
  QImage canvas = Canvas(4, 2, qRgb(0, 0, 0));
  {
    QPainter painter(&canvas);
    picture.Draw(0, 0, 2, 1, 0, 0, 4, 2, painter);
  }
  EXPECT_EQ(canvas.pixel(3, 1), qRgb(90, 60, 30));
}

TEST(DibImage, ATransparentPictureLeavesMaskedPixelsAlone) {
  CDibImage picture = Quadrants();
  auto mask = std::make_unique<CDibImage>(2, 2, 8, 0);
  // The mask's rows also run from the top, and 255 marks a pixel as not drawn.
  mask->GetRows8()[0][1] = 255;  // top-right (green) is see-through
  mask->Unlock();
  picture.SetMask(std::move(mask), 1);
  QImage canvas = Canvas(4, 4, qRgb(9, 9, 9));
  {
    QPainter painter(&canvas);
    picture.Draw(0, 0, 2, 2, 0, 0, 4, 4, painter);
  }
  EXPECT_EQ(canvas.pixel(0, 0), qRgb(255, 0, 0));
  // The green pixel scales to x 2–3 and y 0–1 on the canvas, and both corners of that block keep
  // the background.
  EXPECT_EQ(canvas.pixel(3, 1), qRgb(9, 9, 9));
  EXPECT_EQ(canvas.pixel(2, 0), qRgb(9, 9, 9));
  EXPECT_EQ(canvas.pixel(0, 3), qRgb(0, 0, 255));
  EXPECT_EQ(canvas.pixel(3, 3), qRgb(255, 255, 255));

  // With the flag cleared the mask is not used.
  CDibImage opaque;
  opaque.CopyFrom(picture);
  auto keep = std::make_unique<CDibImage>();
  keep->CopyFrom(*picture.Mask());
  // The mask is kept, but with the flag at 0 Draw does not consult it.
  opaque.SetMask(std::move(keep), 0);
  QImage second = Canvas(4, 4, qRgb(9, 9, 9));
  {
    QPainter painter(&second);
    opaque.Draw(0, 0, 2, 2, 0, 0, 4, 4, painter);
  }
  EXPECT_EQ(second.pixel(3, 1), qRgb(0, 255, 0));
}

TEST(DibImage, DrawOfNothingLeavesTheCanvas) {
  const CDibImage empty;
  const CDibImage picture = Quadrants();
  QImage canvas = Canvas(4, 4, qRgb(9, 9, 9));
  const QImage before = canvas;
  {
    QPainter painter(&canvas);
    empty.Draw(0, 0, 2, 2, 0, 0, 4, 4, painter);
    // An empty picture, a zero-width source, a zero-height destination and a source lying outside
    // the picture each draw nothing.
    picture.Draw(0, 0, 0, 2, 0, 0, 4, 4, painter);   // empty source
    picture.Draw(0, 0, 2, 2, 0, 0, 4, 0, painter);   // empty destination
    picture.Draw(5, 5, 9, 9, 0, 0, 4, 4, painter);   // source off the picture
  }
  EXPECT_EQ(canvas, before);
}

TEST(DibImage, TwoThreadsDrawOnePictureAtOnce) {
  CDibImage picture(64, 48, 24);
  uint8_t* bits = picture.Bits();
  // The size minus the 40 header bytes is exactly the rows, because a 24-bit picture has no table.
  for (size_t i = 0; i < picture.MemorySize() - 40; ++i) bits[i] = static_cast<uint8_t>(i * 7);
  auto draw = [&picture](QImage& canvas) {
    for (int i = 0; i < 20; ++i) {
      QPainter painter(&canvas);
      picture.Draw(0, 0, 64, 48, 0, 0, 128, 96, painter);
    }
  };
  QImage first = Canvas(128, 96, 0);
  QImage second = Canvas(128, 96, 0);
  std::thread worker([&] { draw(first); });
  draw(second);
  worker.join();
  // Two threads drawing the same picture at once must produce identical canvases.
  EXPECT_EQ(first, second);
}

}  // namespace
