// The makers' commands on a real stage view and document: 32786 makes an
// audio object from an MP3 under the progress and adds it, a stop there
// leaves no file; 32779 adds the block the maker saved.
#include "drovitong/makers/maker_commands.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "drovitong/document/tong_project.h"
#include "drovitong/drovitong_doc.h"
#include "drovitong/drovitong_view.h"
#include "drovitong/makers/block_maker_dlg.h"
#include "drovitong/dialogs/block_load_dlg.h"
#include "drovitong/dialogs/progress_wnd.h"
#include "drovitong/dialogs/sound_made_dlg.h"
#include "drovitong/tong_commands.h"
#include "media/dib_image.h"
#include "platform/work_folders.h"
#include "tests/support/file_dialog_recorder.h"
#include "tests/support/media_fixture_test.h"
#include "tests/support/message_box_recorder.h"
#include "tests/drovitong/maker_modal_steps.h"
#include "tests/drovitong/small_project.h"

namespace {

// The QVO files anywhere under folder (the chosen source's folder becomes
// the audio folder).
std::vector<std::string> QvoFilesUnder(const std::string& folder) {
  // Walks every folder below the given one, subfolders included, and keeps only file names (not
  // paths) whose extension is .qvo, so the count covers any folder the maker could write to.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.path().extension() == ".qvo") names.push_back(entry.path().filename());
  return names;
}

class MakerCommandsThreads : public CMediaFixtureTest {
 protected:
  // The audio and picture folders are made inside the fixture's temporary folder before the view
  // is given them, and the maker commands are installed only after the small project has opened on
  // that view.
  void SetUp() override {
    m_folders.audio = m_dir.File("audio/");
    m_folders.imgdata = m_dir.File("pictures/");
    std::filesystem::create_directories(m_folders.audio);
    std::filesystem::create_directories(m_folders.imgdata);
    m_view.SetFolders(&m_folders);
    ASSERT_TRUE(OpenSmallProject(m_doc, m_view));
    InstallMakerCommands(m_view, m_folders);
  }

  // Collects each project object's source path in project order; an empty list means the command
  // added nothing.
  std::vector<std::string> ObjectSources() {
    std::vector<std::string> sources;
    for (const auto& object : m_doc.Project().Objects()) sources.push_back(object->SourcePath());
    return sources;
  }

  WorkFolders m_folders;
  CMessageBoxRecorder m_boxes;
  // m_startup is declared before m_doc so it is already initialised when the document is built
  // from it.
  int m_startup = 1;
  CDroviTongDoc m_doc{m_startup};
  CDroviTongView m_view;
};

TEST_F(MakerCommandsThreads, ASoundFileBecomesAnAudioObjectAfterItsProgressAndNotice) {
  // The recorder answers the command's file dialog with this two-second MP3.
  const std::string source = Make(MediaFixture::Mp3, Seconds(2.0));
  CFileDialogRecorder files({source});
  std::string shown;
  // The notice's path is kept before the notice is accepted, so the added object can be compared
  // with what the user was shown.
  WhenModalIs<CSoundMadeDlg>([&](CSoundMadeDlg& notice) {
    shown = notice.Path();
    notice.accept();
  });
  m_view.OnCommand(kCmdAddAudio);
  const auto sources = ObjectSources();
  ASSERT_EQ(sources.size(), 1u);
  EXPECT_EQ(sources[0], shown) << "the notice's path is added";
  EXPECT_EQ(QvoFilesUnder(m_dir.Path()).size(), 1u);
  EXPECT_EQ(sources[0].substr(sources[0].size() - 4), ".qvo");
  // A QVO holds whole sound blocks of 48000 bytes each, so its size must be a multiple of 48000;
  // the next check rules out zero.
  EXPECT_EQ(std::filesystem::file_size(sources[0]) % 48000, 0u);
  EXPECT_GT(std::filesystem::file_size(sources[0]), 0u);
  EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(MakerCommandsThreads, ClosingTheProgressStopsTheMakingAndLeavesNoFile) {
  // A 120-second WAV keeps the conversion going long enough that the progress window is still up
  // when it is rejected.
  const std::string source = Make(MediaFixture::WavStereo48k, Seconds(120.0));
  CFileDialogRecorder files({source});
  // Rejecting the progress window stands for the user closing it while the making runs.
  WhenModalIs<CProgressWnd>([](CProgressWnd& progress) { progress.reject(); });
  m_view.OnCommand(kCmdAddAudio);
  EXPECT_TRUE(ObjectSources().empty());
  EXPECT_TRUE(QvoFilesUnder(m_dir.Path()).empty()) << ::testing::PrintToString(QvoFilesUnder(m_dir.Path()));
}

TEST_F(MakerCommandsThreads, AnUnplayableSoundIsToldAndAddsNothing) {
  // Bytes that are not a sound, under an .mp3 name, reach the maker's decoder.
  const std::string source = m_dir.File("broken.mp3");
  WriteFileBytes(source, "not a sound");
  CFileDialogRecorder files({source});
  m_view.OnCommand(kCmdAddAudio);
  EXPECT_TRUE(ObjectSources().empty());
  // Exactly one message box tells the user, and the next checks show that nothing was added and no
  // QVO was left behind.
  EXPECT_EQ(m_boxes.Boxes().size(), 1u);
  EXPECT_TRUE(QvoFilesUnder(m_dir.Path()).empty()) << ::testing::PrintToString(QvoFilesUnder(m_dir.Path()));
}

TEST_F(MakerCommandsThreads, TheBlockTheMakerSavedIsAddedThroughTheLoadDialog) {
  CDibImage image(32, 24, 24, 0x55);
  const std::string picture = m_dir.File("p.bmp");
  ASSERT_EQ(image.SaveFile(picture), 1);
  const std::string block = m_dir.File("made.pbl");
  // The recorder answers the file dialogs in turn: the picture goes to the maker's load, the block
  // path to where the maker saves.
  CFileDialogRecorder files({picture, block});
  std::string shown;
  // The load dialog's step is set up inside the maker's step, so it waits for the dialog that kOk
  // opens after kLoad has taken the picture.
  WhenModalIs<CBlockMakerDlg>([&](CBlockMakerDlg& maker) {
    WhenModalIs<CBlockLoadDlg>([&](CBlockLoadDlg& load) {
      shown = load.Request().path;
      load.accept();
    });
    maker.OnCommand(CBlockMakerDlg::kLoad);
    maker.OnCommand(CBlockMakerDlg::kOk);
  });
  m_view.OnCommand(kCmdMakeBlock);
  EXPECT_EQ(shown, block);
  EXPECT_EQ(ObjectSources(), std::vector<std::string>{block});
  // A 12-byte head plus one 640 × 480 picture at three bytes a pixel, 921612 bytes, so the block
  // is not kept at the 32 × 24 size of the source picture.
  EXPECT_EQ(std::filesystem::file_size(block), 12u + 640u * 480u * 3u);
}

}  // namespace
