// Every DroviTong job that writes a movie refuses an output that is one of
// its inputs, whatever name the output is given (the same spelling, a
// symbolic link, a hard link): the web movie over its source AVI, the export
// over a file the project uses. The refusal says so in Korean and the input
// keeps every byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "drovitong/drovitong_view.h"
#include "drovitong/export/export_commands.h"
#include "drovitong/export/output_is_source.h"
#include "drovitong/export/qmv_converter.h"
#include "drovitong/tong_commands.h"
#include "tests/drovitong/tong_stand_in_objects.h"
#include "tests/drovitong/tong_test_fixtures.h"
#include "tests/support/file_dialog_recorder.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_dir.h"

namespace {

// The names an output may give the input at path.
std::vector<std::pair<const char*, std::string>> NamesOf(const CTempDir& dir, const std::string& path) {
  const std::string symbolic = dir.File("symbolic.avi");
  const std::string hard = dir.File("hard.avi");
  std::filesystem::create_symlink(path, symbolic);
  std::filesystem::create_hard_link(path, hard);
  return {{"the same spelling", path},
          {"another spelling", dir.File("folder/../") + std::filesystem::path(path).filename().string()},
          {"a symbolic link", symbolic},
          {"a hard link", hard}};
}

TEST(OutputIsSource, AWebMovieOverItsOwnSourceIsRefusedAndTheSourceKept) {
  CTempDir dir;
  std::filesystem::create_directory(dir.File("folder"));
  const std::string avi = dir.File("원본.avi");
  std::vector<bool> keys(12, false);
  keys[0] = keys[6] = true;
  ASSERT_TRUE(WriteTaggedMovie(avi, TaggedMovie(keys)));
  const std::string bytes = ReadFileBytes(avi);
  for (const auto& [what, output] : NamesOf(dir, avi)) {
    SCOPED_TRACE(what);
    std::atomic<bool> cancel{false};
    QmvConversionProgress progress;
    EXPECT_EQ(ConvertToQmv(avi, output, cancel, progress), EQmvConversion::kSameFile);
    EXPECT_EQ(ReadFileBytes(avi), bytes);
  }
  EXPECT_STREQ(QmvConversionMessage(EQmvConversion::kSameFile), kOutputIsSourceText);
  // Another file of the folder is written as before.
  std::atomic<bool> cancel{false};
  QmvConversionProgress progress;
  EXPECT_EQ(ConvertToQmv(avi, dir.File("웹.qmv"), cancel, progress), EQmvConversion::kDone);
}

TEST(OutputIsSource, AnExportOverAFileItsProjectUsesIsRefusedWithTheBox) {
  CTempDir dir;
  std::filesystem::create_directory(dir.File("folder"));
  const std::string used = dir.File("소리.avi");
  WriteFileBytes(used, "the project's own sound");
  int startup = 1;
  CDroviTongDoc doc(startup);
  CDroviTongView view;
  doc.SetView(&view);
  view.SetDocument(&doc);
  InstallExportCommands(view, dir.Path());
  doc.SetSettingsAsker([](TongProjectSettings& settings) {
    settings.width = 40;
    settings.height = 30;
    settings.length = 4;
    return true;
  });
  doc.OnNewDocument();
  ASSERT_TRUE(doc.OnNewDocument());
  auto sound = StandIn(kTimelineAudio, "소리");
  sound->SetSourcePath(used);
  ASSERT_NE(doc.Project().AddAudio(std::move(sound), 2), nullptr);

  for (const auto& [what, output] : NamesOf(dir, used)) {
    SCOPED_TRACE(what);
    CMessageBoxRecorder boxes({IDYES});  // yes to replacing the file
    CFileDialogRecorder files({output});
    view.OnCommand(kCmdExport);
    EXPECT_EQ(view.Busy(), EViewBusy::kIdle);
    ASSERT_FALSE(boxes.Boxes().empty());
    EXPECT_EQ(boxes.Boxes().back().text, kOutputIsSourceText);
    EXPECT_EQ(ReadFileBytes(used), "the project's own sound");
  }
}

}  // namespace
