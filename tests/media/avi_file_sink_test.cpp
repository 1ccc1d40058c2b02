// Where a movie file's bytes go: a recording writes straight into its own new
// file (what a crash leaves can be repaired), but beside a name that already
// holds a file, replacing it only when it closes well; a job always writes
// beside its name. A full disk, a failure or an abandoned job leaves the
// earlier file byte for byte and nothing beside it; a recording that did not
// end well leaves what it recorded beside the earlier file, for the repair.
#include "media/avi_file_sink.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/temporary_files.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr const char* kEarlier = "the earlier movie";

struct SinkCase {
  const char* name;
  EAviOutput output;
  bool earlier;      // the name holds a file before
  bool fullDisk;     // the disk fills after 1000 bytes
  bool abandon;      // the job fails for a reason of its own
  bool inPlace;      // the bytes go straight to the name
  bool replaced;     // the name holds the new bytes afterwards
  bool keptBeside = false;  // what was recorded stays beside the earlier file
};
void PrintTo(const SinkCase& c, std::ostream* os) { *os << c.name; }

constexpr SinkCase kCases[] = {
    {"a recording into a new name", EAviOutput::kRecording, false, false, false, true, true},
    // What a recording that ended badly holds stays for the repair.
    {"a recording into a new name, abandoned", EAviOutput::kRecording, false, false, true, true, true},
    {"a recording over an earlier file, abandoned", EAviOutput::kRecording, true, false, true, false, false, true},
    {"a recording over an earlier file", EAviOutput::kRecording, true, false, false, false, true},
    {"a recording over an earlier file, disk full", EAviOutput::kRecording, true, true, false, false, false, true},
    {"a job into a new name", EAviOutput::kWholeJob, false, false, false, false, true},
    {"a job into a new name, abandoned", EAviOutput::kWholeJob, false, false, true, false, false},
    {"a job over an earlier file", EAviOutput::kWholeJob, true, false, false, false, true},
    {"a job over an earlier file, disk full", EAviOutput::kWholeJob, true, true, false, false, false},
    {"a job over an earlier file, abandoned", EAviOutput::kWholeJob, true, false, true, false, false},
};

class AviFileSinkOutput : public ::testing::TestWithParam<SinkCase> {
 protected:
  void TearDown() override { SetAtomicWriteFaultForTesting(std::nullopt); }
};

TEST_P(AviFileSinkOutput, KeepsTheEarlierFileUntilTheNewOneIsWhole) {
  const SinkCase& c = GetParam();
  CTempDir folder;
  const std::string path = folder.File("movie.avi");
  if (c.earlier) WriteFileBytes(path, kEarlier);
  if (c.fullDisk) SetAtomicWriteFaultForTesting(1000);
  std::string reason;
  auto sink = CAviFileSink::Create(path, c.output, &reason);
  ASSERT_NE(sink, nullptr) << reason;
  EXPECT_EQ(sink->WritingPath() == path, c.inPlace) << sink->WritingPath();
  const std::string bytes(3000, 'm');
  const bool written = sink->Write(bytes.data(), bytes.size()) && sink->Flush();
  EXPECT_EQ(written, !c.fullDisk);
  // While it is written, the earlier file is whole.
  if (c.earlier) EXPECT_EQ(ReadFileBytes(path), kEarlier);
  if (c.abandon) sink->Abandon();
  EXPECT_EQ(sink->Close(), !c.fullDisk && !c.abandon);
  if (c.fullDisk) EXPECT_FALSE(sink->LastErrorText().empty());
  if (c.replaced) {
    EXPECT_EQ(ReadFileBytes(path), bytes);
  } else if (c.earlier) {
    EXPECT_EQ(ReadFileBytes(path), kEarlier);
  }
  std::vector<std::string> left = FilesIn(folder.Path());
  if (c.keptBeside) {
    // "movie-녹화중-XXXXXX.avi": a plain file no clean-up of the suite's
    // temporaries takes for one of its own.
    ASSERT_EQ(left.size(), 2u);
    const std::string kept = left[0] == "movie.avi" ? left[1] : left[0];
    EXPECT_EQ(kept.rfind("movie-녹화중-", 0), 0u) << kept;
    EXPECT_EQ(kept.substr(kept.size() - 4), ".avi") << kept;
    EXPECT_EQ(TemporaryOwner(kept), -1);
    RemoveStaleTemporaries(folder.Path());
    EXPECT_EQ(FilesIn(folder.Path()).size(), 2u);
    EXPECT_EQ(ReadFileBytes(folder.File(kept)).substr(0, 1000), bytes.substr(0, 1000));
    return;
  }
  EXPECT_EQ(left, (c.replaced || c.earlier ? std::vector<std::string>{"movie.avi"} : std::vector<std::string>{}));
}

INSTANTIATE_TEST_SUITE_P(Cases, AviFileSinkOutput, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name;
  for (const char ch : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
});

TEST(AviFileSink, ADeviceIsWrittenInPlaceNeverReplaced) {
  for (const EAviOutput output : {EAviOutput::kRecording, EAviOutput::kWholeJob}) {
    auto sink = CAviFileSink::Create("/dev/null", output);
    ASSERT_NE(sink, nullptr);
    EXPECT_EQ(sink->WritingPath(), "/dev/null");
    EXPECT_TRUE(sink->Write("x", 1));
    sink->Abandon();
    sink->Close();
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  }
}

}  // namespace
