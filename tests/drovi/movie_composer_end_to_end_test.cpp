// The recording engine with the real parts: a movie made by ffmpeg played by
// CMoviePlayer through its sinks, music from an MP3 through
// CAudioPlaybackGraph, the microphone through SDL's disk driver, XviD and
// AC-3 through the installed codecs. The written movies are read back by
// ffprobe and ffmpeg.
#include "drovi/recording/movie_composer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "media/audio_playback_graph.h"
#include "media/avi_examiner.h"
#include "media/mic_capture.h"
#include "media/movie_player.h"
#include "tests/drovi/movie_composer_test_rig.h"
#include "tests/support/disk_audio_input.h"
#include "tests/support/media_fixture_test.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/process.h"
#include "tests/support/scoped_env.h"
#include "tests/support/test_pictures.h"

namespace {

using namespace std::chrono_literals;

struct StreamCounts {
  std::string video;
  std::string audio;
  int videoPackets = 0;
  double decodedAudioSeconds = 0.0;
  int decodedVideoFrames = 0;
};

// What ffprobe and ffmpeg make of a movie: codecs, video packets, decoded
// sound length and decoded picture count.
StreamCounts ReadWithFfmpeg(const std::string& path) {
  StreamCounts counts;
  const CommandResult streams = RunCommand("ffprobe -v error -count_packets -show_entries "
                                           "stream=codec_type,codec_name,nb_read_packets -of csv=p=0 2>/dev/null " +
                                           ShellQuote(path));
  std::size_t at = 0;
  while (at < streams.output.size()) {
    const std::size_t end = streams.output.find('\n', at);
    const std::string line = streams.output.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? streams.output.size() : end + 1;
    const std::size_t first = line.find(',');
    const std::size_t second = line.find(',', first + 1);
    if (first == std::string::npos || second == std::string::npos) continue;
    const std::string name = line.substr(0, first);
    const std::string type = line.substr(first + 1, second - first - 1);
    if (type == "video") {
      counts.video = name;
      counts.videoPackets = std::atoi(line.c_str() + second + 1);
    } else if (type == "audio") {
      counts.audio = name;
    }
  }
  const CommandResult sound = RunCommand("ffmpeg -v error -i " + ShellQuote(path) +
                                         " -map 0:a -f s16le -ac 2 -ar 48000 - 2>/dev/null | wc -c");
  counts.decodedAudioSeconds = std::atof(sound.output.c_str()) / 192000.0;
  const CommandResult frames = RunCommand("ffmpeg -v error -i " + ShellQuote(path) +
                                          " -map 0:v -f framemd5 - 2>/dev/null | grep -c '^0,'");
  counts.decodedVideoFrames = std::atoi(frames.output.c_str());
  return counts;
}

class MovieComposerEndToEnd : public CMediaFixtureTest {
 protected:
  CMessageBoxRecorder m_boxes;
  // The music graph and the speakers play into a file of this test.
  CScopedEnv m_speakerFile{"SDL_DISKAUDIOFILE", m_dir.File("speakers.raw")};
};

TEST_F(MovieComposerEndToEnd, APlayingMovieWithMusicBecomesAMovieFfmpegReads) {
  CWatchdog watchdog(120s);
  MediaFixtureOptions movieOptions;
  movieOptions.seconds = 5.0;
  movieOptions.width = 320;
  movieOptions.height = 240;
  const std::string moviePath = Make(MediaFixture::AviXvidAc3, movieOptions);
  const std::string musicPath = Make(MediaFixture::Mp3, Seconds(2.0));  // ends before the movie
  WriteFileBytes(m_dir.File("movie.smi"),
                 "<SAMI><BODY><SYNC Start=0><P Class=KRCC>caption one<SYNC Start=2000><P Class=KRCC>two"
                 "</BODY></SAMI>");
  const std::string output = m_dir.File("recorded.avi");

  CComposerEventLog events;
  // SDL's test drivers open one playback device at a time: the music has it here.
  auto composer = std::make_unique<CMovieComposer>(CMovieComposer::EMode::kMovie, InstalledAviCodecs(),
                                                   std::make_unique<CSilentSpeaker>());
  composer->SetOwner(&events);
  composer->SetDisplay(&events);
  auto player = std::make_unique<CMoviePlayer>();
  ASSERT_EQ(player->Open(moviePath), 1);
  player->AttachComposer(composer.get());
  ASSERT_EQ(player->ReplaceAudioRenderer(), 1);
  int width = 0, height = 0;
  player->GetVideoSize(width, height);
  composer->SetSourceSize(width, height);
  composer->SetFrameSize(width, height, true);
  composer->LoadMarkPicture();
  EXPECT_TRUE(composer->LoadSubtitles(m_dir.File("movie.smi")));
  composer->SetFrameRate(static_cast<std::uint32_t>(player->GetFramePeriod()));
  composer->SetDuration(player->GetDurationMs());
  auto music = std::make_unique<CAudioPlaybackGraph>();
  ASSERT_EQ(music->Open(musicPath), 1);
  music->AttachComposer(composer.get());
  composer->SetMusicBlockTotal(music->GetBlockCount());
  composer->SetMusicOn(true);
  composer->SetOutputPath(output);

  ASSERT_TRUE(composer->Start()) << composer->ErrorText();
  player->Run();
  music->Run();
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!events.writerDone.WaitFor(20ms) && std::chrono::steady_clock::now() < deadline) {
    if (music->IsEndOfStream()) composer->EndMusic();
  }
  ASSERT_TRUE(composer->IsWriterDone());
  // The page's order: stop the composer, detach and stop the producers, free.
  composer->Stop();
  player->AttachComposer(nullptr);
  music->AttachComposer(nullptr);
  player->Pause();
  music->Pause();
  music.reset();
  player.reset();
  composer->ReleaseBuffers();
  EXPECT_FALSE(composer->HasError()) << composer->ErrorText();
  EXPECT_EQ(events.writerFinished, 1);
  EXPECT_EQ(events.musicFinished, 1);
  // The limit: 5000 ms / 250 - 3 blocks; at 25 frames a second 6, 6, 6, 7 frames a block.
  EXPECT_EQ(composer->BlocksWritten(), 17);
  EXPECT_EQ(composer->FramesWritten(), 4 * 25 + 6);
  composer.reset();
  EXPECT_TRUE(m_boxes.Boxes().empty());

  const AviChunkList file = ReadAviChunkList(ReadFileBytes(output));
  EXPECT_TRUE(file.complete);
  EXPECT_EQ(file.FramesPerBlock().size(), 17u);
  EXPECT_EQ(file.microSecPerFrame, 40000u);
  const StreamCounts counts = ReadWithFfmpeg(output);
  CAviInspector inspector;
  EXPECT_TRUE(inspector.OpenOwnMovie(output));
  EXPECT_EQ(inspector.CountAudioBlocks(), 16);  // the "01wb" entries less one
  EXPECT_EQ(counts.video, "mpeg4");
  EXPECT_EQ(counts.audio, "ac3");
  EXPECT_EQ(counts.videoPackets, 106);
  EXPECT_EQ(counts.decodedVideoFrames, 106);
  // Sound and pictures both last 17 blocks (4.25 s) within one block.
  EXPECT_NEAR(counts.decodedAudioSeconds, 4.25, 0.25);
  EXPECT_NEAR(counts.decodedVideoFrames / 25.0, counts.decodedAudioSeconds, 0.25);
}

TEST_F(MovieComposerEndToEnd, ACameraRecordingWithTheMicrophoneIsRetimedToItsFrames) {
  CWatchdog watchdog(120s);
  const std::string output = m_dir.File("camera.avi");
  // The disk "microphone" at about its real pace: 2048 frames a read.
  CDiskAudioInput microphone(PcmTestPattern(kPcmBlockBytes * 40));
  CScopedEnv pace("SDL_DISKAUDIODELAY", "42");

  CComposerEventLog events;
  auto composer = std::make_unique<CMovieComposer>(CMovieComposer::EMode::kCamera);
  composer->SetOwner(&events);
  composer->SetDisplay(&events);
  composer->SetSourceSize(320, 240);
  composer->SetFrameSize(320, 240, true);
  composer->LoadMarkPicture();
  composer->SetFrameRate(50000);
  composer->SetDuration(11 * 250);  // 8 blocks
  composer->SetOutputPath(output);
  CMicCapture mic;
  ASSERT_TRUE(mic.Open()) << mic.LastError();
  mic.SetComposer(composer.get());
  mic.SetComposerRouting(true);
  ASSERT_TRUE(composer->Start()) << composer->ErrorText();

  // A camera at 10 frames a second.
  std::jthread camera([&](std::stop_token stop) {
    for (int frame = 0; !stop.stop_requested(); ++frame) {
      const std::vector<std::uint8_t> picture = MovingTestPicture(320, 240, frame);
      composer->OnCamFrame(static_cast<std::uint32_t>(frame * 100), picture.data(),
                           static_cast<std::uint32_t>(picture.size()));
      std::this_thread::sleep_for(100ms);
    }
  });
  ASSERT_TRUE(events.writerDone.WaitFor(30s));
  composer->Stop();
  mic.SetComposerRouting(false);
  camera.request_stop();
  camera.join();
  mic.Close();
  EXPECT_FALSE(composer->HasError()) << composer->ErrorText();
  EXPECT_EQ(composer->BlocksWritten(), 8);
  const std::int64_t frames = composer->FramesWritten();
  composer.reset();

  const AviChunkList file = ReadAviChunkList(ReadFileBytes(output));
  EXPECT_TRUE(file.complete);
  ASSERT_GT(frames, 0);
  const AviFrameRate expected = CameraRecordingFrameRate(static_cast<std::uint64_t>(frames), 8);
  EXPECT_EQ(file.microSecPerFrame, expected.microSecPerFrame);
  const StreamCounts counts = ReadWithFfmpeg(output);
  EXPECT_EQ(counts.video, "mpeg4");
  EXPECT_EQ(counts.audio, "ac3");
  EXPECT_EQ(counts.videoPackets, frames);
  EXPECT_NEAR(counts.decodedAudioSeconds, 2.0, 0.25);
  // The microphone was heard on the speakers (the disk driver's output file).
  EXPECT_GE(ReadFileBytes(m_dir.File("speakers.raw")).size(), static_cast<std::size_t>(kPcmBlockBytes));
}

}  // namespace
