// DroviTong's exports end to end, judged by the checks every movie of the
// suite passes: a finished and a stopped export of a document whose sound
// turns from a 500 Hz to a 1000 Hz tone decode whole without a word, end
// their sound with their picture, hold each tone where it lies on the
// timeline and never fall silent where one tone runs into the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "drovitong/document/tong_project.h"
#include "drovitong/timeline/audio_object.h"
#include "tests/drovitong/tong_export_run.h"
#include "tests/support/audio_signal.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/whole_movie_checks.h"

namespace {

constexpr double kBlockSeconds = 0.25;
constexpr double kLevel = 8000.0;

struct ExportRow {
  const char* name;
  int quarterSeconds;   // the document's length
  int changeBlock;      // the block the sound turns from 500 Hz to 1000 Hz at
  int stopAfterBlocks;  // 0: exported to the end
};

void PrintTo(const ExportRow& row, std::ostream* os) { *os << row.name; }

const ExportRow kRows[] = {
    {"FinishedExport", 12, 6, 0},
    {"StoppedExport", 4 * 120, 3, 8},
};

class WholeMovieExportThreads : public ::testing::TestWithParam<ExportRow> {
 protected:
  CTempDir m_dir;
  CMessageBoxRecorder m_boxes;
};

TEST_P(WholeMovieExportThreads, DecodesWholeInStepWithEachToneInPlace) {
  const ExportRow& row = GetParam();
  // A QVO (raw blocks) over the whole document, from slot 1.
  const std::size_t frames = static_cast<std::size_t>(row.quarterSeconds) * 12000;
  std::vector<std::int16_t> sound = MakeStereoTone(frames, 500, 500, kLevel);
  const std::vector<std::int16_t> later = MakeStereoTone(frames, 1000, 1000, kLevel);
  const auto change = static_cast<std::ptrdiff_t>(row.changeBlock) * 24000;
  std::copy(later.begin() + change, later.end(), sound.begin() + change);
  const std::vector<std::uint8_t> bytes = SamplesToBytes(sound);
  const std::string qvo = m_dir.File("tones.qvo");
  WriteFileBytes(qvo, std::string(bytes.begin(), bytes.end()));
  CTongProject project;
  TongProjectSettings settings;
  settings.length = row.quarterSeconds;
  settings.width = 96;
  settings.height = 64;
  project.SetUp(settings);
  auto audio = std::make_unique<CAudioObject>();
  ASSERT_TRUE(audio->Open(qvo));
  ASSERT_NE(project.AddAudio(std::move(audio), row.quarterSeconds), nullptr);

  const std::string output = m_dir.File("export.avi");
  int blocks = 0;
  ASSERT_TRUE(RunTongExport(project, output, m_boxes, row.stopAfterBlocks, &blocks));
  ASSERT_GT(blocks, row.changeBlock);
  if (row.stopAfterBlocks > 0) {
    ASSERT_LT(blocks, row.quarterSeconds);
  }

  WholeMovieExpectation expect;
  const double changeAt = row.changeBlock * kBlockSeconds;
  expect.tones = {{500, 0, changeAt, kLevel}, {1000, changeAt, blocks * kBlockSeconds, kLevel}};
  expect.seams = {changeAt};
  // A stop ends on whichever block the worker is at: its pictures end up to
  // a frame period before the block's sound, whose last AC-3 frame is then
  // completed with silence.
  if (row.stopAfterBlocks > 0) expect.soundPictureSlack += 1536.0 / 48000.0;
  ExpectWholeMovie(output, expect);
}

INSTANTIATE_TEST_SUITE_P(Exports, WholeMovieExportThreads, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
