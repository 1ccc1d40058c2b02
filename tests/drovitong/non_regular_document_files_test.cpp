// A DroviTong document (.qtd), a picture block (.pbl) or a sound file that is
// /dev/zero, a named pipe or a folder is refused promptly with its message,
// memory flat, and what was open stays as it was.
#include <gtest/gtest.h>

#include <string>

#include "drovitong/drovitong_doc.h"
#include "drovitong/makers/picture_import.h"
#include "drovitong/makers/picture_work_file.h"
#include "drovitong/timeline/audio_object.h"
#include "drovitong/timeline/block_object.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/non_regular_files.h"
#include "tests/support/temp_dir.h"

namespace {

// The suite runs once for each kind in kNonRegularFiles, and the name generator gives each
// instance a readable name.
class DroviTongNonRegularDocument : public ::testing::TestWithParam<ENonRegularFile> {};

TEST_P(DroviTongNonRegularDocument, IsRefusedWithTheOpenMessage) {
  CTempDir dir;
  const std::string path = dir.File("device.qtd");
  MakeNonRegularFile(path, GetParam());
  int startup = 1;
  CDroviTongDoc doc(startup);
  // A path name set beforehand, so the test can show that a refused open leaves it as it was.
  doc.SetPathName(dir.File("open.qtd"));
  CMessageBoxRecorder boxes;
  // Starting these flags at true means only a false returned by the reader passes.
  bool opened = true;
  ExpectReadEndsWithFlatMemory([&] { opened = doc.OnOpenDocument(path); }, "the document reader");
  EXPECT_FALSE(opened);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, path + " 파일을 열 수 없습니다. DroviTong 문서가 아니거나 손상된 파일입니다.");
  EXPECT_EQ(doc.PathName(), dir.File("open.qtd"));
}

TEST_P(DroviTongNonRegularDocument, BlockAndSoundFilesAreRefused) {
  CTempDir dir;
  const std::string block = dir.File("device.pbl");
  const std::string sound = dir.File("device.pcm");
  MakeNonRegularFile(block, GetParam());
  MakeNonRegularFile(sound, GetParam());
  CPictureWorkFile work;
  // The work file in the temporary folder is what ImportPictures writes into.
  ASSERT_TRUE(work.Create(dir.Path()));
  CMessageBoxRecorder boxes;
  PictureImport imported;
  bool blockOpened = true;
  bool soundOpened = true;
  ExpectReadEndsWithFlatMemory([&] {
    imported = ImportPictures({block}, work, {});
    CBlockObject blockObject;
    blockOpened = blockObject.Open(block);
    CAudioObject audioObject;
    soundOpened = audioObject.Open(sound);
  }, "the block and sound readers");
  EXPECT_TRUE(imported.pictures.empty());
  // The block is listed as failed and gives no pictures.
  EXPECT_EQ(imported.failedFiles, std::vector<std::string>{block});
  EXPECT_FALSE(blockOpened);
  EXPECT_FALSE(soundOpened);
  // Two boxes in all come from the three reads.
  EXPECT_EQ(boxes.Boxes().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DroviTongNonRegularDocument, ::testing::ValuesIn(kNonRegularFiles),
                         [](const auto& info) { return NonRegularFileName(info.param); });

}  // namespace
