// Movies of every writer read by ffmpeg's AVI demuxer: the header walks
// cleanly through the INFO list into the movie list, so the demuxer finds
// idx1 and seeks by it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "media/tong_avi_writer.h"
#include "tests/media/avi_examiner_fixtures.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr int kFrames = 25;

// One sound block and six or seven frames at a time, as the engines write.
void WriteMovie(CAviWriter& writer) {
  const std::vector<uint8_t> pcm = SamplesToBytes(MakeStereoTone(12000, 440, 660, 8000));
  for (int frame = 0; frame < kFrames; ++frame) {
    if (frame % 7 == 0) writer.WriteAudioBlock(pcm.data(), 48000);
    const std::vector<uint8_t> picture = MovingTestPicture(kWidth, kHeight, frame);
    writer.WriteVideoFrame(picture.data(), static_cast<uint32_t>(picture.size()));
  }
}

struct Case {
  const char* name;
  std::function<bool(const std::string&)> write;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"recording writer, period and rate",
       [](const std::string& path) { return !WriteRealMovie(path, 4, kWidth, kHeight).empty(); }},
      {"movie-list writer, rate code 0",
       [](const std::string& path) {
         CAviWriter writer(Rgb24Format(kWidth, kHeight), nullptr, 0);
         if (!writer.OpenFile(path)) return false;
         WriteMovie(writer);
         return writer.WriteIndex() && writer.Close();
       }},
      {"DroviTong export writer",
       [](const std::string& path) {
         CTongAviWriter writer(kWidth, kHeight, 40000, 25000);
         if (!writer.OpenFile(path)) return false;
         WriteMovie(writer);
         return writer.WriteIndex() && writer.Close();
       }},
  };
  return cases;
}

}  // namespace

TEST(AviWriterFfprobe, HeaderParsesWithoutWarnings) {
  CTempDir folder;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.File("movie.avi");
    ASSERT_TRUE(c.write(path));
    const CommandResult probe = RunCommand(
        "ffprobe -v warning -show_entries format_tags=software -of default=noprint_wrappers=1 " + ShellQuote(path),
        true);
    EXPECT_EQ(probe.exitCode, 0);
    // Nothing but the stamp, which ffmpeg reads from the ISFT chunk.
    EXPECT_EQ(probe.output, "TAG:software=Orvanta 1.0 Video Maker Movie File (AVI)\n");
  }
}

TEST(AviWriterFfprobe, SeekingUsesTheIndex) {
  CTempDir folder;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.File("movie.avi");
    ASSERT_TRUE(c.write(path));
    // With idx1 found, a seek to 0.6 s lands on the key frame before it;
    // a demuxer that lost the index starts again from the first frame.
    const std::string first = RunCommand("ffprobe -v error -read_intervals 0.6%+0.1 -select_streams v "
                                         "-show_entries packet=pts_time,flags -of csv=p=0 " +
                                         ShellQuote(path))
                                  .output;
    ASSERT_FALSE(first.empty());
    EXPECT_GT(std::stod(first), 0.0) << first;
    EXPECT_LE(std::stod(first), 0.6) << first;
    EXPECT_NE(first.find(",K"), std::string::npos) << first;
  }
}
