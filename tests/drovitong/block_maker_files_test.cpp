// The block maker's files: the work file's records, the picture list, the
// block save (sizes, anchoring, residue, cut, unpadded rows, replacing the
// old file whole) and the import of pictures and blocks.
#include <gtest/gtest.h>

#include <QImage>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "drovitong/makers/block_save.h"
#include "drovitong/makers/picture_import.h"
#include "drovitong/makers/picture_list.h"
#include "drovitong/makers/picture_work_file.h"
#include "drovitong/timeline/pbl_header.h"
#include "media/dib_image.h"
#include "platform/temporary_files.h"
#include "tests/drovitong/tong_test_fixtures.h"
#include "tests/support/replaced_file_checks.h"
#include "tests/support/temp_dir.h"

namespace {

// A frame-form picture whose every pixel is (tag, x, y counted from the top).
std::vector<std::uint8_t> TaggedPicture(int width, int height, std::uint8_t tag) {
  // Pixels are 3 bytes with no row padding, and rows run bottom-up. Bytes 1 and 2 hold x and y cut
  // to 8 bits, so a width of 321 wraps x past 255.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The top row y = 0 is stored last: with height 7, it is row 6.
      std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(height - 1 - y) * width + x) * 3;
      p[0] = tag;
      p[1] = static_cast<std::uint8_t>(x);
      p[2] = static_cast<std::uint8_t>(y);
    }
  return pixels;
}

struct SavedBlock {
  PblHeader header;
  std::vector<std::vector<std::uint8_t>> pictures;
};

SavedBlock ReadBlock(const std::string& path) {
  const std::string bytes = ReadFileBytes(path);
  SavedBlock block;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  // If the header does not parse, the default header stays. Either way, each picture's pixels are
  // collected in file order, and the two int32 arguments are ignored.
  if (const auto header = ParsePblHeader(data, bytes.size())) block.header = *header;
  ForEachBlockPicture({data, bytes.size()}, [&](std::int32_t, std::int32_t, std::span<const std::uint8_t> pixels) {
    block.pictures.emplace_back(pixels.begin(), pixels.end());
    return true;
  });
  return block;
}

// The work file is created in the test's folder before each test. Append stores tagged pictures
// and returns their record offsets, with 0 and a failed expectation for an append that fails.
class BlockMakerFiles : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(work.Create(dir.Path())); }

  std::vector<std::uint64_t> Append(const std::vector<std::tuple<int, int, std::uint8_t>>& pictures) {
    std::vector<std::uint64_t> offsets;
    for (const auto& [w, h, tag] : pictures) {
      const auto offset = work.Append(w, h, TaggedPicture(w, h, tag));
      EXPECT_TRUE(offset.has_value());
      offsets.push_back(offset.value_or(0));
    }
    return offsets;
  }

  CTempDir dir;
  CPictureWorkFile work;
};

TEST_F(BlockMakerFiles, ThreeQuarterPicturesAtTheDefaultSizeFillWholePictures) {
  const std::string path = dir.File("three.pbl");
  const auto offsets = Append({{320, 240, 1}, {320, 240, 2}, {320, 240, 3}});
  // No progress callback is passed. The file is the 12-byte header and three full 640 × 480
  // pictures.
  ASSERT_EQ(SavePictureBlock(path, 640, 480, offsets, work, {}), EBlockSaveResult::kSaved);
  EXPECT_EQ(std::filesystem::file_size(path), 12u + 3u * 921600u);
  const SavedBlock block = ReadBlock(path);
  EXPECT_EQ(block.header.frames, 3);
  EXPECT_EQ(block.header.width, 640);
  EXPECT_EQ(block.header.height, 480);
}

// A 4 × 4 picture, then a 2 × 2 one, then a 6 × 6 one, saved as a 4 × 4
// block: each is anchored at the top-left, the 2 × 2 one keeps the first
// picture's pixels around it, the 6 × 6 one is cut.
TEST_F(BlockMakerFiles, PicturesAreAnchoredTopLeftKeepTheResidueAndAreCut) {
  const std::string path = dir.File("anchor.pbl");
  ASSERT_EQ(SavePictureBlock(path, 4, 4, Append({{4, 4, 10}, {2, 2, 20}, {6, 6, 30}}), work, {}),
            EBlockSaveResult::kSaved);
  const SavedBlock block = ReadBlock(path);
  ASSERT_EQ(block.pictures.size(), 3u);
  struct Case {
    int picture, x, y;  // y from the top
    std::uint8_t tag;   // the picture the pixel came from
  };
  const Case cases[] = {
      {0, 0, 0, 10}, {0, 3, 3, 10},                                   // the first fills the block
      {1, 0, 0, 20}, {1, 1, 1, 20},                                   // the small one at the top-left
      {1, 2, 0, 10}, {1, 0, 2, 10}, {1, 3, 3, 10},                    // residue around it
      {2, 0, 0, 30}, {2, 3, 3, 30},                                   // the large one cut
  };
  for (const Case& c : cases) {
    // Row 3 − y from the bottom of 4 rows, 4 pixels a row, 3 bytes a pixel. For instance, x 2 and
    // y 0 start at (3 × 4 + 2) × 3 = 42.
    const std::uint8_t* p = block.pictures[c.picture].data() + (static_cast<std::size_t>(3 - c.y) * 4 + c.x) * 3;
    EXPECT_EQ(p[0], c.tag) << "picture " << c.picture << " at " << c.x << "," << c.y;
    EXPECT_EQ(p[1], c.x) << "picture " << c.picture << " at " << c.x << "," << c.y;
    EXPECT_EQ(p[2], c.y) << "picture " << c.picture << " at " << c.x << "," << c.y;
  }
}

TEST_F(BlockMakerFiles, ASmallFirstPictureLeavesBlack) {
  const std::string path = dir.File("black.pbl");
  // No earlier picture leaves residue, so all of the block outside the 1 × 1 picture is zero.
  ASSERT_EQ(SavePictureBlock(path, 4, 4, Append({{1, 1, 5}}), work, {}), EBlockSaveResult::kSaved);
  const SavedBlock block = ReadBlock(path);
  ASSERT_EQ(block.pictures.size(), 1u);
  // Everything but the top-left pixel (the last bottom-up row's first) is black.
  const auto& pixels = block.pictures[0];
  // The top row is the fourth of four stored rows, at 3 rows × 4 pixels × 3 bytes = 36. So the
  // top-left pixel is bytes 36 to 38.
  const std::size_t topLeft = 3 * 4 * 3;
  for (std::size_t i = 0; i < pixels.size(); ++i)
    if (i < topLeft || i >= topLeft + 3) {
      ASSERT_EQ(pixels[i], 0) << "byte " << i;
    }
}

TEST_F(BlockMakerFiles, OddWidthsHaveUnpaddedRowsAndReadBackEqual) {
  // These widths give rows of 963, 3, 9 and 15 bytes, none a multiple of 4. The size check shows
  // no padding: 321 gives 12 + 321 × 7 × 3 = 6753 bytes.
  for (const int width : {321, 1, 3, 5}) {
    const std::string path = dir.File("odd" + std::to_string(width) + ".pbl");
    const auto picture = TaggedPicture(width, 7, 9);
    const auto offset = work.Append(width, 7, picture);
    ASSERT_TRUE(offset);
    ASSERT_EQ(SavePictureBlock(path, width, 7, {*offset}, work, {}), EBlockSaveResult::kSaved);
    EXPECT_EQ(std::filesystem::file_size(path), 12u + static_cast<std::uint64_t>(width) * 7 * 3);
    const SavedBlock block = ReadBlock(path);
    ASSERT_EQ(block.pictures.size(), 1u) << width;
    EXPECT_EQ(block.pictures[0], picture) << width;
  }
}

TEST_F(BlockMakerFiles, AnEmptyListSavesTwelveBytes) {
  const std::string path = dir.File("empty.pbl");
  // No offsets: only the header, with 0 frames and the given size.
  ASSERT_EQ(SavePictureBlock(path, 640, 480, {}, work, {}), EBlockSaveResult::kSaved);
  EXPECT_EQ(ReadFileBytes(path), PblBytes(0, 640, 480, ""));
}

TEST_F(BlockMakerFiles, AFailedOrCancelledSaveKeepsTheOldFile) {
  const std::string path = dir.File("kept.pbl");
  WriteFileBytes(path, "old bytes");
  const auto offsets = Append({{8, 8, 1}, {8, 8, 2}});
  // The callback returns done < 1, so it stops the save once one picture is done. Then come an
  // offset that is no record, a zero width and a missing folder, each a failure.
  EXPECT_EQ(SavePictureBlock(path, 8, 8, offsets, work, [](int done, int) { return done < 1; }),
            EBlockSaveResult::kCancelled);
  EXPECT_EQ(SavePictureBlock(path, 8, 8, {offsets[0], 99999}, work, {}), EBlockSaveResult::kFailed);
  EXPECT_EQ(SavePictureBlock(path, 0, 8, offsets, work, {}), EBlockSaveResult::kFailed);
  EXPECT_EQ(SavePictureBlock(dir.File("missing/x.pbl"), 8, 8, offsets, work, {}), EBlockSaveResult::kFailed);
  EXPECT_EQ(ReadFileBytes(path), "old bytes");
  // FilesIn lists the folder's files. Two here means that none of the four attempts left a file
  // behind.
  EXPECT_EQ(FilesIn(dir.Path()).size(), 2u) << "the work file and the old block, no temporary file";
}

TEST_F(BlockMakerFiles, ASaveKilledMidWriteLeavesTheOldFileByteIdentical) {
  const std::string path = dir.File("killed.pbl");
  // The old block is well formed: one 2 × 1 frame of 6 bytes.
  const std::string old = PblBytes(1, 2, 1, "abcdef");
  WriteFileBytes(path, old);
  const auto offsets = Append({{64, 64, 1}, {64, 64, 2}, {64, 64, 3}});
  // The child kills itself from the callback after two of three pictures. If it ever reached
  // _exit(0), WIFSIGNALED would fail. The parent then finds the old bytes whole, so the target is
  // untouched until a save finishes.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SavePictureBlock(path, 64, 64, offsets, work, [](int done, int) {
      if (done == 2) ::raise(SIGKILL);
      return true;
    });
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  EXPECT_EQ(ReadFileBytes(path), old);
}

TEST_F(BlockMakerFiles, RecordsAreReadOnlyWhenWholeAndConsistent) {
  const auto offset = work.Append(3, 2, TaggedPicture(3, 2, 4));
  ASSERT_TRUE(offset);
  const auto record = work.Read(*offset);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->pixels, TaggedPicture(3, 2, 4));
  // An offset one byte in, one far past the end, and pixels of the wrong size (12 bytes given
  // where 3 × 2 × 3 = 18 are needed) are all refused.
  EXPECT_FALSE(work.Read(*offset + 1));
  EXPECT_FALSE(work.Read(1u << 30));
  EXPECT_FALSE(work.Append(3, 2, TaggedPicture(2, 2, 4))) << "pixels of the wrong size";

  // Builds a record: width, height and pixel length as 32-bit values at bytes 0, 4 and 8, then the
  // given number of pixel bytes.
  auto recordBytes = [](std::int32_t w, std::int32_t h, std::int32_t length, std::size_t pixels) {
    std::string bytes(12, '\0');
    PutStringU32(bytes, 0, static_cast<std::uint32_t>(w));
    PutStringU32(bytes, 4, static_cast<std::uint32_t>(h));
    PutStringU32(bytes, 8, static_cast<std::uint32_t>(length));
    return bytes + std::string(pixels, '\x7f');
  };
  struct Case {
    const char* what;
    std::string bytes;
    bool read;
  };
  // A record is read only when width and height are positive, length equals width × height × 3 (12
  // for 2 × 2) and that many pixel bytes follow. Sides whose product cannot match the length are
  // refused as well.
  const Case cases[] = {
      {"whole", recordBytes(2, 2, 12, 12), true},
      {"length not w × h × 3", recordBytes(2, 2, 16, 16), false},
      {"pixels cut short", recordBytes(2, 2, 12, 11), false},
      {"negative side", recordBytes(-2, 2, -12, 12), false},
      {"zero side", recordBytes(0, 2, 0, 0), false},
      {"huge sides", recordBytes(0x7fffffff, 0x7fffffff, 12, 12), false},
      {"header cut short", std::string(11, '\0'), false},
  };
  for (const Case& c : cases) {
    const auto parsed =
        ParsePictureRecord({reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size()});
    EXPECT_EQ(parsed.has_value(), c.read) << c.what;
  }
}

TEST(BlockMakerWorkFile, TwoMakersKeepSeparateWorkFilesAndNoneIsLeft) {
  CTempDir dir;
  {
    CPictureWorkFile first;
    CPictureWorkFile second;
    ASSERT_TRUE(first.Create(dir.Path()));
    ASSERT_TRUE(second.Create(dir.Path()));
    EXPECT_NE(first.Path(), second.Path());
    // Offsets are per work file, so each is read from the file that made it.
    const auto a = first.Append(2, 2, TaggedPicture(2, 2, 1));
    const auto b = second.Append(2, 2, TaggedPicture(2, 2, 2));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(first.Read(*a)->pixels, TaggedPicture(2, 2, 1));
    EXPECT_EQ(second.Read(*b)->pixels, TaggedPicture(2, 2, 2));
  }
  // Both work files are gone once their objects leave scope.
  EXPECT_TRUE(FilesIn(dir.Path()).empty());
  CPictureWorkFile nowhere;
  // Create fails in a missing folder, and a work file never created refuses to append.
  EXPECT_FALSE(nowhere.Create(dir.File("missing/")));
  EXPECT_FALSE(nowhere.Append(2, 2, TaggedPicture(2, 2, 1)));
}

// A work file left by a killed maker is removed when a maker starts in its
// folder; one of a running maker, or any other file, stays.
TEST(BlockMakerWorkFile, IsATemporaryOfTheSuiteAndOneOfAnEndedMakerIsRemoved) {
  CTempDir dir;
  // Temporary names carry a process number. EndedProcessNumber gives one no longer running, and
  // getppid gives this test's running parent.
  const std::string left = ".orvanta-pictures.orvanta-" + std::to_string(EndedProcessNumber()) + "-Ab12Cd";
  const std::string running = ".orvanta-pictures.orvanta-" + std::to_string(::getppid()) + "-Ab12Cd";
  WriteFileBytes(dir.File(left), "pictures of a killed maker");
  WriteFileBytes(dir.File(running), "pictures of a running maker");
  WriteFileBytes(dir.File("photo.bmp"), "the user's");
  CPictureWorkFile work;
  ASSERT_TRUE(work.Create(dir.Path()));
  const std::string name = std::filesystem::path(work.Path()).filename().string();
  // TemporaryOwner reads the process number back from the new work file's name, and it is this
  // process.
  EXPECT_EQ(TemporaryOwner(name), ::getpid()) << name;
  std::vector<std::string> expected{running, "photo.bmp", name};
  std::sort(expected.begin(), expected.end());
  // Create removed only the ended maker's file. The running maker's file, the unrelated picture
  // and the new work file remain, compared in sorted order.
  EXPECT_EQ(FilesIn(dir.Path()), expected);
}

TEST(BlockMakerEntry, EntriesOwnTheirPixelsAndCutLongNames) {
  CTempDir dir;
  CPictureWorkFile work;
  ASSERT_TRUE(work.Create(dir.Path()));
  const auto offset = work.Append(2, 3, TaggedPicture(2, 3, 8));
  ASSERT_TRUE(offset);
  CPictureEntry entry;
  // Names are cut to 511 bytes. Here 509 ASCII bytes plus a 3-byte UTF-8 character would reach
  // 512, so the whole character is dropped rather than split.
  entry.SetRecord(*offset, dir.Path(), std::string(600, 'a'));
  EXPECT_EQ(entry.Name().size(), 511u);
  entry.SetRecord(*offset, dir.Path(), std::string(509, 'a') + "가");  // 3 bytes from 509 would pass 511
  EXPECT_EQ(entry.Name(), std::string(509, 'a'));
  // SetRecord stores only where the record is; pixels arrive with LoadRecord, and loading again
  // replaces them.
  EXPECT_FALSE(entry.HasPixels());
  ASSERT_TRUE(entry.LoadRecord(work));
  ASSERT_TRUE(entry.LoadRecord(work)) << "a second load replaces the first";
  EXPECT_EQ(entry.Width(), 2);
  EXPECT_EQ(entry.Height(), 3);
  EXPECT_EQ(entry.Pixels(), TaggedPicture(2, 3, 8));
  entry.FreePixels();
  EXPECT_FALSE(entry.HasPixels());
  // FreePixels also clears the size.
  EXPECT_EQ(entry.Width(), 0);
  // Four bytes into a record is no record start, so loading fails and leaves no pixels.
  entry.SetRecord(*offset + 4, dir.Path(), "bad");
  EXPECT_FALSE(entry.LoadRecord(work));
  EXPECT_FALSE(entry.HasPixels());
}

TEST(BlockMakerList, ReorderingAtBothEndsAndDeleting) {
  struct Case {
    const char* what;
    // The move is a member pointer, so each case runs one of the four moves. moved is false when
    // the entry is already at that end, and then the order is unchanged.
    bool (CPictureList::*move)(CPictureEntry*);
    int index;
    bool moved;
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {"up from the top", &CPictureList::MoveUp, 0, false, {"a", "b", "c"}},
      {"up from the bottom", &CPictureList::MoveUp, 2, true, {"a", "c", "b"}},
      {"down from the bottom", &CPictureList::MoveDown, 2, false, {"a", "b", "c"}},
      {"down from the top", &CPictureList::MoveDown, 0, true, {"b", "a", "c"}},
      {"top from the top", &CPictureList::MoveToTop, 0, false, {"a", "b", "c"}},
      {"top from the bottom", &CPictureList::MoveToTop, 2, true, {"c", "a", "b"}},
      {"bottom from the bottom", &CPictureList::MoveToBottom, 2, false, {"a", "b", "c"}},
      {"bottom from the top", &CPictureList::MoveToBottom, 0, true, {"b", "c", "a"}},
  };
  for (const Case& c : cases) {
    CPictureList list;
    for (const char* name : {"a", "b", "c"}) list.Append(0, "", name);
    CPictureEntry* entry = list.At(c.index);
    EXPECT_EQ((list.*c.move)(entry), c.moved) << c.what;
    EXPECT_EQ(list.Names(), c.after) << c.what;
    // The links hold both ways.
    std::vector<std::string> backwards;
    CPictureEntry* last = list.At(list.Count() - 1);
    // Walks Previous links from the last entry until it passes the first, then puts the names back
    // in forward order. The names must match the forward list.
    for (CPictureEntry* e = last; e != list.First()->Previous(); e = e->Previous()) backwards.insert(backwards.begin(), e->Name());
    EXPECT_EQ(backwards, c.after) << c.what;
  }
  CPictureList list;
  for (const char* name : {"a", "b", "c"}) list.Append(0, "", name);
  // Removing the middle entry and then both ends leaves the list empty with no first entry.
  list.Remove(list.At(1));
  EXPECT_EQ(list.Names(), (std::vector<std::string>{"a", "c"}));
  list.Remove(list.At(0));
  list.Remove(list.At(0));
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.First(), nullptr);
}

class BlockMakerImport : public BlockMakerFiles {};

TEST_F(BlockMakerImport, ABlockListsItsPicturesNumberedAndSavesAgainAtANewSize) {
  // The name has a dot before its last extension, yet the import still treats it as a block.
  const std::string source = dir.File("my.block.pbl");
  const auto pictures = Append({{4, 2, 1}, {4, 2, 2}});
  ASSERT_EQ(SavePictureBlock(source, 4, 2, pictures, work, {}), EBlockSaveResult::kSaved);
  // The empty file is overwritten by SaveFile's 3 × 3 image on the next line.
  WriteFileBytes(dir.File("picture.bmp"), "");
  CDibImage image(3, 3, 24, 0x40);
  ASSERT_EQ(image.SaveFile(dir.File("picture.bmp")), 1);

  const PictureImport imported =
      ImportPictures({source, dir.File("picture.bmp"), dir.File("broken.jpg")}, work, {});
  std::vector<std::string> names;
  for (const auto& p : imported.pictures) {
    names.push_back(p.name);
    EXPECT_EQ(p.folder, dir.Path());
  }
  // A block's pictures are listed as its file name with indexes from 1. A plain picture keeps its
  // name, and every entry records the folder it came from.
  EXPECT_EQ(names, (std::vector<std::string>{"my.block.pbl[1]", "my.block.pbl[2]", "picture.bmp"}));
  // broken.jpg does not exist. It is reported by full path while the other files are still
  // imported.
  EXPECT_EQ(imported.failedFiles, std::vector<std::string>{dir.File("broken.jpg")}) << "a picture that fails is named";

  std::vector<std::uint64_t> offsets;
  for (const auto& p : imported.pictures) offsets.push_back(p.offset);
  const std::string again = dir.File("again.pbl");
  // Saving again at 2 × 2 cuts the 4 × 2 pictures and keeps the 3 × 3 one's top-left 2 × 2.
  ASSERT_EQ(SavePictureBlock(again, 2, 2, offsets, work, {}), EBlockSaveResult::kSaved);
  const SavedBlock block = ReadBlock(again);
  ASSERT_EQ(block.pictures.size(), 3u);
  // The top-left 2 × 2 of the second picture; then the grey picture.
  EXPECT_EQ(block.pictures[1][0], 2);
  EXPECT_EQ(block.pictures[2][0], 0x40);
}

// A 32-bit BMP (blue, green, red and an unused byte a pixel) is taken as
// the 24-bit picture of its first three bytes; a PNG is named as failed.
TEST_F(BlockMakerImport, ThirtyTwoBitBmpsAreTakenAndPngsNamed) {
  // A minimal 2 × 2 BMP: "BM", the file size 54 + 16, the pixel data offset 54, a 40-byte info
  // header, width and height 2, one plane and 32 bits a pixel.
  std::string bmp(54, '\0');
  auto* p = reinterpret_cast<std::uint8_t*>(bmp.data());
  p[0] = 'B';
  p[1] = 'M';
  PutLe32(p + 2, 54 + 2 * 2 * 4);
  PutLe32(p + 10, 54);
  PutLe32(p + 14, 40);
  PutLe32(p + 18, 2);
  PutLe32(p + 22, 2);
  PutLe16(p + 26, 1);
  PutLe16(p + 28, 32);
  // Four pixels of 0x11, 0x22, 0x33, then the unused 0xFF byte.
  for (int i = 0; i < 4; ++i) bmp += std::string{'\x11', '\x22', '\x33', '\xFF'};
  WriteFileBytes(dir.File("deep.bmp"), bmp);
  QImage png(2, 2, QImage::Format_RGB888);
  png.fill(Qt::red);
  ASSERT_TRUE(png.save(QString::fromStdString(dir.File("flat.png")), "PNG"));

  const PictureImport imported = ImportPictures({dir.File("deep.bmp"), dir.File("flat.png")}, work, {});
  ASSERT_EQ(imported.pictures.size(), 1u);
  EXPECT_EQ(imported.pictures[0].name, "deep.bmp");
  EXPECT_EQ(imported.failedFiles, std::vector<std::string>{dir.File("flat.png")});
  const std::string saved = dir.File("deep.pbl");
  ASSERT_EQ(SavePictureBlock(saved, 2, 2, {imported.pictures[0].offset}, work, {}), EBlockSaveResult::kSaved);
  const SavedBlock block = ReadBlock(saved);
  ASSERT_EQ(block.pictures.size(), 1u);
  // The saved pixel keeps the BMP's first three bytes in their order, and the fourth byte is
  // dropped.
  EXPECT_EQ(std::vector<std::uint8_t>(block.pictures[0].begin(), block.pictures[0].begin() + 3),
            (std::vector<std::uint8_t>{0x11, 0x22, 0x33}));
}

TEST_F(BlockMakerImport, HostileBlocksAreRefusedWhole) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // A count of 3 frames of 2 × 2 × 3 = 12 bytes needs 36 bytes, and only 24 follow. A refused
  // block adds no picture at all, and its path is named once.
  const Case cases[] = {
      {"negative count", PblBytes(-1, 2, 2, std::string(12, 'x'))},
      {"zero width", PblBytes(1, 0, 2, "")},
      {"count past the end", PblBytes(3, 2, 2, std::string(24, 'x'))},
      {"huge sides", PblBytes(1, 0x7fffffff, 0x7fffffff, std::string(12, 'x'))},
      {"header cut short", std::string(8, '\0')},
  };
  for (const Case& c : cases) {
    // The path ends in upper-case .PBL.
    const std::string path = dir.File("hostile.PBL");
    WriteFileBytes(path, c.bytes);
    const PictureImport imported = ImportPictures({path}, work, {});
    EXPECT_TRUE(imported.pictures.empty()) << c.what;
    EXPECT_EQ(imported.failedFiles, std::vector<std::string>{path}) << c.what;
  }
}

TEST_F(BlockMakerImport, TheBlockExtensionIsTheLastOne) {
  // Only the last extension decides the kind: this file is read as a BMP, and its name stays
  // whole, with no picture index.
  const std::string path = dir.File("photo.pbl.bmp");
  CDibImage image(2, 2, 24, 0x11);
  ASSERT_EQ(image.SaveFile(path), 1);
  const PictureImport imported = ImportPictures({path}, work, {});
  ASSERT_EQ(imported.pictures.size(), 1u);
  EXPECT_EQ(imported.pictures[0].name, "photo.pbl.bmp");
}

}  // namespace
