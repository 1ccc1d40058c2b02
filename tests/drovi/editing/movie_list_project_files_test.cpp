// The movie list's files through the real format and disk: a saved project
// opens as the same list, damaged and missing files never cost the list, the
// recovery file is offered, kept in hand-over mode, and always whole.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "drovi/editing/movie_list_model.h"
#include "drovi/editing/movie_list_project_files.h"
#include "drovi/editing/project_file.h"
#include "drovi/editing/source_clip.h"
#include "tests/media/avi_examiner_fixtures.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_dir.h"

namespace {

// The page's add: open the movie as a clip and append it.
IMovieListFiles::MovieAdder AdderFor(CMovieListModel& list) {
  // The adder holds the model by reference, so the model must outlive it. A movie that
  // OpenOwnMovie does not report as 1 is dropped and nullptr is returned. Otherwise the adder
  // returns whatever Append gives back for the moved clip.
  return [&list](const std::string& path, const std::string& title) -> CSourceClip* {
    auto clip = std::make_unique<CSourceClip>();
    if (clip->OpenOwnMovie(path, title) != 1) return nullptr;
    return list.Append(std::move(clip));
  };
}

struct CListOnDisk {
  // Members are built in declaration order: folder comes before files, whose recovery path is
  // taken from folder. The list comes last, so it is destroyed before the files object it was
  // given.
  explicit CListOnDisk(bool handOver = false) : files(folder.File("recovery.qmb"), handOver) {
    list.SetFiles(&files);
  }
  std::string Movie(const std::string& name) {
    const std::string path = folder.File(name);
    // A movie already on disk under that name is reused rather than written again, so two calls
    // with one name give the same file.
    if (!std::filesystem::exists(path)) WriteRealMovie(path, 4);
    return path;
  }
  CTempDir folder;
  CMovieListProjectFiles files;
  CMovieListModel list;
};

// This is the list the tests compare against. The transition is set right after each append, and
// the tests read back section 250–750 on clip 1 and id 18 on clip 2.
void FillThreeClips(CListOnDisk& disk) {
  const IMovieListFiles::MovieAdder add = AdderFor(disk.list);
  ASSERT_NE(add(disk.Movie("첫째.avi"), "첫째.avi"), nullptr);
  disk.list.SetCurrentTransition(1, "어두웠다 밝아짐");
  CSourceClip* second = add(disk.Movie("second.avi"), "second.avi");
  ASSERT_NE(second, nullptr);
  second->SetSection(250, 750);
  disk.list.SetCurrentTransition(2, "겹쳐져서 나타남");
  ASSERT_NE(add(disk.Movie("third.avi"), "third.avi"), nullptr);
  disk.list.SetCurrentTransition(18, "확대 축소");
}

// The whole file is read and handed to the parser. An empty optional means the parser refused the
// bytes.
std::optional<ProjectFile> ParseFile(const std::string& path) {
  const std::string bytes = ReadFileBytes(path);
  return ParseProjectFile({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

}  // namespace

TEST(MovieListProjectFiles, ASavedProjectOpensAsTheSameList) {
  CListOnDisk disk;
  FillThreeClips(disk);
  const std::string project = disk.folder.File("강의.orv");
  disk.list.SetProjectName(project);
  // The list is marked unmodified before saving, so the flag byte in the saved project reads back
  // as false.
  disk.list.SetModified(false);
  ASSERT_TRUE(disk.files.WriteProjectFile(disk.list, project)) << disk.files.LastError();
  ASSERT_EQ(ParseFile(project)->modified, false);

  CMovieListModel opened;
  // The second model gets its own recovery path, so its writes during the load never touch the
  // first list's recovery file.
  CMovieListProjectFiles files(disk.folder.File("other-recovery.qmb"));
  opened.SetFiles(&files);
  // The recorder collects every message box shown while it lives; a clean load must show none.
  CMessageBoxRecorder boxes;
  ASSERT_TRUE(files.ReadProjectFile(project, opened, AdderFor(opened)));
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_EQ(ProjectOfList(opened).clips, ProjectOfList(disk.list).clips);
  EXPECT_EQ(opened.ProjectName(), project);
  EXPECT_EQ(opened.Clip(1).SectionStart(), 250u);
  EXPECT_EQ(opened.Clip(1).SectionEnd(), 750u);
  EXPECT_EQ(opened.Clip(2).TransitionId(), 18u);
  // One recovery write for the whole load, with the flag set.
  const std::optional<ProjectFile> recovery = ParseFile(files.RecoveryPath());
  ASSERT_TRUE(recovery.has_value());
  EXPECT_TRUE(recovery->modified);
  EXPECT_EQ(recovery->clips.size(), 3u);
}

TEST(MovieListProjectFiles, ADamagedFileCostsNothing) {
  CListOnDisk disk;
  FillThreeClips(disk);
  const std::string damaged = disk.folder.File("damaged.orv");
  // These bytes start with the right magic but do not make a whole project.
  WriteFileBytes(damaged, "QUILL-MAR\x05\0\0\0nam");
  const std::string before = ReadFileBytes(damaged);
  const ProjectFile listBefore = ProjectOfList(disk.list);
  CMessageBoxRecorder boxes;
  EXPECT_FALSE(disk.files.ReadProjectFile(damaged, disk.list, AdderFor(disk.list)));
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_NE(boxes.Boxes()[0].text.find(kProjectDamagedText), std::string::npos);
  // A refused read leaves the list exactly as it was and leaves the damaged file's bytes
  // untouched.
  EXPECT_EQ(ProjectOfList(disk.list), listBefore);
  EXPECT_TRUE(ReadFileBytes(damaged) == before);
  // A file that does not exist is refused the same way and also leaves the list alone.
  EXPECT_FALSE(disk.files.ReadProjectFile(disk.folder.File("absent.orv"), disk.list, AdderFor(disk.list)));
  EXPECT_EQ(ProjectOfList(disk.list), listBefore);
}

TEST(MovieListProjectFiles, MissingMoviesAreNamedInOneMessage) {
  CListOnDisk disk;
  ProjectFile project;
  // Fields are title, path, section start, section end, transition id, transition seconds and
  // transition name. The two middle clips point at movies that were never written.
  project.clips = {{"a.avi", disk.Movie("a.avi"), 0, 0, 0, 1, "전환효과 없음"},
                   {"gone.avi", disk.folder.File("gone.avi"), 0, 0, 1, 1, "어두웠다 밝아짐"},
                   {"also gone.avi", disk.folder.File("also gone.avi"), 0, 0, 0, 1, "전환효과 없음"},
                   {"b.avi", disk.Movie("b.avi"), 0, 0, 2, 1, "겹쳐져서 나타남"}};
  const std::string path = disk.folder.File("p.orv");
  WriteFileBytes(path, *ProjectFileBytes(project));
  CMessageBoxRecorder boxes;
  ASSERT_TRUE(disk.files.ReadProjectFile(path, disk.list, AdderFor(disk.list)));
  // Only a.avi and b.avi load. b.avi becomes clip 1 and still carries its own id 2, so each
  // transition stays with its clip rather than with its position in the list.
  ASSERT_EQ(disk.list.Count(), 2);
  EXPECT_EQ(disk.list.Clip(1).TransitionId(), 2u);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_NE(boxes.Boxes()[0].text.find("gone.avi"), std::string::npos);
  EXPECT_NE(boxes.Boxes()[0].text.find("also gone.avi"), std::string::npos);
}

TEST(MovieListProjectFiles, TheRecoveryFileIsOfferedAndKeptInHandOverMode) {
  const struct {
    const char* name;
    bool handOver;
    int answer;
    bool asked;
    int clips;
    bool fileKept;
  } cases[] = {
      {"yes reloads it", false, IDYES, true, 3, true},
      {"no deletes it", false, IDNO, true, 0, false},
      {"hand-over neither asks nor deletes", true, IDYES, false, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CListOnDisk before;
    FillThreeClips(before);  // each change rewrote the recovery file
    ASSERT_TRUE(std::filesystem::exists(before.files.RecoveryPath()));

    // A second files object on the same recovery path plays the part of the next start finding the
    // file left behind.
    CMovieListProjectFiles files(before.files.RecoveryPath(), c.handOver);
    CMovieListModel list;
    list.SetFiles(&files);
    // The recorder answers the first box it sees with c.answer.
    CMessageBoxRecorder boxes({c.answer});
    files.CheckRecoveryFile(list, AdderFor(list));
    EXPECT_EQ(boxes.Boxes().size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(boxes.Boxes()[0].text, kRecoveryQuestion);
    }
    EXPECT_EQ(list.Count(), c.clips);
    if (c.clips > 0) {
      // A reloaded list counts as modified and holds the same clips as the list that wrote the
      // file.
      EXPECT_TRUE(list.IsModified());
      EXPECT_EQ(ProjectOfList(list).clips, ProjectOfList(before.list).clips);
    }
    // DeleteRecoveryFile removes the file unless the object was made in hand-over mode, so the
    // file should survive exactly when handOver is set.
    files.DeleteRecoveryFile();  // the quit
    EXPECT_EQ(std::filesystem::exists(files.RecoveryPath()), c.handOver);
  }
}

TEST(MovieListProjectFiles, AFailedSaveIsReported) {
  CListOnDisk disk;
  FillThreeClips(disk);
  // This snapshot shows that failed saves do not rewrite the recovery file, even though the
  // project name is changed just before each save.
  const std::string before = ReadFileBytes(disk.files.RecoveryPath());
  const struct {
    const char* name;
    std::string path;
  } cases[] = {
      {"a folder that does not exist", disk.folder.File("no such folder/p.orv")},
      {"a path of 1024 bytes", disk.folder.File(std::string(1024 - disk.folder.Path().size(), 'p'))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    disk.list.SetProjectName(c.path);
    EXPECT_FALSE(disk.files.WriteProjectFile(disk.list, c.path));
    EXPECT_NE(disk.files.LastError().find(kProjectNotWrittenText), std::string::npos);
    std::error_code error;
    // The error_code overload reports false instead of throwing on a path the system refuses.
    EXPECT_FALSE(std::filesystem::exists(c.path, error));
  }
  EXPECT_TRUE(ReadFileBytes(disk.files.RecoveryPath()) == before) << "the recovery file changed";
}

// A recording of the list killed while it rewrites the recovery file: at
// every moment the file on disk is a whole project.
TEST(MovieListProjectFiles, TheRecoveryFileIsAlwaysWhole) {
  CListOnDisk disk;
  FillThreeClips(disk);
  // A fixed seed makes the kill moments the same on every run.
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    // The pipe is a start signal. The parent blocks on read until the child has written its byte,
    // so the random sleep is counted from a running child.
    int started[2];
    ASSERT_EQ(::pipe(started), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(started[0]);
      const char ready = 1;
      // _exit leaves the child without running the test framework's exit handlers or destructors.
      if (::write(started[1], &ready, 1) != 1) ::_exit(1);
      for (int i = 0;; ++i) {
        // Names of 1 to 900 bytes make successive recovery files differ in size, so a kill can
        // land between any two steps of a rewrite.
        disk.list.SetProjectName(std::string(static_cast<size_t>(1 + i % 900), 'n'));
        disk.files.WriteRecoveryFile(disk.list);
      }
    }
    ::close(started[1]);
    char ready = 0;
    ASSERT_EQ(::read(started[0], &ready, 1), 1);
    ::close(started[0]);
    ::usleep(std::uniform_int_distribution<int>(0, 30000)(random));  // a random moment of the rewriting
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    const std::optional<ProjectFile> file = ParseFile(disk.files.RecoveryPath());
    ASSERT_TRUE(file.has_value()) << "round " << round;
    // Whichever write the kill interrupted, the file on disk must still hold all three clips.
    EXPECT_EQ(file->clips.size(), 3u);
  }
}
