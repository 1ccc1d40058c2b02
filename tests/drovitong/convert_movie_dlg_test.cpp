// The conversion hand-over seen from DroviTong's dialog, against a stand-in
// drovi (a shell script in the isolated home's software folder) that logs
// its arguments, its pid and the argument file it found, then answers the
// way each case asks: in time, with an empty line, not at all, by exiting,
// after a slow write renamed into place; or that is missing or not
// executable. Each case checks the arguments, the argument file, the stale
// result removed at opening, the message, the dialog's end, that no argument
// file stays after a failure, and that no zombie is left.
#include "drovitong/dialogs/convert_movie_dlg.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QPushButton>
#include <cerrno>
#include <cstring>
#include <ostream>

#include "platform/paths.h"
#include "platform/product.h"
#include "tests/support/child_state.h"
#include "tests/support/event_loop.h"
#include "tests/support/isolated_home.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_for.h"

namespace {

using namespace std::chrono_literals;

// This is only compared as text with the dialog's result path; no file is read from it.
constexpr const char* kConverted = "/home/사용자/avidata/[Orvanta] 변환된 동영상.avi";

// A playable source whose path holds a space and Korean letters, made once.
const std::string& PlayableSource() {
  // The static folder and path are made once per process and shared by every case, so the media
  // fixture runs only once.
  static CTempDir folder;
  static const std::string path = [] {
    const std::string inside = folder.File("원본 동영상/");
    paths::MakeFolder(inside);
    MediaFixtureOptions options;
    options.seconds = 1.0;
    return MakeMediaFixture(inside, MediaFixture::Mp4Aac, options);
  }();
  return path;
}

enum class EDroviScript { kAnswers, kEmptyLine, kExits3, kNeverAnswers, kMissing, kNotExecutable, kSlowRename };

struct HandOverCase {
  const char* name;
  EDroviScript script;
  // This is false when the start fails, so nothing is logged.
  bool started;              // drovi ran (and logged)
  int dialogResult;          // -1: the dialog stays open
  const char* message;       // the box's text; nullptr: none
  const char* result = "";   // the converted movie when done
  int startError = 0;        // the box tells this start failure instead
};
// It lets the test output print a failing case by its name.
void PrintTo(const HandOverCase& c, std::ostream* os) { *os << c.name; }

class ConvertMovieDlgTest : public ::testing::Test {
 protected:
  ConvertMovieDlgTest() {
    paths::MakeFolder(Software());
    m_home.WriteUserStore("[Software\\drovi]\nsoftware=" + Software() + "\n");
  }
  std::string Software() const { return m_home.Root() + "software/"; }
  std::string Drovi() const { return Software() + kDroviProgramName; }
  std::string Log(const char* what) const { return m_home.Root() + what; }
  std::string Temp() const { return paths::TempFolder(); }

  // The stand-in: logs, takes the argument file away as Drovi does, then
  // runs body.
  void WriteDrovi(const std::string& body) const {
    const std::string temp = Temp();
    // Each argument is logged inside brackets, so a single argument "x" reads "[x]". The argument
    // file is copied out and then removed, as the real converter does.
    WriteShellScript(Drovi(), "echo $$ > '" + Log("pid") + "'\n"
                              "for a in \"$@\"; do printf '[%s]' \"$a\"; done > '" + Log("arguments") + "'\n"
                              "cat '" + temp + kArgumentFileName + "' > '" + Log("argument-file") + "'\n"
                              "rm -f '" + temp + kArgumentFileName + "'\n" + body);
  }
  // Writes the answer through a temporary file renamed into place.
  std::string Answer(const std::string& line) const {
    // mv within one folder is a rename, so the result file appears complete or not at all.
    return "printf '%s\\n' '" + line + "' > '" + Temp() + "answer.part'\nmv '" + Temp() + "answer.part' '" + Temp() +
           kResultFileName + "'\n";
  }
  void WriteScript(EDroviScript script) const {
    switch (script) {
      case EDroviScript::kAnswers: WriteDrovi("sleep 1\n" + Answer(kConverted)); break;
      case EDroviScript::kEmptyLine: WriteDrovi(Answer("")); break;
      case EDroviScript::kExits3: WriteDrovi("exit 3\n"); break;
      // exec keeps the shell's pid, so the logged pid is the sleeping process that a cancel or
      // timeout must end.
      case EDroviScript::kNeverAnswers: WriteDrovi("exec sleep 30\n"); break;
      // No script is written, so starting it fails with ENOENT.
      case EDroviScript::kMissing: break;
      case EDroviScript::kNotExecutable:
        WriteDrovi(Answer(kConverted));
        // Clearing the execute bits makes the start fail with EACCES.
        chmod(Drovi().c_str(), 0644);
        break;
      case EDroviScript::kSlowRename: {
        const std::string part = Temp() + "answer.part";
        const std::string path = kConverted;
        // Half the path is written, then a one-second pause, then the rest, then the rename. The
        // dialog must wait for the renamed file and not the part file.
        const std::string half = path.substr(0, path.size() / 2);
        WriteDrovi("printf '%s' '" + half + "' > '" + part + "'\nsleep 1\nprintf '%s\\n' '" + path.substr(half.size()) +
                   "' >> '" + part + "'\nmv '" + part + "' '" + Temp() + kResultFileName + "'\n");
        break;
      }
    }
  }
  HandOverSetup Setup(std::chrono::milliseconds limit = 20s) const {
    HandOverSetup setup = InstalledHandOverSetup();
    setup.limit = limit;
    return setup;
  }
  pid_t LoggedPid() const {
    const std::string text = paths::FileExists(Log("pid")) ? ReadFileBytes(Log("pid")) : std::string();
    // This returns 0 when the script never logged a pid.
    return text.empty() ? 0 : static_cast<pid_t>(std::stol(text));
  }
  static void Press(CConvertMovieDlg& dialog, const char* name) {
    auto* button = dialog.findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    button->click();
  }

  CIsolatedHome m_home;
};

class ConvertMovieHandOverTable : public ConvertMovieDlgTest, public ::testing::WithParamInterface<HandOverCase> {};

TEST_P(ConvertMovieHandOverTable, EndsAsDroviAnswers) {
  const HandOverCase& c = GetParam();
  const std::string& source = PlayableSource();
  ASSERT_FALSE(source.empty());
  WriteScript(c.script);
  // The stale answer is written before the dialog is built, so the check below proves that the
  // constructor deletes it.
  WriteFileBytes(Temp() + kResultFileName, "/old/answer.avi\n");  // a stale answer of an earlier run
  CMessageBoxRecorder boxes;

  int result = -1;
  bool done = false;
  std::string resultPath;
  {
    // NeverAnswers gets a 1.5 s limit so its timeout fires quickly. Every other case gets 20 s.
    CConvertMovieDlg dialog(source, Setup(c.script == EDroviScript::kNeverAnswers ? 1500ms : 20000ms));
    EXPECT_FALSE(paths::FileExists(Temp() + kResultFileName)) << "the stale answer is removed at opening";
    dialog.show();
    Press(dialog, "button1059");
    // While waiting, start and OK are disabled and only Cancel works.
    if (c.started) {
      EXPECT_TRUE(dialog.Waiting());
      EXPECT_FALSE(dialog.findChild<QPushButton*>("button1059")->isEnabled());
      EXPECT_FALSE(dialog.findChild<QPushButton*>("ok")->isEnabled());
      EXPECT_TRUE(dialog.findChild<QPushButton*>("cancel")->isVisible());
      EXPECT_TRUE(dialog.findChild<QPushButton*>("cancel")->isEnabled());
    }
    if (c.dialogResult >= 0) {
      // The test runs events for up to 20000 ms until the dialog closes itself.
      ASSERT_TRUE(ProcessEventsUntil([&] { return !dialog.isVisible(); }, 20000));
      result = dialog.result();
    } else {
      EXPECT_TRUE(dialog.isVisible());
      // After a start failure, the dialog stays open with the start button enabled again.
      EXPECT_TRUE(dialog.findChild<QPushButton*>("button1059")->isEnabled()) << "idle again";
    }
    done = dialog.Done();
    resultPath = dialog.ResultPath();
  }

  const auto shown = boxes.Boxes();
  if (c.message == nullptr && c.startError == 0) {
    EXPECT_TRUE(shown.empty());
  } else {
    ASSERT_EQ(shown.size(), 1u);
    // On a start failure, the box text holds the program path and the errno text, for example the
    // ENOENT message for a missing script.
    const std::string expected = c.startError == 0 ? std::string(c.message)
                                                   : std::string("Drovi 프로그램을 실행할 수 없습니다. (") + Drovi() +
                                                         ": " + std::strerror(c.startError) + ")";
    EXPECT_EQ(shown[0].text, expected);
  }
  EXPECT_EQ(result, c.dialogResult);
  // Done is true exactly for the cases that expect a result path.
  EXPECT_EQ(done, *c.result != '\0');
  EXPECT_EQ(resultPath, c.result);

  if (c.started) {
    // The script receives exactly one argument, the hand-over word.
    EXPECT_EQ(ReadFileBytes(Log("arguments")), std::string("[") + kHandOverWord + "]");
    // The argument file holds the source path and a newline, which is why paths with line breaks
    // are refused before the start.
    EXPECT_EQ(ReadFileBytes(Log("argument-file")), source + "\n");
    const pid_t pid = LoggedPid();
    ASSERT_GT(pid, 0);
    // The logged pid disappearing shows the child ended and was reaped, leaving no zombie.
    EXPECT_TRUE(WaitFor([&] { return !ProcessExists(pid); }, 20s, "drovi gone and reaped"));
  } else {
    EXPECT_FALSE(paths::FileExists(Log("arguments")));
  }
  // After every case, neither the argument file nor the result file remains.
  EXPECT_FALSE(paths::FileExists(Temp() + kArgumentFileName));
  EXPECT_FALSE(paths::FileExists(Temp() + kResultFileName));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConvertMovieHandOverTable,
    ::testing::Values(
        HandOverCase{"AnswersAfterASecond", EDroviScript::kAnswers, true, QDialog::Accepted, nullptr, kConverted},
        HandOverCase{"AnswersWithAnEmptyLine", EDroviScript::kEmptyLine, true, QDialog::Rejected,
                     kConversionFailedText},
        HandOverCase{"ExitsWith3", EDroviScript::kExits3, true, QDialog::Rejected, kDroviEndedText},
        HandOverCase{"NeverAnswers", EDroviScript::kNeverAnswers, true, QDialog::Rejected, kConversionTimedOutText},
        HandOverCase{"Missing", EDroviScript::kMissing, false, -1, nullptr, "", ENOENT},
        HandOverCase{"NotExecutable", EDroviScript::kNotExecutable, false, -1, nullptr, "", EACCES},
        HandOverCase{"RenamesASlowWrite", EDroviScript::kSlowRename, true, QDialog::Accepted, nullptr, kConverted}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConvertMovieDlgTest, CancelAsksAndOnYesTerminatesDrovi) {
  WriteScript(EDroviScript::kNeverAnswers);
  // The recorder answers the first box No and the second Yes.
  CMessageBoxRecorder boxes({IDNO, IDYES});
  pid_t pid = 0;
  {
    CConvertMovieDlg dialog(PlayableSource(), Setup());
    dialog.show();
    Press(dialog, "button1059");
    // Waiting for the logged pid ensures the process exists before Cancel is pressed.
    ASSERT_TRUE(WaitFor([&] { return LoggedPid() > 0; }, 20s, "drovi's start"));
    pid = LoggedPid();
    Press(dialog, "cancel");  // No: the conversion goes on
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.Waiting());
    EXPECT_TRUE(ProcessExists(pid));
    Press(dialog, "cancel");  // Yes
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.Done());
  }
  const auto shown = boxes.Boxes();
  // Both Cancel presses asked the same question.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, kCancelQuestion);
  EXPECT_EQ(shown[1].text, kCancelQuestion);
  EXPECT_TRUE(WaitFor([&] { return !ProcessExists(pid); }, 20s, "drovi terminated and reaped"));
  EXPECT_FALSE(paths::FileExists(Temp() + kArgumentFileName));
}

TEST_F(ConvertMovieDlgTest, OkBeforeAConversionEndsWithoutAMovie) {
  WriteScript(EDroviScript::kAnswers);
  CConvertMovieDlg dialog(PlayableSource(), Setup());
  dialog.show();
  // OK before any start accepts the dialog without a conversion. The lack of logged arguments
  // shows the script never ran.
  Press(dialog, "ok");
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(dialog.Done());
  EXPECT_FALSE(paths::FileExists(Log("arguments")));
}

TEST_F(ConvertMovieDlgTest, SourcesThatCannotTravelOrPlayAreRefusedBeforeDroviStarts) {
  WriteScript(EDroviScript::kAnswers);
  const std::string damaged = m_home.Root() + "망가진 동영상.avi";
  // The file starts with "RIFF" but holds nothing a player can read.
  WriteFileBytes(damaged, "RIFF but nothing a player reads");
  struct Case {
    std::string source;
    const char* message;
  };
  const Case cases[] = {
      {PlayableSource() + "\n/etc/passwd", kLineBreakInPathText},
      {"/a/b\r.avi", kLineBreakInPathText},
      {damaged, kUnplayableSourceText},
      {m_home.Root() + "없는 파일.avi", kUnplayableSourceText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    CMessageBoxRecorder boxes;
    CConvertMovieDlg dialog(c.source, Setup());
    dialog.show();
    Press(dialog, "button1059");
    EXPECT_FALSE(dialog.Waiting());
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, c.message);
    // A refused source leaves neither a started script nor an argument file.
    EXPECT_FALSE(paths::FileExists(Log("arguments")));
    EXPECT_FALSE(paths::FileExists(Temp() + kArgumentFileName));
  }
}

TEST(ConvertMovieHandOverLimit, IsTwiceTheDurationAndAMinute) {
  // The limit is twice the duration plus 60 s: 6.0 gives 12 s + 60 s = 72000 ms, and 1.25 gives
  // 2.5 s + 60 s = 62500 ms.
  EXPECT_EQ(HandOverLimit(6.0), std::chrono::milliseconds(72000));
  EXPECT_EQ(HandOverLimit(0.0), std::chrono::milliseconds(60000));
  EXPECT_EQ(HandOverLimit(1.25), std::chrono::milliseconds(62500));
}

}  // namespace
