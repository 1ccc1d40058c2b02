// A DroviTong document (.qtd) that is /dev/zero, a named pipe or a folder is
// refused promptly with the open message, memory flat, and the open document
// stays as it was.
#include <gtest/gtest.h>

#include <string>

#include "drovitong/drovitong_doc.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/special_files.h"
#include "tests/support/temp_dir.h"

namespace {

class DroviTongSpecialDocument : public ::testing::TestWithParam<ESpecialFile> {};

TEST_P(DroviTongSpecialDocument, IsRefusedWithTheOpenMessage) {
  CTempDir dir;
  const std::string path = dir.File("special.qtd");
  MakeSpecialFile(path, GetParam());
  int startup = 1;
  CDroviTongDoc doc(startup);
  doc.SetPathName(dir.File("open.qtd"));
  CMessageBoxRecorder boxes;
  bool opened = true;
  ExpectReadEndsWithFlatMemory([&] { opened = doc.OnOpenDocument(path); }, "the document reader");
  EXPECT_FALSE(opened);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, path + " 파일을 열 수 없습니다. DroviTong 문서가 아니거나 손상된 파일입니다.");
  EXPECT_EQ(doc.PathName(), dir.File("open.qtd"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, DroviTongSpecialDocument, ::testing::ValuesIn(kSpecialFiles),
                         [](const auto& info) { return SpecialFileName(info.param); });

}  // namespace
