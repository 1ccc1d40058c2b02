/*
 * Tests CDroviApp's start-up on an isolated home: the hand-over argument and its argument file,
 * the update check against a local HTTP server, the upgrade dialog, the XviD probe message, and
 * the data folders and preview pictures. The fixture stubs the codec probe and the upgrade dialog,
 * and it records message boxes and opened desktop links. Each test writes the user store that
 * gives the data root, software folder and update host before calling PrepareStart or
 * CheckForUpdate.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <QLabel>
#include <QPushButton>

#include <filesystem>
#include <optional>

#include "drovi/app/drovi_app.h"
#include "drovi/app/upgrade_dlg.h"
#include "media/dib_image.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "tests/support/desktop_recorder.h"
#include "tests/support/isolated_home.h"
#include "tests/support/local_http_server.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/modal_dialog.h"

namespace {

class DroviAppTest : public ::testing::Test {
 protected:
  // The probe is stubbed to report the codec present, so no XviD box appears unless a test
  // replaces it. The dialog runner counts its calls and answers m_dialogAnswer, which is IDCANCEL
  // unless a test sets it.
  DroviAppTest() {
    m_app.SetCodecProbe([] { return true; });
    m_app.SetUpgradeDialogRunner([this] {
      ++m_dialogs;
      return m_dialogAnswer;
    });
  }

  // Points the update check at the local server.
  void UseServer(const std::string& versionPage) {
    // The version page is served at /droviver.htm beneath the URL written as the update host.
    m_server.SetPage("/droviver.htm", versionPage);
    UseHost(m_server.Url("/"));
  }
  void UseHost(const std::string& host) {
    // Rewrites the whole user store: data root, software folder and update host, all under one
    // section.
    m_home.WriteUserStore("[Software\\drovi]\ndata=" + m_home.Root() + "data\nsoftware=" +
                          Software() + "\nupdatehost=" + host + "\n");
  }
  std::string Software() const { return m_home.Root() + "software/"; }
  std::string ArgumentFile() const { return m_home.Runtime() + "orvanta/argumentdrovi.tmp"; }

  CIsolatedHome m_home;
  CLocalHttpServer m_server;
  CMessageBoxRecorder m_boxes;
  CDesktopRecorder m_desktop;
  CDroviApp m_app;
  int m_dialogs = 0;
  int m_dialogAnswer = IDCANCEL;
};

struct CommandLineCase {
  const char* name;
  std::vector<std::string> args;
  std::optional<std::string> argumentFile;  // nullopt: no file
  bool handOver;
  const char* handOverPath;
  int versionRequests;
};

// Test names in ctest output, rather than the case's bytes.
void PrintTo(const CommandLineCase& c, std::ostream* os) { *os << c.name; }

// Only the exact word ExAyneqrms as the argument is a hand-over. The file's single line is taken
// without its trailing LF or CR LF, and only a start with no argument asks for the version.
const CommandLineCase kCommandLineCases[] = {
    {"HandOverWithFile", {"ExAyneqrms"}, "/movies/수업 1.avi\n", true, "/movies/수업 1.avi", 0},
    {"HandOverWithCrLfFile", {"ExAyneqrms"}, "/m/a.wmv\r\n", true, "/m/a.wmv", 0},
    {"HandOverFileWithoutNewline", {"ExAyneqrms"}, "/m/a.avi", true, "/m/a.avi", 0},
    {"HandOverWithoutFile", {"ExAyneqrms"}, std::nullopt, true, "", 0},
    {"WordInOtherCaseIsAnotherArgument", {"exayneqrms"}, std::nullopt, false, "", 0},
    {"OtherArgument", {"/home/u/clip.avi"}, std::nullopt, false, "", 0},
    {"NoArgument", {}, std::nullopt, false, "", 1},
};

class CommandLineTest : public DroviAppTest, public ::testing::WithParamInterface<CommandLineCase> {};

TEST_P(CommandLineTest, HandOverOrUpdateCheck) {
  const CommandLineCase& c = GetParam();
  // 1001 counts as the installed version, as SameVersion in kUpdateCases shows, so the request
  // made with no argument opens no dialog.
  UseServer("1001");
  if (c.argumentFile) {
    std::filesystem::create_directories(m_home.Runtime() + "orvanta");
    WriteFileBytes(ArgumentFile(), *c.argumentFile);
  }
  EXPECT_TRUE(m_app.PrepareStart(c.args));
  EXPECT_EQ(m_app.IsHandOver(), c.handOver);
  EXPECT_EQ(m_app.HandOverPath(), c.handOverPath);
  // An argument file that was written is always removed by PrepareStart.
  EXPECT_FALSE(std::filesystem::exists(ArgumentFile()));
  EXPECT_EQ(m_server.Requests(), c.versionRequests);
  EXPECT_EQ(m_dialogs, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLineTest, ::testing::ValuesIn(kCommandLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DroviAppTest, MissingArgumentFileReportsMinusOne) {
  EXPECT_EQ(m_app.ReadRestartArgument(), -1);
  EXPECT_EQ(m_app.HandOverPath(), "");
}

struct UpdateCase {
  const char* name;
  std::string page;
  bool dialog;
};

// Test names in ctest output, rather than the case's bytes.
void PrintTo(const UpdateCase& c, std::ostream* os) { *os << c.name; }

// The page is read like scanf: leading spaces and trailing text are passed over. A page that does
// not start with a number, or whose number overflows, opens no dialog, while a 100 KiB page still
// yields 1002.
const UpdateCase kUpdateCases[] = {
    {"SameVersion", "1001", false},
    {"OlderVersion", "900\r\n", false},
    {"NewerVersion", "1002\r\n", true},
    {"LeadingSpaceLikeScanf", "  1500 new", true},
    {"NotANumber", "<html>1002</html>", false},
    {"Empty", "", false},
    {"NumberTooLarge", "99999999999999999999", false},
    {"HundredKilobytes", "1002" + std::string(100 * 1024, 'x'), true},
};

class UpdateCheckTest : public DroviAppTest, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(UpdateCheckTest, ShowsTheDialogOnlyForANewerVersion) {
  UseServer(GetParam().page);
  // CheckForUpdate returns 1 whenever the program is to go on, whatever the page holds.
  EXPECT_EQ(m_app.CheckForUpdate(), 1);  // the dialog is answered "확인"
  EXPECT_EQ(m_dialogs, GetParam().dialog ? 1 : 0);
  // The page text that is kept is capped at kPageBufferSize, which the 100 KiB case checks.
  EXPECT_LE(m_app.PageText().size(), CDroviApp::kPageBufferSize);
  EXPECT_TRUE(m_desktop.Opened().empty());
  EXPECT_TRUE(m_boxes.Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, UpdateCheckTest, ::testing::ValuesIn(kUpdateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DroviAppTest, UpgradeOpensTheHomePageAndEndsTheProgram) {
  UseServer("1002");
  m_dialogAnswer = IDOK;
  // Accepting opens the update host's URL and returns -1; PrepareStart then returns false.
  EXPECT_EQ(m_app.CheckForUpdate(), -1);
  EXPECT_EQ(m_desktop.Opened(), std::vector<std::string>{m_server.Url("/")});
  EXPECT_FALSE(m_app.PrepareStart({}));  // start-up ends before any window
}

TEST_F(DroviAppTest, UnreachableHostIsSilentAndBounded) {
  UseHost("http://127.0.0.1:" + std::to_string(UnusedLocalPort()) + "/");
  const auto start = SteadyMillis();
  EXPECT_EQ(m_app.CheckForUpdate(), 1);
  // The failed connection must end the check within 8 seconds, with no box and no dialog.
  EXPECT_LT(SteadyMillis() - start, 8000);
  EXPECT_EQ(m_dialogs, 0);
  EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(DroviAppTest, StalePageIsNotReadAfterAFetchThatOpenedNothing) {
  UseServer("1002");
  EXPECT_EQ(m_app.CheckForUpdate(), 1);
  EXPECT_EQ(m_dialogs, 1);
  // A check that reaches nothing must not reuse the 1002 page read before.
  UseHost("http://127.0.0.1:" + std::to_string(UnusedLocalPort()) + "/");
  EXPECT_EQ(m_app.CheckForUpdate(), 1);
  EXPECT_EQ(m_dialogs, 1);
  m_server.SetPage("/droviver.htm", "1003");
  UseHost(m_server.Url("/missing/"));  // a 404 page
  // The page sits at /droviver.htm, not under /missing/, so this fetch fails too and the newer
  // 1003 is never seen.
  EXPECT_EQ(m_app.CheckForUpdate(), 1);
  EXPECT_EQ(m_dialogs, 1);
}

TEST_F(DroviAppTest, RealUpgradeDialogAnswersByItsButtons) {
  UseServer("1002");
  m_app.SetUpgradeDialogRunner(RunUpgradeDialog);
  // Pressing close lets start-up go on and opens nothing; pressing upgrade ends it and opens one
  // link.
  PressButtonWhenModal("close");
  EXPECT_EQ(m_app.CheckForUpdate(), 1);
  EXPECT_TRUE(m_desktop.Opened().empty());

  PressButtonWhenModal("upgrade");
  EXPECT_EQ(m_app.CheckForUpdate(), -1);
  EXPECT_EQ(m_desktop.Opened().size(), 1u);
}

TEST(UpgradeDialog, HoldsItsTitleTextsAndButtons) {
  CUpgradeDlg dialog;
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Orvanta 업그레이드");
  std::vector<std::string> texts;
  for (const QLabel* label : dialog.findChildren<QLabel*>()) texts.push_back(label->text().toStdString());
  EXPECT_EQ(texts, (std::vector<std::string>{kUpgradeText1, kUpgradeText2}));
  EXPECT_NE(std::string(kUpgradeText1).find("\"업그레이드\" 버튼"), std::string::npos);
  EXPECT_EQ(dialog.findChild<QPushButton*>("upgrade")->text().toStdString(), "업그레이드");
  EXPECT_EQ(dialog.findChild<QPushButton*>("close")->text().toStdString(), "확인");
}

TEST_F(DroviAppTest, MissingXvidIsReportedAndStartUpGoesOn) {
  m_app.SetCodecProbe([] { return false; });
  // A missing codec shows one box, but PrepareStart still returns true and FfdshowFlag stays 0.
  EXPECT_TRUE(m_app.PrepareStart({"x"}));
  ASSERT_EQ(m_boxes.Boxes().size(), 1u);
  EXPECT_EQ(m_boxes.Boxes()[0].text, "XviD 인코더/디코더가 설치되어 있지 않습니다.");
  EXPECT_EQ(m_boxes.Boxes()[0].title, "Orvanta 메시지");
  EXPECT_EQ(m_app.FfdshowFlag(), 0);
}

TEST_F(DroviAppTest, StartUpMakesTheFoldersAndLoadsThePreviewPictures) {
  // Only the store's data and software entries matter here: with an argument, no version request
  // is made.
  UseHost("http://127.0.0.1:1/");
  std::filesystem::create_directories(Software());
  CDibImage picture(32, 16, 24, 0x80);
  // The picture saved as frame.jpg in the software folder becomes PreviewPicture1; with no second
  // file, PreviewPicture2 stays empty.
  ASSERT_EQ(picture.SaveFile(Software() + "frame.jpg"), 1);

  ASSERT_TRUE(m_app.PrepareStart({"x"}));
  // The data root is the store's data entry with Drovi/ appended.
  const std::string root = m_home.Root() + "data/Drovi/";
  EXPECT_EQ(m_app.Folders().dataRoot, root);
  EXPECT_EQ(m_app.Folders().softwareFolder, Software());
  for (const char* name : {"avidata", "project", "imgdata", "audio", "video", "sounddata"})
    EXPECT_TRUE(std::filesystem::is_directory(root + name)) << name;
  EXPECT_EQ(m_app.SoundDataFolder(), root + "sounddata/");
  EXPECT_FALSE(std::filesystem::exists(paths::DefaultDataRoot())) << "no empty ~/avidata beside the data root";
  EXPECT_EQ(m_app.PreviewPicture1().Width(), 32);
  EXPECT_TRUE(m_app.PreviewPicture2().IsEmpty());
  EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(DroviAppTest, FoldersChosenDuringARunAreTheNextRunsDefaults) {
  UseHost("http://127.0.0.1:1/");
  std::filesystem::create_directories(Software());
  ASSERT_TRUE(m_app.PrepareStart({"x"}));
  // Each setter is given a file path, and the next run's default is its folder with a trailing
  // slash: /rec/out/movie.avi gives /rec/out/.
  m_app.SetAviDataFolder("/rec/out/movie.avi");
  m_app.SetProjectFolder("/p/q/list.orv");
  m_app.SetVideoFolder("/v/clip.wmv");
  m_app.SetAudioFolder("/a/b/song.mp3");
  m_app.SetLoadNotice(0);
  ASSERT_TRUE(m_app.SaveFolderSettings());

  CDroviApp next;
  next.SetCodecProbe([] { return true; });
  ASSERT_TRUE(next.PrepareStart({"x"}));
  EXPECT_EQ(next.Folders().avidata, "/rec/out/");
  EXPECT_EQ(next.Folders().project, "/p/q/");
  EXPECT_EQ(next.Folders().video, "/v/");
  EXPECT_EQ(next.Folders().audio, "/a/b/");
  // A folder that was never set keeps its default under the data root, and JoinNotice stays 1.
  EXPECT_EQ(next.Folders().imgdata, m_home.Root() + "data/Drovi/imgdata/");
  EXPECT_EQ(next.JoinNotice(), 1);
  EXPECT_EQ(next.LoadNotice(), 0);
  // Instance points at next, the app made last, even though m_app still exists.
  EXPECT_EQ(CDroviApp::Instance(), &next);
}

}  // namespace

namespace {

TEST(DroviAppCodecCheck, InstalledXvidGivesNoMessage) {
  CIsolatedHome home;
  CMessageBoxRecorder boxes;
  CDroviApp app;
  // Runs the real codec registry probe, not a stub; no box is expected where XviD is installed.
  app.PrepareCodecRegistry();
  EXPECT_TRUE(boxes.Boxes().empty());
}

}  // namespace
