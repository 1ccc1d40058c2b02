// Every writer of DroviTong over a name that already holds a file: a full
// disk fails the export, the web-movie conversion and the document save with
// their message and leaves the earlier file as it was; a good run replaces
// it following the suite's rule (mode kept, links kept, a new file at the
// umask's mode: an exported movie is 0644 under umask 022, not 0600).
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "drovitong/document/tong_project.h"
#include "drovitong/drovitong_doc.h"
#include "drovitong/export/export_job.h"
#include "drovitong/export/qmv_converter.h"
#include "tests/drovitong/tong_stand_in_objects.h"
#include "tests/drovitong/tong_test_fixtures.h"
#include "tests/media/avi_writer_stand_ins.h"
#include "tests/support/event_loop.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/replaced_file_checks.h"
#include "tests/support/temp_dir.h"

namespace {

std::string LastBox(const CMessageBoxRecorder& boxes) {
  const std::vector<MessageBoxRequest> shown = boxes.Boxes();
  return shown.empty() ? std::string() : shown.back().text;
}

WriterOutcome Export(const std::string& path) {
  CMessageBoxRecorder boxes;
  CTongProject project;
  TongProjectSettings settings;
  settings.length = 8;
  settings.width = 64;
  settings.height = 48;
  project.SetUp(settings);
  CExportJob job(project, StandInCodecs({{301}}));
  if (!job.Start(path, 0.0)) return {false, LastBox(boxes)};
  EXPECT_TRUE(ProcessEventsUntil([&] { return !job.IsRunning() && !boxes.Boxes().empty(); }, 60000));
  return {job.Succeeded(), job.Succeeded() ? std::string() : job.FinishText()};
}

// A movie of the suite's own to convert, made once.
class CSourceMovie {
 public:
  CSourceMovie() { EXPECT_TRUE(WriteTaggedMovie(Path(), TaggedMovie(KeysEvery(12, 6)))); }
  std::string Path() const { return m_dir.File("movie.avi"); }

 private:
  CTempDir m_dir;
};

WriterOutcome ConvertToWebMovie(const std::string& source, const std::string& path) {
  std::atomic<bool> stop{false};
  QmvConversionProgress progress;
  const EQmvConversion result = ConvertToQmv(source, path, stop, progress);
  return {result == EQmvConversion::kDone, QmvConversionMessage(result)};
}

WriterOutcome SaveDocument(const std::string& path) {
  CMessageBoxRecorder boxes;
  int startup = 1;
  CDroviTongDoc doc(startup);
  doc.SetObjectMaker([](std::int32_t kind) -> std::unique_ptr<CTimelineObject> {
    return kind < 1 || kind > 4 ? nullptr : std::make_unique<CStandInObject>(kind);
  });
  TongProjectSettings settings;
  settings.length = 8;
  doc.Project().SetUp(settings);
  doc.Project().AddPicture(StandIn(kTimelinePicture, "그림"));
  const bool ok = doc.OnSaveDocument(path);
  return {ok, LastBox(boxes)};
}

std::vector<WriterRow> Writers(const CSourceMovie& movie) {
  return {
      {"export", "export.avi", 40000, Export},
      {"web movie", "movie.qmv", 1000,
       [&movie](const std::string& path) { return ConvertToWebMovie(movie.Path(), path); }},
      {"document save", "project.qtd", 10, SaveDocument},
  };
}

TEST(TongWritersThreads, AFullDiskFailsTheJobAndKeepsTheEarlierFile) {
  const CSourceMovie movie;
  for (const WriterRow& row : Writers(movie)) ExpectFullDiskKeepsEarlierFile(row);
}

TEST(TongWritersThreads, AWrittenFileFollowsTheRuleOfReplacedFiles) {
  const CSourceMovie movie;
  for (const WriterRow& row : Writers(movie)) ExpectReplacementRule(row);
}

}  // namespace
