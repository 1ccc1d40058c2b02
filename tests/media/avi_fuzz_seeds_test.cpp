// Seed movies for the AVI fuzz targets: the suite's own movies (closed, cut
// off in the movie list, never closed, rebuilt by the repair) and one of
// ffmpeg's with the sound stream first, each checked to be read by its
// target's code as the seed is meant. fuzz/make-corpus runs this test with
// ORVANTA_FUZZ_CORPUS set to fuzz/corpus/ to write them there; otherwise they
// go to a temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "media/avi_examiner.h"
#include "media/avi_header_image.h"
#include "tests/media/avi_examiner_fixtures.h"

namespace {

// What the target's code must make of a seed.
enum class ESeed {
  kWholeReport,    // Inspect: 1
  kDamagedReport,  // Inspect: -1, damaged
  kOwnMovie,       // OpenOwnMovie opens it and reads every chunk
  kRepairable,     // the repair rebuilds it
};

struct Seed {
  std::string target;
  std::string name;
  std::string bytes;
  ESeed meant;
};

// A closed own movie of 160 x 120 with two sound blocks and their frames,
// without the JUNK tail (two pictures no reader looks at) to keep it small.
std::string OwnMovie(const CTempDir& folder) {
  const std::string path = folder.File("own.avi");
  if (WriteRealMovie(path, 2).empty()) return {};
  std::string bytes = ReadFileBytes(path);
  const size_t idx1 = CAviHeaderImage::kBytes - 4 + FileU32(bytes, CAviHeaderImage::kMovieListSizeOffset);
  bytes.resize(idx1 + 8 + FileU32(bytes, idx1 + 4));
  PutFileU32(bytes, CAviHeaderImage::kRiffSizeOffset, static_cast<uint32_t>(bytes.size() - 8));
  return bytes;
}

std::string NeverClosedMovie(const CTempDir& folder) {
  const std::string path = folder.File("open.avi");
  if (WriteRealMovie(path, 2, 160, 120, false).empty()) return {};
  return ReadFileBytes(path);
}

std::string RepairedMovie(const CTempDir& folder, const std::string& damaged) {
  WriteFileBytes(folder.File("damaged.avi"), damaged);
  CAviInspector inspector;
  inspector.Inspect(folder.File("damaged.avi"));
  if (!inspector.RepairBegin(folder.File("repaired.avi")) || !inspector.RepairCopyChunks() ||
      !inspector.RepairWriteIndex() || !inspector.RepairFinish()) {
    return {};
  }
  return ReadFileBytes(folder.File("repaired.avi"));
}

std::string FfmpegSoundFirstMovie(const CTempDir& folder) {
  const std::string path = folder.File("ffmpeg.avi");
  const CommandResult run = RunCommand(
      "ffmpeg -nostdin -v error -f lavfi -i testsrc=size=160x120:rate=25 -f lavfi -i "
      "sine=frequency=440:sample_rate=48000 -t 0.4 -map 1:a -map 0:v -c:v mpeg4 -vtag XVID -g 5 -c:a ac3 -ac 2 "
      "-b:a 96k -fflags +bitexact -flags:v +bitexact -flags:a +bitexact " +
      ShellQuote(path));
  return run.exitCode == 0 ? ReadFileBytes(path) : std::string();
}

void ExpectMeant(const Seed& seed, const std::string& path, const CTempDir& folder) {
  CAviInspector inspector;
  switch (seed.meant) {
    case ESeed::kWholeReport:
      EXPECT_EQ(inspector.Inspect(path), 1);
      EXPECT_GT(inspector.GetVideoCount(), 0);
      EXPECT_GT(inspector.GetAudioCount(), 0);
      break;
    case ESeed::kDamagedReport:
      EXPECT_EQ(inspector.Inspect(path), -1);
      EXPECT_TRUE(inspector.IsDamaged());
      break;
    case ESeed::kOwnMovie: {
      ASSERT_TRUE(inspector.OpenOwnMovie(path));
      ASSERT_TRUE(inspector.BeginRead());
      int kind;
      while ((kind = inspector.ReadNextChunk()) != CAviInspector::kEndOfIndex) {
        EXPECT_NE(kind, CAviInspector::kChunkUnreadable);
      }
      EXPECT_GT(inspector.CountAudioBlocks(), 0);
      break;
    }
    case ESeed::kRepairable:
      inspector.Inspect(path);
      EXPECT_TRUE(inspector.RepairBegin(folder.File("check.avi")) && inspector.RepairCopyChunks() &&
                  inspector.RepairWriteIndex() && inspector.RepairFinish())
          << inspector.ErrorText();
      break;
  }
}

}  // namespace

TEST(AviFuzzSeeds, EachSeedIsReadAsItsTargetExpects) {
  CTempDir work;
  const std::string own = OwnMovie(work);
  ASSERT_FALSE(own.empty());
  const std::string cut = own.substr(0, CAviHeaderImage::kBytes - 4 +
                                            FileU32(own, CAviHeaderImage::kMovieListSizeOffset) - 100);
  const std::string neverClosed = NeverClosedMovie(work);
  const std::string repaired = RepairedMovie(work, cut);
  const std::string ffmpeg = FfmpegSoundFirstMovie(work);
  ASSERT_FALSE(neverClosed.empty());
  ASSERT_FALSE(repaired.empty());
  ASSERT_FALSE(ffmpeg.empty());

  using enum ESeed;
  const Seed seeds[] = {
      {"avi_examine_fuzz", "own-160x120.avi", own, kWholeReport},
      {"avi_examine_fuzz", "cut-in-last-chunk.avi", cut, kDamagedReport},
      {"avi_examine_fuzz", "never-closed.avi", neverClosed, kDamagedReport},
      {"avi_examine_fuzz", "ffmpeg-sound-first.avi", ffmpeg, kWholeReport},
      {"avi_own_movie_fuzz", "own-160x120.avi", own, kOwnMovie},
      {"avi_own_movie_fuzz", "repaired.avi", repaired, kOwnMovie},
      {"avi_repair_fuzz", "cut-in-last-chunk.avi", cut, kRepairable},
      {"avi_repair_fuzz", "never-closed.avi", neverClosed, kRepairable},
      {"avi_repair_fuzz", "ffmpeg-sound-first.avi", ffmpeg, kRepairable},
  };
  const char* corpus = std::getenv("ORVANTA_FUZZ_CORPUS");
  const std::string root = corpus != nullptr && *corpus != '\0' ? std::string(corpus) + "/" : work.File("corpus/");
  for (const Seed& seed : seeds) {
    SCOPED_TRACE(seed.target + "/" + seed.name);
    const std::string folder = root + seed.target;
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/" + seed.name;
    WriteFileBytes(path, seed.bytes);
    ExpectMeant(seed, path, work);
  }
}
