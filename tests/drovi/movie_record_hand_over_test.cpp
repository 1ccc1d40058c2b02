// The conversion hand-over from outside, as the timeline editor does it: a
// movie at a path with a space and Korean letters, the argument file in a
// home of the test's own, the built drovi started with the hand-over word on
// a private X server. While the movie is recorded the screen is kept in the
// build folder; the result file is polled for as the editor polls; the one
// box is answered with xdotool; drovi must end by itself with status 0, and the
// movie named in the result file must be a movie of the suite.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "drovi/app/drovi_app.h"
#include "media/avi_examiner.h"
#include "platform/paths.h"
#include "tests/support/avi_chunk_list.h"
#include "tests/support/hand_over_movie.h"
#include "tests/support/isolated_home.h"
#include "tests/support/process.h"
#include "tests/support/screenshot_run.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_windows.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kShotWhileRecording = "movie_record_hand_over.png";
constexpr const char* kShotConverted = "movie_record_hand_over_converted.png";
constexpr QRgb kMovieColour = 0x20A040;
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

std::filesystem::path DroviProgram() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return self.parent_path().parent_path() / "drovi" / "drovi";
}

// A child process of this test, ended by its id when the test gives up on it.
class CChildProgram {
 public:
  explicit CChildProgram(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&m_pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) m_pid = -1;
  }
  ~CChildProgram() {
    if (!Running()) return;
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
  }
  bool Started() const { return m_pid > 0; }
  bool Running() {
    if (m_pid <= 0 || m_exited) return false;
    int status = 0;
    if (::waitpid(m_pid, &status, WNOHANG) != m_pid) return true;
    m_exited = true;
    m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
  }
  int ExitStatus() const { return m_status; }

 private:
  pid_t m_pid = -1;
  bool m_exited = false;
  int m_status = -1;
};

bool Installed(const char* program) {
  return RunCommand("command -v " + std::string(program) + " >/dev/null 2>&1").exitCode == 0;
}

// Polls with 500 ms between looks, as the editor polls for its result.
template <typename Condition>
bool PollEvery500Ms(Condition condition, std::chrono::seconds bound) {
  const auto deadline = Clock::now() + bound;
  while (Clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(500ms);
  }
  return condition();
}

std::uintmax_t LargestAviSize(const std::string& folder) {
  std::uintmax_t largest = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
    if (entry.path().extension() == ".avi") largest = std::max(largest, entry.file_size(error));
  }
  return largest;
}

void RunHandOverOnThisDisplay() {
  ASSERT_TRUE(std::filesystem::exists(DroviProgram())) << DroviProgram() << " is not built";
  CIsolatedHome home;
  CTempDir movies;
  // 1. A 6-second MP4 with AAC sound at a path with a space and Korean letters.
  std::string movie;
  const CommandResult made = MakeHandOverMovie(movies, "color=c=0x20a040:size=320x240:rate=25", &movie);
  ASSERT_EQ(made.exitCode, 0) << made.output;

  // 2. The argument file, where drovi's temporary folder is in this home; the
  // work folders and "drovi.din" lie in this home too.
  const std::string software = home.Root() + "software/";
  std::filesystem::create_directories(software);
  home.WriteUserStore("[Software\\drovi]\ndata=" + home.Root() + "data\nsoftware=" + software + "\n");
  const std::string temp = paths::TempFolder();
  ASSERT_FALSE(temp.empty());
  const std::string argumentFile = temp + kArgumentFileName;
  const std::string resultFile = temp + kResultFileName;
  WriteFileBytes(argumentFile, movie + "\n");

  // 3. drovi with the hand-over word (SDL's dummy sound comes with the test's
  // environment, the xcb platform and the display with the screenshot run).
  CChildProgram drovi({DroviProgram().string(), kHandOverWord});
  ASSERT_TRUE(drovi.Started());

  // 4. While the movie grows, the screen.
  const std::string avidata = home.Root() + "data/";
  if (!PollEvery500Ms([&] { return LargestAviSize(avidata) > 60000 || !drovi.Running(); }, 60s)) {
    GrabScreen("movie_record_hand_over_stuck.png");
    FAIL() << "no recording grew in " << avidata;
  }
  ASSERT_TRUE(drovi.Running()) << "drovi ended before the recording grew (status " << drovi.ExitStatus() << ")";
  ASSERT_FALSE(GrabScreen(kShotWhileRecording).empty());

  // 5. The result file, polled for as the editor polls.
  ASSERT_TRUE(PollEvery500Ms([&] { return paths::FileExists(resultFile) || !drovi.Running(); }, 90s))
      << "no result file";
  ASSERT_TRUE(paths::FileExists(resultFile)) << "drovi ended without a result (status " << drovi.ExitStatus() << ")";
  const std::string result = ReadFileBytes(resultFile);

  // 6. The one message, the converted movie's, answered with Return.
  std::string window;
  ASSERT_TRUE(PollEvery500Ms([&] { return !(window = FindVisibleWindow("^Orvanta 메시지$")).empty(); }, 30s))
      << "no converted message";
  ASSERT_FALSE(GrabScreen(kShotConverted).empty());
  RunCommand("xdotool windowfocus --sync " + window + " key Return");

  // 7. drovi ends by itself, with status 0, and the argument file is gone.
  ASSERT_TRUE(PollEvery500Ms([&] { return !drovi.Running(); }, 30s)) << "drovi did not end";
  EXPECT_EQ(drovi.ExitStatus(), 0);
  EXPECT_FALSE(paths::FileExists(argumentFile));

  // The movie the result file names.
  ASSERT_GE(result.size(), 2u);
  ASSERT_EQ(result.back(), '\n');
  const std::string output = result.substr(0, result.size() - 1);
  EXPECT_EQ(output.rfind(avidata, 0), 0u) << output;
  const CommandResult streams = RunCommand("ffprobe -v error -show_entries stream=codec_name,codec_tag_string,"
                                           "sample_rate,channels -of csv=p=0 " +
                                           ShellQuote(output) + " 2>/dev/null");
  EXPECT_NE(streams.output.find("mpeg4,XVID"), std::string::npos) << streams.output;
  EXPECT_NE(streams.output.find("ac3,"), std::string::npos) << streams.output;
  EXPECT_NE(streams.output.find(",48000,2"), std::string::npos) << streams.output;
  CAviInspector inspector;
  EXPECT_TRUE(inspector.OpenOwnMovie(output));
  const AviChunkList chunks = ReadAviChunkList(ReadFileBytes(output));
  EXPECT_TRUE(chunks.complete);
  EXPECT_EQ(chunks.FramesPerBlock().size(), 6000u / 250);
}

TEST(MovieRecordHandOverScreenshot, DroviConvertsAHandedOverMovieAndEndsByItself) {
  if (RunningForScreenshot()) {
    RunHandOverOnThisDisplay();
    return;
  }
  if (!ScreenshotRunPossible() || !Installed("xdotool")) GTEST_SKIP() << "needs Xvfb, ffmpeg and xdotool";
  ASSERT_TRUE(RunThisTestUnderXvfb(kScreenWidth, kScreenHeight));

  // The movie's colour fills the recording window beside the page.
  const QImage shot(QString::fromStdString(ScreenshotPath(kShotWhileRecording)));
  ASSERT_FALSE(shot.isNull());
  int movieColoured = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QColor pixel = shot.pixelColor(x, y);
      const QColor movie = QColor::fromRgb(kMovieColour);
      if (std::abs(pixel.red() - movie.red()) <= 12 && std::abs(pixel.green() - movie.green()) <= 12 &&
          std::abs(pixel.blue() - movie.blue()) <= 12)
        ++movieColoured;
    }
  EXPECT_GE(movieColoured, 320 * 240 * 9 / 10);
  EXPECT_FALSE(QImage(QString::fromStdString(ScreenshotPath(kShotConverted))).isNull());
}

}  // namespace
