// Movies written through the installed XviD and AC-3 encoders, read back by
// ffprobe and decoded by ffmpeg.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "media/avi_writer.h"
#include "media/tong_avi_writer.h"
#include "tests/support/audio_signal.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_pictures.h"

namespace {

// Frame size of the test pictures; decoded frames are compared against them at 320 x 240 x 3 bytes
// each.
constexpr int kWidth = 320;
constexpr int kHeight = 240;
// Sixty frames over ten sound blocks gives six frames after each block, which the loop computes as
// (block + 1) * kFrames / kBlocks.
constexpr int kFrames = 60;
// Each block is 48000 bytes of 16-bit stereo PCM: 12000 sample frames, or 0.25 s at 48 kHz. Ten
// blocks make the 2.5 s that the sound checks expect.
constexpr int kBlocks = 10;

// Runs ffprobe on one stream ("v" or "a") and returns its key=value lines without section
// wrappers. -count_packets lets nb_read_packets be asked for, and stderr is dropped so the output
// holds only the values.
std::string Probe(const std::string& path, const std::string& stream, const std::string& entries) {
  return RunCommand("ffprobe -v error -count_packets -select_streams " + stream + " -show_entries stream=" + entries +
                    " -of default=noprint_wrappers=1 " + ShellQuote(path) + " 2>/dev/null")
      .output;
}

// Returns the value after "key=" on the first line that starts with it, or an empty string when no
// line does. rfind from position 0 is a prefix test, so "width" does not match a line such as
// "coded_width=".
std::string Field(const std::string& probe, const std::string& key) {
  std::istringstream lines(probe);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  }
  return "";
}

// ffmpeg's complaints while decoding: none, not even about the last AC-3
// frame, which the writer ends whole.
std::vector<std::string> UnexpectedComplaints(const std::string& log) {
  // Keeps every non-empty line. The decode runs with -v error, so any line at all is an error and
  // fails the test.
  std::vector<std::string> left;
  std::istringstream lines(log);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty()) left.push_back(line);
  }
  return left;
}

}  // namespace

TEST(AviWriterCodecs, XvidAndAc3MovieDecodesEverywhere) {
  CTempDir folder;
  const std::string path = folder.File("movie.avi");
  // 120000 stereo sample frames, or 240000 int16 values. As bytes that is exactly ten 48000-byte
  // blocks, which the loop reads at block * 48000.
  const std::vector<int16_t> tone = MakeStereoTone(static_cast<size_t>(kBlocks) * 12000, 440, 660, 8000);
  const std::vector<uint8_t> pcm = SamplesToBytes(tone);
  std::vector<std::vector<uint8_t>> pictures;
  {
    CAviWriter writer(Rgb24Format(kWidth, kHeight), 40000, 25000);
    // Encoders, OpenFile and each write are asserted because every later check needs the real XviD
    // and AC-3 encoders to have written the movie.
    ASSERT_TRUE(writer.HasVideoCompressor());
    ASSERT_TRUE(writer.HasAudioEncoder());
    ASSERT_TRUE(writer.OpenFile(path));
    // One sound block and the frame rate's share of frames, as the engines write.
    for (int block = 0, frame = 0; block < kBlocks; ++block) {
      ASSERT_TRUE(writer.WriteAudioBlock(pcm.data() + block * 48000, 48000));
      // For block 0 this writes frames 0 to 5, and for block 9 frames 54 to 59. Each picture is
      // kept in pictures to compare with its decoded frame.
      for (; frame < (block + 1) * kFrames / kBlocks; ++frame) {
        pictures.push_back(MovingTestPicture(kWidth, kHeight, frame));
        ASSERT_TRUE(writer.WriteVideoFrame(pictures.back().data(), static_cast<uint32_t>(pictures.back().size())));
      }
    }
    // The explicit WriteIndex comes before Close, and HasError must still be false after both.
    ASSERT_TRUE(writer.WriteIndex());
    ASSERT_TRUE(writer.Close());
    EXPECT_FALSE(writer.HasError());
  }

  const std::string video = Probe(path, "v", "codec_name,codec_tag_string,width,height,nb_read_packets,r_frame_rate,duration");
  EXPECT_EQ(Field(video, "codec_name"), "mpeg4") << video;
  EXPECT_EQ(Field(video, "codec_tag_string"), "XVID");
  EXPECT_EQ(Field(video, "width"), std::to_string(kWidth));
  EXPECT_EQ(Field(video, "height"), std::to_string(kHeight));
  EXPECT_EQ(Field(video, "nb_read_packets"), std::to_string(kFrames));
  // At 25000/1001 fps, 60 frames last 60 x 1.001 / 25 = 2.4024 s, which is checked to within 0.01
  // s.
  EXPECT_EQ(Field(video, "r_frame_rate"), "25000/1001");
  EXPECT_NEAR(std::stod(Field(video, "duration")), kFrames * 1.001 / 25, 0.01);

  // ffmpeg gives the sound no duration of its own: the stream header's chunk
  // count and the decoded length below stand for it.
  const std::string audio = Probe(path, "a", "codec_name,sample_rate,channels,nb_frames");
  EXPECT_EQ(Field(audio, "codec_name"), "ac3") << audio;
  EXPECT_EQ(Field(audio, "sample_rate"), "48000");
  EXPECT_EQ(Field(audio, "channels"), "2");
  // There is one chunk per WriteAudioBlock call, so nb_frames equals kBlocks (10) rather than a
  // count of 1536-sample AC-3 frames.
  EXPECT_EQ(Field(audio, "nb_frames"), std::to_string(kBlocks));

  // Every packet decodes; the pictures and the sound come back close to what went in.
  const CommandResult pictureRun = RunCommand(
      "ffmpeg -v error -i " + ShellQuote(path) + " -map 0:v -vf vflip -f rawvideo -pix_fmt bgr24 " +
          ShellQuote(folder.File("video.raw")) + " -map 0:a -f s16le -ac 2 -ar 48000 " +
          ShellQuote(folder.File("audio.raw")),
      true);
  // vflip and bgr24 bring the decoded frames back to the row and byte order of the pictures passed
  // in. Video and sound go to two raw files in one ffmpeg run.
  EXPECT_EQ(pictureRun.exitCode, 0) << pictureRun.output;
  EXPECT_TRUE(UnexpectedComplaints(pictureRun.output).empty()) << pictureRun.output;

  const std::string decodedVideo = ReadFileBytes(folder.File("video.raw"));
  const size_t frameBytes = static_cast<size_t>(kWidth) * kHeight * 3;
  // 230400 bytes a frame makes 13824000 for all 60. A lost or extra frame fails here, before the
  // per-frame comparison.
  ASSERT_EQ(decodedVideo.size(), frameBytes * kFrames);
  for (int frame = 0; frame < kFrames; ++frame) {
    const std::vector<uint8_t> decoded(decodedVideo.begin() + frame * frameBytes,
                                       decodedVideo.begin() + (frame + 1) * frameBytes);
    // Each lossy XviD frame must stay above 28 dB against the picture that went in.
    EXPECT_GT(PictureSnr(pictures[frame], decoded), 28.0) << "frame " << frame;
  }

  const std::string decodedAudio = ReadFileBytes(folder.File("audio.raw"));
  const std::vector<int16_t> sound =
      BytesToSamples(std::span(reinterpret_cast<const uint8_t*>(decodedAudio.data()), decodedAudio.size()));
  // 2.5 s of sound, and at most the rest of the last AC-3 frame.
  EXPECT_GE(sound.size(), tone.size());
  // The length in seconds is int16 values / 2 channels / 48000. It may exceed 2.5 s by at most one
  // AC-3 frame, 1536 / 48000 = 0.032 s.
  EXPECT_NEAR(static_cast<double>(sound.size()) / 2 / 48000, kBlocks * 0.25, 1536.0 / 48000);
  // Stops the test before the delay search and SNR when the decoded sound is more than two stereo
  // AC-3 frames (2 x 1536 x 2 = 6144 int16 values) short of the input.
  ASSERT_GE(sound.size(), tone.size() - 2 * 1536 * 2);
  // The offset FindDelayFrames finds between input and decoded sound is handed to SnrDb, so the 30
  // dB check compares the two lined up. The delay is printed on failure.
  const int delay = FindDelayFrames(tone, sound, 4000, 12000, 4800);
  EXPECT_GT(SnrDb(tone, sound, delay, 12000, 60000), 30.0) << "delay " << delay;
}

// DroviTong's writer takes frames of tightly packed rows. A width of 202 makes any confusion with
// padded DIB rows show up in the decoded pictures.
TEST(AviWriterCodecs, DroviTongWriterTakesUnpaddedRows) {
  // 202 x 3 = 606 bytes a row: DIB rows would be padded to 608.
  constexpr int kTongWidth = 202, kTongHeight = 120, kTongFrames = 12;
  CTempDir folder;
  const std::string path = folder.File("export.avi");
  std::vector<std::vector<uint8_t>> frames;
  {
    CTongAviWriter writer(kTongWidth, kTongHeight, 40000, 25000);
    ASSERT_TRUE(writer.OpenFile(path));
    // One silent 48000-byte sound block goes in before the frames.
    const std::vector<uint8_t> block(48000, 0);
    ASSERT_TRUE(writer.WriteAudioBlock(block.data(), 48000));
    const uint32_t stride = DibStride(kTongWidth, 24);
    for (int n = 0; n < kTongFrames; ++n) {
      const std::vector<uint8_t> dib = MovingTestPicture(kTongWidth, kTongHeight, n);
      std::vector<uint8_t> frame;
      for (int row = 0; row < kTongHeight; ++row) {
        // Copies the first 606 bytes of each 608-byte DIB row, dropping the two pad bytes, so each
        // frame handed to the writer is 606 x 120 = 72720 bytes.
        frame.insert(frame.end(), dib.begin() + row * stride, dib.begin() + row * stride + kTongWidth * 3);
      }
      ASSERT_TRUE(writer.WriteVideoFrame(frame.data(), static_cast<uint32_t>(frame.size())));
      frames.push_back(std::move(frame));
    }
    // Closed without a WriteIndex call of its own.
    ASSERT_TRUE(writer.Close());
  }
  const std::string video = Probe(path, "v", "width,height,nb_read_packets");
  EXPECT_EQ(Field(video, "width"), std::to_string(kTongWidth)) << video;
  EXPECT_EQ(Field(video, "nb_read_packets"), std::to_string(kTongFrames));
  const CommandResult run = RunCommand("ffmpeg -v error -i " + ShellQuote(path) +
                                           " -map 0:v -vf vflip -f rawvideo -pix_fmt bgr24 " +
                                           ShellQuote(folder.File("video.raw")),
                                       true);
  EXPECT_TRUE(UnexpectedComplaints(run.output).empty()) << run.output;
  const std::string decoded = ReadFileBytes(folder.File("video.raw"));
  // Decoded frames are packed as well, 72720 bytes each, so they line up with the frames written
  // without any stride handling.
  const size_t frameBytes = static_cast<size_t>(kTongWidth) * kTongHeight * 3;
  ASSERT_EQ(decoded.size(), frameBytes * kTongFrames);
  for (int n = 0; n < kTongFrames; ++n) {
    const std::vector<uint8_t> picture(decoded.begin() + n * frameBytes, decoded.begin() + (n + 1) * frameBytes);
    EXPECT_GT(PictureSnr(frames[n], picture), 28.0) << "frame " << n;
  }
}
