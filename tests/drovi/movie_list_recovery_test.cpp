// A program killed with SIGKILL while its movie list holds three clips: the
// next start offers the list back and shows it again, modified; "no" deletes
// the recovery file; a hand-over run neither asks nor deletes.
#include <gtest/gtest.h>

#include <signal.h>

#include <QCoreApplication>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "drovi/editing/movie_list_model.h"
#include "drovi/editing/movie_list_project_files.h"
#include "drovi/editing/project_file.h"
#include "drovi/pages/movie_list/movie_list_dlg.h"
#include "platform/paths.h"
#include "platform/user_messages.h"
#include "tests/media/avi_examiner_fixtures.h"
#include "tests/support/event_loop.h"
#include "tests/support/isolated_home.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/process.h"
#include "tests/support/wait_for.h"

namespace {

constexpr const char* kChildVariable = "ORVANTA_RECOVERY_CHILD";
const char* const kMovies[] = {"첫째.avi", "둘째.avi", "셋째.avi"};

// In the child: a page with the real files fills its list, says so with a
// file, and keeps running until it is killed.
void RunKilledChild(const std::string& folder) {
  CMovieListDlg page;
  page.SetListFiles(std::make_unique<CMovieListProjectFiles>());
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(page.AddMovieFile(folder + kMovies[i], kMovies[i]));
    CUserMessageEvent transition(kMsgTransitionClicked, i, 0);
    QCoreApplication::sendEvent(&page, &transition);
  }
  WriteFileBytes(folder + "ready", "1");
  for (;;) ProcessEventsUntil([] { return false; }, 1000);
}

// Starts this test again in a child process and kills it with SIGKILL once
// its list holds the three clips.
void RecordListAndKill(const std::string& folder, const std::string& testName) {
  const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
  const CommandResult started = RunCommand("env " + std::string(kChildVariable) + "=" + ShellQuote(folder) + " " +
                                           ShellQuote(program) + " " + ShellQuote("--gtest_filter=" + testName) +
                                           " </dev/null >/dev/null 2>&1 & echo $!");
  const pid_t child = static_cast<pid_t>(std::atoi(started.output.c_str()));
  ASSERT_GT(child, 0);
  const bool ready = WaitFor([&] { return std::filesystem::exists(folder + "ready"); }, std::chrono::seconds(60),
                             "the child's list");
  ::kill(child, SIGKILL);
  ASSERT_TRUE(ready);
  ASSERT_TRUE(WaitFor([&] { return ::kill(child, 0) != 0; }, std::chrono::seconds(20), "the child's end"));
}

}  // namespace

TEST(MovieListRecovery, AKilledListComesBack) {
  if (const char* folder = std::getenv(kChildVariable)) return RunKilledChild(folder);
  const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  const struct {
    const char* name;
    bool handOver;
    int answer;
    int clips;
    bool kept;
  } cases[] = {
      {"yes", false, IDYES, 3, true},
      {"no", false, IDNO, 0, false},
      {"hand-over", true, IDYES, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CIsolatedHome home;
    CTempDir movies;
    for (const char* movie : kMovies) ASSERT_FALSE(WriteRealMovie(movies.File(movie), 4).empty());
    RecordListAndKill(movies.Path(), "MovieListRecovery." + name);
    const std::string recovery = CMovieListProjectFiles::DefaultRecoveryPath();
    ASSERT_TRUE(std::filesystem::exists(recovery));

    CMessageBoxRecorder boxes({c.answer});
    CMovieListDlg page;
    page.SetListFiles(std::make_unique<CMovieListProjectFiles>(std::string(), c.handOver));
    // The page offers the file half a second after it opens.
    if (c.handOver) {
      page.CheckRecoveryFile();
    } else {
      ASSERT_TRUE(ProcessEventsUntil([&] { return !boxes.Boxes().empty(); }));
      EXPECT_EQ(boxes.Boxes()[0].text, kRecoveryQuestion);
    }
    EXPECT_EQ(page.List().Count(), c.clips);
    if (c.clips == 3) {
      EXPECT_TRUE(page.IsModified());
      const ProjectFile list = ProjectOfList(page.List());
      EXPECT_EQ(list.clips[1].transitionId, 1u);
      EXPECT_EQ(list.clips[2].transitionId, 2u);
      EXPECT_EQ(list.clips[0].path, movies.File(kMovies[0]));
    }
    if (c.handOver) {
      EXPECT_TRUE(boxes.Boxes().empty());
    }
    EXPECT_EQ(std::filesystem::exists(recovery), c.kept);
  }
}
