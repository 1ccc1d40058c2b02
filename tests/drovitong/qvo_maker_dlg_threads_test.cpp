// The QVO maker dialog: converting an MP3 and a 44.1 kHz mono WAV from a
// position to the end point while they play (SDL's dummy driver), whole
// blocks of the nearest-sample converter and no more than the end point
// holds; a second OK, closing mid-way, an unwritable output, a stream
// shorter than its header says, and sources that cannot be converted.
#include "drovitong/makers/qvo_maker_dlg.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "media/pcm_block.h"
#include "platform/message_box.h"
#include "platform/work_folders.h"
#include "tests/drovitong/qvo_maker_expected.h"
#include "tests/support/event_loop.h"
#include "tests/support/temp_dir.h"
#include "tests/support/file_dialog_recorder.h"
#include "tests/support/media_fixture_test.h"
#include "tests/support/message_box_recorder.h"

namespace {

// Positions count 10,000,000 ticks a second, which is 100 ns per tick, and are passed as such to
// SeekTo, BlockQuota and the end point.
constexpr std::int64_t kSecond = 10000000;

class QvoMakerDlgThreads : public CMediaFixtureTest {
 protected:
  void SetUp() override {
    // Creates the audio folder so the default output path, which begins with this folder, can be
    // written.
    m_folders.audio = m_dir.File("audio/");
    std::filesystem::create_directories(m_folders.audio);
  }
  // Converts from the dialog's position and waits until the dialog ended.
  bool ConvertAndWait(CQvoMakerDlg& dialog) {
    dialog.OnCommand(CQvoMakerDlg::kOk);
    // Ends when the dialog accepted or no conversion runs, so an OK that starts nothing returns at
    // once. It gives up after 30000 and returns false.
    return ProcessEventsUntil([&] { return dialog.result() == QDialog::Accepted || !dialog.Converting(); }, 30000);
  }
  // The output chosen through 1007.
  void ChooseOutput(CQvoMakerDlg& dialog, const std::string& path) {
    // The recorder answers the next file dialog with `path`, and the assert checks that the dialog
    // took it as its output.
    CFileDialogRecorder files({path});
    dialog.OnCommand(CQvoMakerDlg::kOutput);
    ASSERT_EQ(dialog.OutputPath(), path);
  }

  WorkFolders m_folders;
  // Records message boxes instead of showing them and hands out answers queued with AddAnswer.
  CMessageBoxRecorder m_boxes;
};

TEST_F(QvoMakerDlgThreads, OkAtTheStartWritesTheConvertersBlocksUpToTheEndPoint) {
  for (const MediaFixture kind : {MediaFixture::Mp3, MediaFixture::WavMono44k}) {
    SCOPED_TRACE(MediaFixtureFileName(kind));
    const std::string source = Make(kind, Seconds(2.0));
    CQvoMakerDlg dialog(source, m_folders);
    ASSERT_TRUE(dialog.CanConvert());
    dialog.show();
    // The default output path starts with the audio folder followed by "[Orvanta]".
    EXPECT_EQ(dialog.OutputPath().rfind(m_folders.audio + "[Orvanta]", 0), 0u) << dialog.OutputPath();
    ASSERT_TRUE(ConvertAndWait(dialog));
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    const std::string bytes = ReadFileBytes(dialog.OutputPath());
    // A trailing partial block is never written, so the count lies between the quota less one and
    // the quota. The bytes must also be a prefix of what the converter makes from the same source.
    EXPECT_EQ(bytes.size() % kPcmBlockBytes, 0u);
    const int quota = CQvoConversion::BlockQuota(0, dialog.Duration());
    const int blocks = static_cast<int>(bytes.size() / kPcmBlockBytes);
    EXPECT_LE(blocks, quota);
    EXPECT_GE(blocks, quota - 1);
    EXPECT_TRUE(bytes == ExpectedQvoBlocks(source).substr(0, bytes.size())) << "the converter's blocks";
    // Every file left in the folder must end in ".qvo", so a temporary file that was not renamed
    // or removed fails here.
    for (const std::string& name : FilesIn(m_folders.audio))
      EXPECT_EQ(name.substr(name.size() - 4), ".qvo") << "no temporary file left: " << name;
  }
}

TEST_F(QvoMakerDlgThreads, OkAtTheEndPointWritesNothingAndOkAtOneSecondTheTailOnly) {
  const std::string source = Make(MediaFixture::Mp3, Seconds(2.0));
  CQvoMakerDlg dialog(source, m_folders);
  ASSERT_TRUE(dialog.CanConvert());
  dialog.show();
  ASSERT_TRUE(dialog.SeekTo(dialog.Duration()));
  // At the end point nothing is left to convert, so OK starts no conversion and creates no file.
  dialog.OnCommand(CQvoMakerDlg::kOk);
  EXPECT_FALSE(dialog.Converting());
  EXPECT_TRUE(FilesIn(m_folders.audio).empty());

  ASSERT_TRUE(dialog.SeekTo(kSecond));
  ASSERT_TRUE(ConvertAndWait(dialog));
  ASSERT_EQ(dialog.result(), QDialog::Accepted);
  const auto size = std::filesystem::file_size(dialog.OutputPath());
  const int quota = CQvoConversion::BlockQuota(kSecond, dialog.Duration());
  EXPECT_EQ(size % kPcmBlockBytes, 0u);
  EXPECT_LE(static_cast<int>(size / kPcmBlockBytes), quota);
  EXPECT_GE(static_cast<int>(size / kPcmBlockBytes), quota - 1);
}

TEST_F(QvoMakerDlgThreads, AnEndPointSetMidwayLimitsTheBlocks) {
  const std::string source = Make(MediaFixture::WavMono44k, Seconds(3.0));
  CQvoMakerDlg dialog(source, m_folders);
  ASSERT_TRUE(dialog.CanConvert());
  dialog.show();
  ASSERT_TRUE(dialog.SeekTo(kSecond));
  // Marks the current position, 1 s, as the end point; converting from 0 then stops at exactly
  // four blocks, a quarter second each.
  dialog.OnCommand(CQvoMakerDlg::kEndPoint);
  EXPECT_EQ(dialog.EndPoint(), kSecond);
  ASSERT_TRUE(dialog.SeekTo(0));
  ASSERT_TRUE(ConvertAndWait(dialog));
  ASSERT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(std::filesystem::file_size(dialog.OutputPath()), 4u * kPcmBlockBytes) << "1 s is four blocks, never more";
}

TEST_F(QvoMakerDlgThreads, ASecondOkIsIgnored) {
  const std::string source = Make(MediaFixture::WavMono44k, Seconds(2.0));
  CQvoMakerDlg dialog(source, m_folders);
  dialog.show();
  dialog.OnCommand(CQvoMakerDlg::kOk);
  // Waiting for two blocks makes sure the second OK lands while the conversion is running.
  ASSERT_TRUE(ProcessEventsUntil([&] { return dialog.Conversion().BlocksWritten() >= 2; }, 10000));
  dialog.OnCommand(CQvoMakerDlg::kOk);
  ASSERT_TRUE(ProcessEventsUntil([&] { return dialog.result() == QDialog::Accepted; }, 30000));
  const auto blocks = std::filesystem::file_size(dialog.OutputPath()) / kPcmBlockBytes;
  // A second OK that restarted or cut the output would leave fewer blocks than the quota less one.
  EXPECT_GE(static_cast<int>(blocks), CQvoConversion::BlockQuota(0, dialog.Duration()) - 1) << "not truncated";
}

TEST_F(QvoMakerDlgThreads, ClosingMidwayOrAnUnwritableFolderLeavesNoFileAndKeepsAnEarlierOne) {
  const std::string source = Make(MediaFixture::WavMono44k, Seconds(3.0));
  const std::string earlier = m_folders.audio + "kept.qvo";
  WriteFileBytes(earlier, "earlier");
  {
    CQvoMakerDlg dialog(source, m_folders);
    dialog.show();
    // Answers the replace prompt that choosing an existing file raises.
    m_boxes.AddAnswer(IDYES);  // replace the earlier file
    ChooseOutput(dialog, earlier);
    dialog.OnCommand(CQvoMakerDlg::kOk);
    ASSERT_TRUE(dialog.Converting());
    ASSERT_TRUE(ProcessEventsUntil([&] { return dialog.Conversion().BlocksWritten() >= 2; }, 10000));
    // Rejecting stops the conversion before returning. The earlier file keeps its bytes and no
    // partial output stays in the folder.
    dialog.reject();
    EXPECT_FALSE(dialog.Converting());
    EXPECT_EQ(ReadFileBytes(earlier), "earlier");
    EXPECT_EQ(FilesIn(m_folders.audio), std::vector<std::string>{"kept.qvo"});
  }
  CQvoMakerDlg dialog(source, m_folders);
  dialog.show();
  ChooseOutput(dialog, m_dir.File("missing/out.qvo"));
  // The output's folder does not exist, so OK refuses at once with kCannotWrite and does not
  // create the folder.
  dialog.OnCommand(CQvoMakerDlg::kOk);
  EXPECT_FALSE(dialog.Converting());
  ASSERT_FALSE(m_boxes.Boxes().empty());
  EXPECT_EQ(m_boxes.Boxes().back().text, CQvoMakerDlg::kCannotWrite);
  EXPECT_FALSE(std::filesystem::exists(m_dir.File("missing")));
}

TEST_F(QvoMakerDlgThreads, AWavHoldingLessThanItsHeaderSaysStillEnds) {
  const std::string source = Make(MediaFixture::WavMono44k, Seconds(3.0));
  // Cut the sound to about one second and leave the header's lengths.
  std::string bytes = ReadFileBytes(source);
  // Removes 2 s of 16-bit mono 44.1 kHz sound, 2 × 44100 × 2 = 176,400 bytes, leaving about 1 s
  // while the header still says 3 s.
  bytes.resize(bytes.size() - 2 * 44100 * 2);
  WriteFileBytes(source, bytes);
  CQvoMakerDlg dialog(source, m_folders);
  ASSERT_TRUE(dialog.CanConvert());
  dialog.show();
  ASSERT_TRUE(ConvertAndWait(dialog));
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  const auto size = std::filesystem::file_size(dialog.OutputPath());
  EXPECT_EQ(size % kPcmBlockBytes, 0u);
  // About 1 s of sound yields at most four blocks; the conversion must end when the data runs out
  // rather than wait for the length in the header.
  EXPECT_LE(size, 4u * kPcmBlockBytes);
}

TEST_F(QvoMakerDlgThreads, SourcesThatCannotBeConvertedSaySo) {
  const std::string broken = m_dir.File("broken.mp3");
  WriteFileBytes(broken, "not a sound");
  {
    CQvoMakerDlg dialog(broken, m_folders);
    EXPECT_FALSE(dialog.Opened());
    // A source that cannot be opened shows kCannotPlay, and exec returns Rejected.
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    ASSERT_FALSE(m_boxes.Boxes().empty());
    EXPECT_EQ(m_boxes.Boxes().back().text, CQvoMakerDlg::kCannotPlay);
  }
  const std::string silentMovie = Make(MediaFixture::AviXvidOnly, Seconds(1.0));
  // A movie with video only opens but offers nothing to convert; kNoSound is shown and a later OK
  // is ignored.
  CQvoMakerDlg dialog(silentMovie, m_folders);
  EXPECT_TRUE(dialog.Opened());
  EXPECT_FALSE(dialog.CanConvert());
  ASSERT_FALSE(m_boxes.Boxes().empty());
  EXPECT_EQ(m_boxes.Boxes().back().text, CQvoMakerDlg::kNoSound);
  dialog.OnCommand(CQvoMakerDlg::kOk);
  EXPECT_FALSE(dialog.Converting());
  EXPECT_TRUE(FilesIn(m_folders.audio).empty());
}

}  // namespace
