// The makers on a real X server: the QVO maker converting an MP3 (the QVO,
// given a WAV header, reads in ffprobe as 48000 Hz stereo of its length),
// and a block made from three JPEGs by the block maker and added to the
// stage.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <filesystem>

#include "drovitong/dialogs/block_load_dlg.h"
#include "drovitong/document/tong_project.h"
#include "drovitong/drovitong_doc.h"
#include "drovitong/drovitong_view.h"
#include "drovitong/makers/block_maker_dlg.h"
#include "drovitong/makers/maker_commands.h"
#include "drovitong/makers/qvo_maker_dlg.h"
#include "drovitong/timeline/colorref.h"
#include "drovitong/tong_commands.h"
#include "media/dib_image.h"
#include "media/little_endian.h"
#include "widgets/skin_bitmaps.h"
#include "platform/work_folders.h"
#include "tests/support/event_loop.h"
#include "tests/support/file_dialog_recorder.h"
#include "tests/support/media_fixtures.h"
#include "tests/drovitong/maker_modal_steps.h"
#include "tests/support/process.h"
#include "tests/support/screenshot_run.h"
#include "tests/support/temp_dir.h"

namespace {

// A 44-byte WAV header for 48000 Hz 16-bit stereo PCM of dataBytes.
std::string WavHeader(std::uint32_t dataBytes) {
  // Each field goes at its fixed offset in little-endian; the RIFF size is 36 + dataBytes, for
  // example 192036 for one second of 192000 bytes.
  std::string header(44, '\0');
  auto* p = reinterpret_cast<std::uint8_t*>(header.data());
  std::memcpy(p, "RIFF", 4);
  PutLe32(p + 4, 36 + dataBytes);
  std::memcpy(p + 8, "WAVEfmt ", 8);
  PutLe32(p + 16, 16);
  PutLe16(p + 20, 1);
  PutLe16(p + 22, 2);
  PutLe32(p + 24, 48000);
  // Byte rate is 48000 frames × 4 bytes (two channels of two bytes), 192000 a second; the block
  // align written next is those 4 bytes.
  PutLe32(p + 28, 48000 * 4);
  PutLe16(p + 32, 4);
  PutLe16(p + 34, 16);
  std::memcpy(p + 36, "data", 4);
  PutLe32(p + 40, dataBytes);
  return header;
}

// Counts only exact matches of one colour, with no tolerance.
int CountPixels(const QImage& shot, QRgb colour) {
  int count = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if (shot.pixel(x, y) == colour) ++count;
  return count;
}

TEST(MakersScreenshot, TheQvoMakerConvertingAnMp3) {
  // Inside the run under Xvfb the test builds the dialog and grabs the screen; otherwise it starts
  // that run and checks the saved picture.
  if (RunningForScreenshot()) {
    SetSkinProgram(ESkinProgram::kDroviTong);
    CTempDir dir;
    MediaFixtureOptions options;
    options.seconds = 3.0;
    const std::string source = MakeMediaFixture(dir.Path(), MediaFixture::Mp3, options);
    ASSERT_FALSE(source.empty());
    WorkFolders folders;
    folders.audio = dir.Path();
    CQvoMakerDlg dialog(source, folders);
    dialog.move(20, 20);
    dialog.show();
    ASSERT_TRUE(ProcessEventsUntil([&] { return dialog.isVisible(); }));
    // kOk starts the conversion; the grab waits for at least four written blocks so the progress
    // shows part way, and the test then waits for the dialog to accept itself when the conversion
    // ends.
    dialog.OnCommand(CQvoMakerDlg::kOk);
    ASSERT_TRUE(ProcessEventsUntil([&] { return dialog.Conversion().BlocksWritten() >= 4; }, 10000));
    ASSERT_FALSE(GrabScreen("qvo_maker.png").empty());
    ASSERT_TRUE(ProcessEventsUntil([&] { return dialog.result() == QDialog::Accepted; }, 30000));

    const std::string qvo = ReadFileBytes(dialog.OutputPath());
    ASSERT_GT(qvo.size(), 0u);
    const std::string wav = dir.File("qvo.wav");
    // The QVO is bare PCM with no header, so putting a WAV header in front is what lets ffprobe
    // read it.
    WriteFileBytes(wav, WavHeader(static_cast<std::uint32_t>(qvo.size())) + qvo);
    const CommandResult probe = RunCommand(
        "ffprobe -v error -show_entries stream=sample_rate,channels:format=duration -of default=nw=1 " +
        ShellQuote(wav));
    ASSERT_EQ(probe.exitCode, 0);
    EXPECT_NE(probe.output.find("sample_rate=48000"), std::string::npos) << probe.output;
    EXPECT_NE(probe.output.find("channels=2"), std::string::npos) << probe.output;
    // At 192000 bytes a second, a 3-second MP3 gives about 576000 bytes, and 576000 / 192000 = 3.0
    // seconds, checked within 0.01 seconds.
    const double seconds = static_cast<double>(qvo.size()) / (48000.0 * 4);
    const auto at = probe.output.find("duration=");
    ASSERT_NE(at, std::string::npos) << probe.output;
    // The 9 skips the "duration=" key to reach its number.
    EXPECT_NEAR(std::stod(probe.output.substr(at + 9)), seconds, 0.01);
    return;
  }
  if (!ScreenshotRunPossible()) GTEST_SKIP() << "needs Xvfb and ffmpeg";
  ASSERT_TRUE(RunThisTestUnderXvfb());
  const QImage shot(QString::fromStdString(ScreenshotPath("qvo_maker.png")));
  ASSERT_FALSE(shot.isNull());
  // More than 10000 pixels of exactly the panel's colour must be in the shot.
  EXPECT_GT(CountPixels(shot, FromColorRef(0xDADECE).rgb()), 10000) << "the maker's panel";
}

TEST(MakersScreenshot, ABlockOfThreeJpegsOnTheStage) {
  const QRgb colours[] = {qRgb(200, 40, 40), qRgb(40, 200, 40), qRgb(40, 40, 200)};
  if (RunningForScreenshot()) {
    SetSkinProgram(ESkinProgram::kDroviTong);
    CTempDir dir;
    std::string chosen;
    for (int i = 0; i < 3; ++i) {
      QImage picture(160, 120, QImage::Format_RGB888);
      picture.fill(colours[i]);
      const std::string path = dir.File("p" + std::to_string(i) + ".jpg");
      ASSERT_TRUE(picture.save(QString::fromStdString(path), "JPG", 100));
      // The three paths go, one per line, as one answer to the maker's load dialog; the block path
      // answers the save that follows.
      chosen += (i > 0 ? "\n" : "") + path;
    }
    WorkFolders folders;
    folders.imgdata = dir.Path();
    int startup = 0;
    CDroviTongDoc doc(startup);
    CDroviTongView view;
    doc.SetView(&view);
    view.SetDocument(&doc);
    view.SetFolders(&folders);
    // The settings asker answers the new document's questions without a dialog: a 320 × 240 stage
    // of length 4.
    doc.SetSettingsAsker([](TongProjectSettings& settings) {
      settings.width = 320;
      settings.height = 240;
      settings.length = 4;
      return true;
    });
    doc.OnNewDocument();
    ASSERT_TRUE(doc.OnNewDocument());
    InstallMakerCommands(view, folders);
    // Frameless at the screen's top left, so the stage sits at a known place in the grab.
    view.setWindowFlag(Qt::FramelessWindowHint);
    view.setGeometry(0, 0, 560, 400);
    view.DocumentSetUp();
    view.show();
    ASSERT_TRUE(ProcessEventsUntil([&] { return view.isVisible(); }));

    const std::string block = dir.File("three.pbl");
    CFileDialogRecorder files({chosen, block});
    WhenModalIs<CBlockMakerDlg>([](CBlockMakerDlg& maker) {
      WhenModalIs<CBlockLoadDlg>([](CBlockLoadDlg& load) { load.accept(); });
      maker.OnCommand(CBlockMakerDlg::kLoad);
      // The block size matches the pictures, so each one is stored at 160 × 120.
      maker.SetBlockSize(160, 120);
      maker.OnCommand(CBlockMakerDlg::kOk);
    });
    view.OnCommand(kCmdMakeBlock);
    ASSERT_EQ(doc.Project().Objects().size(), 1u);
    // A 12-byte head plus three 160 × 120 pictures at three bytes a pixel, 172812 bytes.
    EXPECT_EQ(std::filesystem::file_size(block), 12u + 3u * 160u * 120u * 3u);
    // Waits until no modal dialog is left, so none covers the stage in the grab.
    ASSERT_TRUE(ProcessEventsUntil([] { return QApplication::activeModalWidget() == nullptr; }));
    view.RedrawStage();
    view.repaint();
    // Let the X server show the repaint where the maker's window was.
    ProcessEventsUntil([] { return false; }, 500);
    ASSERT_FALSE(GrabScreen("block_on_stage.png").empty());
    return;
  }
  if (!ScreenshotRunPossible()) GTEST_SKIP() << "needs Xvfb and ffmpeg";
  ASSERT_TRUE(RunThisTestUnderXvfb());
  const QImage shot(QString::fromStdString(ScreenshotPath("block_on_stage.png")));
  ASSERT_FALSE(shot.isNull());
  // The block's first picture (a JPEG, so near its colour) fills 160 × 120
  // of the stage.
  int near = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QColor c = shot.pixelColor(x, y);
      // A tolerance of 12 on each channel allows for JPEG coding moving the colours.
      if (std::abs(c.red() - 200) < 12 && std::abs(c.green() - 40) < 12 && std::abs(c.blue() - 40) < 12) ++near;
    }
  // 150 × 110 = 16500 of the 19200 pixels of a 160 × 120 picture must be near the first colour.
  EXPECT_GT(near, 150 * 110);
}

}  // namespace
