// The lecture engine with the real parts: the whiteboard's frame producer
// showing a movie frame, the microphone through SDL's disk driver at its real
// pace, music from an MP3 through the playback graph, XviD and AC-3, the
// steady clock and a file on disk. The movie is read back by ffprobe, ffmpeg
// and the own-movie check.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "drovi/recording/board_lecture_frame_source.h"
#include "drovi/recording/lecture_block_quota.h"
#include "drovi/recording/lecture_frame_pacer.h"
#include "drovi/recording/lecture_recorder.h"
#include "drovi/whiteboard/board_frame_producer.h"
#include "drovi/whiteboard/board_model.h"
#include "media/avi_examiner.h"
#include "media/mic_capture.h"
#include "media/pcm_block.h"
#include "tests/support/avi_chunk_list.h"
#include "tests/support/disk_audio_input.h"
#include "tests/support/lecture_recorder_fakes.h"
#include "tests/support/media_fixture_test.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/process.h"
#include "tests/support/scoped_env.h"
#include "tests/support/test_pictures.h"
#include "tests/support/wait_for.h"

namespace {

using namespace std::chrono_literals;

constexpr int kBlocks = 16;  // 4 s of lecture

std::string ProbeValue(const std::string& path, const std::string& stream, const std::string& entry) {
  const CommandResult result = RunCommand("ffprobe -v error -count_packets -select_streams " + stream +
                                          " -show_entries stream=" + entry + " -of csv=p=0 " + ShellQuote(path) +
                                          " 2>/dev/null");
  std::string value = result.output;
  while (!value.empty() && (value.back() == '\n' || value.back() == ',')) value.pop_back();
  return value;
}

class LectureRecorderRealParts : public CMediaFixtureTest {
 protected:
  CMessageBoxRecorder m_boxes;
  // The music plays into a file of this test.
  CScopedEnv m_speakerFile{"SDL_DISKAUDIOFILE", m_dir.File("speakers.raw")};
};

}  // namespace

TEST_F(LectureRecorderRealParts, BoardMicrophoneAndMusicMakeAMovieThatPlays) {
  CTestWatchdog watchdog("a four-second lecture with the real parts", 180s);
  MediaFixtureOptions musicOptions = Seconds(8.0);
  musicOptions.sineHz = 660;
  const std::string musicPath = Make(MediaFixture::Mp3, musicOptions);
  const std::string output = m_dir.File("lecture.avi");

  // The disk "microphone" at about its real pace: 2048 frames a read.
  CDiskAudioInput microphone(PcmTestPattern(kPcmBlockBytes * 40));
  CScopedEnv pace("SDL_DISKAUDIODELAY", "42");
  CMicCapture mic;
  ASSERT_TRUE(mic.Open()) << mic.LastError();

  // The board: a white page with a movie frame in its top-left corner.
  CBoardModel board;
  const std::vector<std::uint8_t> movieFrame = MovingTestPicture(320, 240, 7);
  ASSERT_TRUE(board.SetMovieFrame(320, 240, movieFrame.data(), movieFrame.size()));
  CBoardFrameProducer producer(board, nullptr);
  CBoardLectureFrameSource source(producer);

  auto engine = std::make_unique<CLectureRecorder>();
  engine->SetDropStep(CLectureFramePacer::kProgramDropStep);
  engine->SetFrameRateMode(0);
  engine->SetFrameSource(&source);
  engine->SetFileName(output);
  engine->SetFrameSize(kLectureFrameWidth, kLectureFrameHeight);
  ASSERT_TRUE(engine->OpenOutput()) << engine->ErrorText();
  engine->SetMicCapture(&mic);
  ASSERT_TRUE(engine->SetMusicFile(musicPath));
  producer.StartRecording();
  ASSERT_TRUE(engine->Start());

  WaitFor([&] { return engine->Counters().micBlocks >= kBlocks; }, 60s, "the microphone's blocks");
  engine->Stop();
  mic.Close();
  const LectureRecorderCounters counters = engine->Counters();
  engine.reset();

  EXPECT_EQ(counters.micBlocks, kBlocks) << "the microphone did not deliver in time";
  EXPECT_GT(counters.musicBlocks, 8);
  EXPECT_EQ(counters.wrongSizeFrames, 0);  // the board gives pictures of the recording's size
  ASSERT_EQ(m_boxes.Boxes().size(), 1u);
  EXPECT_EQ(m_boxes.Boxes()[0].text, "녹화 종료 되었습니다. Error=0");

  // Every block was written, each with its quota of video slots, less the
  // last blocks' share of the frames still to come at the stop (the first
  // tick records nothing, and a slow last pass is cut short).
  const AviChunkList file = ReadAviChunkList(ReadFileBytes(output));
  EXPECT_TRUE(file.complete);
  EXPECT_EQ(file.microSecPerFrame, 40000u);
  EXPECT_EQ(file.videoRate, 25000u);
  const std::vector<int> perBlock = file.FramesPerBlock();
  ASSERT_EQ(static_cast<int>(perBlock.size()), counters.micBlocks);
  CLectureBlockQuota quota(0);
  int quotaSum = 0;
  int videoChunks = 0;
  for (size_t block = 0; block < perBlock.size(); ++block, quota.Advance()) {
    quotaSum += quota.Current();
    videoChunks += perBlock[block];
    if (block + 4 < perBlock.size()) {
      EXPECT_EQ(perBlock[block], quota.Current()) << "block " << block;
    }
  }
  EXPECT_LE(videoChunks, quotaSum);
  EXPECT_GE(videoChunks, quotaSum - 25);
  EXPECT_EQ(videoChunks, counters.videoChunks);

  // ffprobe and ffmpeg: both streams, the expected packets and lengths.
  EXPECT_EQ(ProbeValue(output, "v", "codec_name"), "mpeg4");
  EXPECT_EQ(ProbeValue(output, "v", "width,height"), "640,480");
  EXPECT_EQ(ProbeValue(output, "v", "r_frame_rate"), "25000/1001");
  EXPECT_EQ(ProbeValue(output, "v", "nb_read_packets"), std::to_string(videoChunks));
  EXPECT_EQ(ProbeValue(output, "a", "codec_name,sample_rate,channels"), "ac3,48000,2");
  EXPECT_EQ(ProbeValue(output, "a", "nb_frames"), std::to_string(kBlocks));  // the header's chunk count
  const CommandResult sound = RunCommand("ffmpeg -v error -i " + ShellQuote(output) +
                                         " -map 0:a -f s16le -ac 2 -ar 48000 - 2>/dev/null | wc -c");
  const double soundSeconds = std::atof(sound.output.c_str()) / 192000.0;
  EXPECT_NEAR(soundSeconds, kBlocks * 0.25, 0.05);
  EXPECT_NEAR(videoChunks * 1.001 / 25, soundSeconds, 0.5);

  // The picture is the board: white page, the movie frame's red marker at its top left.
  const CommandResult picture = RunCommand("ffmpeg -v error -i " + ShellQuote(output) +
                                           " -map 0:v -vf vflip -frames:v 1 -f rawvideo -pix_fmt bgr24 " +
                                           ShellQuote(m_dir.File("first.raw")));
  ASSERT_EQ(picture.exitCode, 0) << picture.output;
  std::string first = ReadFileBytes(m_dir.File("first.raw"));
  ASSERT_EQ(first.size(), kLectureFrameBytes);
  const std::vector<std::uint8_t> decoded(first.begin(), first.end());
  const AverageColour page = AverageOfRegion(decoded, 640, 480, 500, 380, 64);
  EXPECT_GT(page.blue, 235);
  EXPECT_GT(page.green, 235);
  EXPECT_GT(page.red, 235);
  const AverageColour marker = AverageOfRegion(decoded, 640, 480, 16, 16, 32);
  EXPECT_GT(marker.red, 180);
  EXPECT_LT(marker.green, 80);

  // The suite knows it as its own movie.
  CAviInspector inspector;
  EXPECT_TRUE(inspector.OpenOwnMovie(output));
}
