// Every writer of Drovi over a name that already holds a file: a full disk
// fails the recording, the lecture, the join, the conversion, the repair,
// the board save and the project save with their message and leaves the
// earlier file as it was; a good run replaces it following the suite's rule (mode kept, links
// kept, a new file at the umask's mode).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "drovi/avi_tools/avi_repair_job.h"
#include "drovi/editing/convert_job.h"
#include "drovi/editing/join_job.h"
#include "drovi/editing/movie_list_model.h"
#include "drovi/editing/movie_list_project_files.h"
#include "drovi/whiteboard/board_file.h"
#include "drovi/whiteboard/board_model.h"
#include "media/avi_examiner.h"
#include "tests/drovi/editing/join_test_movies.h"
#include "tests/drovi/movie_composer_test_rig.h"
#include "tests/support/lecture_recorder_fakes.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/replaced_file_checks.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

// The text of the last box shown, or what the job said.
std::string LastBox(const CMessageBoxRecorder& boxes) {
  const std::vector<MessageBoxRequest> shown = boxes.Boxes();
  return shown.empty() ? std::string() : shown.back().text;
}

WriterOutcome Record(const std::string& path) {
  CMessageBoxRecorder boxes;
  CComposerRig rig(CMovieComposer::EMode::kMovie);
  rig.composer.SetOutputPath(path);
  if (!rig.composer.Start()) return {false, rig.composer.ErrorText()};
  for (int block = 0; block < 4; ++block) rig.SendBlock(block);
  for (int frame = 0; frame < 20; ++frame) rig.SendFrame(frame);
  // A full disk ends the writing with an error instead.
  WaitFor([&] { return rig.composer.BlocksWritten() >= 1 || rig.composer.HasError(); }, 20s, "a block or an error");
  rig.composer.Stop();
  return {!rig.composer.HasError(), rig.composer.ErrorText()};
}

WriterOutcome Lecture(const std::string& path) {
  CMessageBoxRecorder boxes;
  LectureRig rig(0, LectureStandInCodecs(), UINT64_MAX, /*onDisk=*/true);
  rig.engine->SetFileName(path);
  if (!rig.engine->OpenOutput()) return {false, rig.engine->ErrorText()};
  rig.DeliverMicBlocks(8);
  if (!rig.engine->Start()) return {false, rig.engine->ErrorText()};
  rig.RunUntilAndStop(12 * 250);
  return {rig.engine->ErrorNumber() == CLectureRecorder::kErrorNone, rig.engine->ErrorText()};
}

// Two short clips of the suite, made once for every row.
class CClips {
 public:
  CClips() {
    for (int i = 0; i < 2; ++i) {
      const std::string path = m_dir.File("clip" + std::to_string(i) + ".avi");
      EXPECT_TRUE(WriteOwnMovie(path, {25, 160, 120, 5}));
      m_clips.push_back(OpenClip(path));
    }
  }
  // The first clip cut short, as a killed recording leaves its file.
  std::string Damaged() {
    const std::string path = m_dir.File("damaged.avi");
    if (!std::filesystem::exists(path)) {
      const std::string bytes = ReadFileBytes(m_clips[0]->Path());
      WriteFileBytes(path, bytes.substr(0, bytes.size() * 2 / 3));
    }
    return path;
  }
  std::vector<CSourceClip*> All() {
    std::vector<CSourceClip*> clips;
    for (auto& clip : m_clips) clips.push_back(clip.get());
    return clips;
  }

 private:
  CTempDir m_dir;
  std::vector<std::unique_ptr<CSourceClip>> m_clips;
};

template <typename Job>
WriterOutcome Finished(Job& job) {
  if (!job.Prepare()) return {false, job.ErrorText()};
  const EJobState state = RunJob(job);
  return {state == EJobState::kDone, job.ErrorText()};
}

WriterOutcome Repair(const std::string& source, const std::string& path) {
  CAviInspector inspector;
  inspector.Inspect(source);
  CAviRepairJob job(inspector, path);
  if (!job.Start()) return {false, job.ErrorText()};
  EXPECT_TRUE(WaitFor([&] { return job.IsFinished(); }, std::chrono::minutes(1), "the repair's end"));
  job.Wait();
  return {job.State() == EJobState::kDone, job.ErrorText()};
}

WriterOutcome SaveBoard(const std::string& path) {
  CMessageBoxRecorder boxes;
  CBoardModel model;
  const bool ok = SaveBoardFile(model, path);
  return {ok, LastBox(boxes)};
}

WriterOutcome SaveProject(CClips& clips, const std::string& path) {
  CMessageBoxRecorder boxes;
  CTempDir recovery;
  CMovieListProjectFiles files(recovery.File("recovery.qmb"));
  CMovieListModel list;
  list.SetFiles(&files);
  for (CSourceClip* clip : clips.All()) {
    auto copy = std::make_unique<CSourceClip>();
    copy->OpenOwnMovie(clip->Path(), clip->Path());
    list.Append(std::move(copy));
  }
  const bool ok = files.WriteProjectFile(list, path);
  return {ok, files.LastError()};
}

std::vector<WriterRow> Writers(CClips& clips) {
  return {
      {"record", "recording.avi", 100, Record, true},
      {"lecture", "lecture.avi", 100, Lecture, true},
      {"join", "joined.avi", 40000,
       [&clips](const std::string& path) {
         CJoinJob job(clips.All(), path);
         return Finished(job);
       }},
      {"convert", "converted.avi", 40000,
       [&clips](const std::string& path) {
         ConvertOptions options;
         options.width = 160;
         options.height = 120;
         options.outputPath = path;
         CConvertJob job(*clips.All()[0], options);
         return Finished(job);
       }},
      {"repair", "repaired.avi", 2000, [&clips](const std::string& path) { return Repair(clips.Damaged(), path); }},
      {"board save", "board.qmr", 10, SaveBoard},
      {"project save", "movies.qmb", 10, [&clips](const std::string& path) { return SaveProject(clips, path); }},
  };
}

TEST(DroviWritersThreads, AFullDiskFailsTheJobAndKeepsTheEarlierFile) {
  CClips clips;
  for (const WriterRow& row : Writers(clips)) ExpectFullDiskKeepsEarlierFile(row);
}

TEST(DroviWritersThreads, AWrittenFileFollowsTheRuleOfReplacedFiles) {
  CClips clips;
  for (const WriterRow& row : Writers(clips)) ExpectReplacementRule(row);
}

}  // namespace
