// The files DroviTong makes: time-stamped names that never replace a file,
// and the rename of a made audio object.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "drovitong/timeline/qvo_maker.h"
#include "drovitong/timeline/stamped_file.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_dir.h"

namespace {

// The name is folder + prefix + year-month-day without zero padding + [hour][minute][second] +
// extension; tm_mon counts from 0, so 2 is shown as month 3.
TEST(StampedFileTest, NamesCarryTheTimeInTheirOwnPattern) {
  std::tm time{};
  time.tm_year = 2024 - 1900;
  time.tm_mon = 2;
  time.tm_mday = 9;
  time.tm_hour = 14;
  time.tm_min = 5;
  time.tm_sec = 7;
  EXPECT_EQ(StampedFileName("/audio/", "[DROVI]", ".qvo", time), "/audio/[DROVI]2024-3-9-[14][5][7].qvo");
  EXPECT_EQ(StampedFileName("/img/", "[DroImgBlock]", ".pbl", time), "/img/[DroImgBlock]2024-3-9-[14][5][7].pbl");
}

TEST(StampedFileTest, ATakenNameGetsACounterBeforeItsExtension) {
  struct Case {
    std::string path;
    int n;
    std::string expected;
  };
  // n = 1 leaves the path unchanged. A larger n goes before the extension of the last path
  // component only, so "/a/b.c/d" gets its counter at the end.
  const Case cases[] = {
      {"/a/b.qvo", 1, "/a/b.qvo"},
      {"/a/b.qvo", 2, "/a/b(2).qvo"},
      {"/a/b.c/d", 3, "/a/b.c/d(3)"},
      {"/a/[x]1-2.pbl", 12, "/a/[x]1-2(12).pbl"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberedPath(c.path, c.n), c.expected);

  CTempDir dir;
  const std::string path = dir.File("[DROVI]2024-3-9-[14][5][7].qvo");
  WriteFileBytes(path, "first");
  std::string made;
  // CreateNewFile never replaces an existing file: it creates the next free numbered name, writes
  // that path into made, and returns its descriptor.
  const int second = CreateNewFile(path, made);
  ASSERT_GE(second, 0);
  EXPECT_EQ(made, dir.File("[DROVI]2024-3-9-[14][5][7](2).qvo"));
  ::close(second);
  const int third = CreateNewFile(path, made);
  ASSERT_GE(third, 0);
  EXPECT_EQ(made, dir.File("[DROVI]2024-3-9-[14][5][7](3).qvo"));
  ::close(third);
  EXPECT_EQ(ReadFileBytes(path), "first");
  // A folder that does not exist gives a negative result.
  EXPECT_LT(CreateNewFile(dir.File("no/folder/x.qvo"), made), 0);
}

TEST(RenameMadeQvoTest, RenamesOnlyToAnotherFileAndKeepsThePathOnFailure) {
  CTempDir dir;
  const std::string made = dir.File("made.qvo");
  struct Case {
    const char* what;
    std::string chosen;
    bool existsBefore;
    std::string expected;  // the path afterwards
    bool message;
  };
  // A name that resolves to the made file itself, or an empty name, keeps the path. An existing
  // target is replaced, and only a missing folder shows a box.
  const Case cases[] = {
      {"the same path", made, true, made, false},
      {"the same file by another spelling", dir.Path() + "./made.qvo", true, made, false},
      {"nothing chosen", "", false, made, false},
      {"a new name", dir.File("new.qvo"), false, dir.File("new.qvo"), false},
      {"an existing file, replaced", dir.File("old.qvo"), true, dir.File("old.qvo"), false},
      {"a folder that does not exist", dir.File("none/x.qvo"), false, made, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFileBytes(made, "sound");
    // old.qvo is written only for the case that replaces an existing file, so each case starts
    // with that file either present or absent.
    if (c.existsBefore && c.chosen != made && !c.chosen.empty()) WriteFileBytes(dir.File("old.qvo"), "older");
    CMessageBoxRecorder boxes;
    const std::string after = RenameMadeQvo(made, c.chosen);
    EXPECT_EQ(after, c.expected);
    EXPECT_EQ(ReadFileBytes(after), "sound") << "the made sound is never lost";
    ASSERT_EQ(boxes.Boxes().size(), c.message ? 1u : 0u);
    if (c.message) {
      EXPECT_EQ(boxes.Boxes()[0].text, "파일명을 바꿀때 예외적인 에러가 발생 되었습니다.");
    }
    // The file is moved back so that the next case starts again from made.qvo.
    if (after != made) ::rename(after.c_str(), made.c_str());
  }
}

}  // namespace
