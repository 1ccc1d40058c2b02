// The recording engine with the real parts: a movie made by ffmpeg played by
// CMoviePlayer through its sinks, music from an MP3 through
// CAudioPlaybackGraph, the microphone through SDL's disk driver, XviD and
// AC-3 through the installed codecs. The written movies are read back by
// ffprobe and ffmpeg, and their content checked: the tones of the movie, the
// music and the microphone in the decoded sound at their mixed levels, the
// caption's colour in the decoded pictures while it is shown.
#include "drovi/recording/movie_composer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <numbers>
#include <string>
#include <thread>

#include "media/avi_examiner.h"
#include "media/mic_capture.h"
#include "tests/drovi/movie_composer_player_rig.h"
#include "tests/support/audio_signal.h"
#include "tests/support/caption_band.h"
#include "tests/support/disk_audio_input.h"
#include "tests/support/media_fixture_test.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/scoped_env.h"
#include "tests/support/test_pictures.h"
#include "tests/support/tone_analysis.h"

namespace {

using namespace std::chrono_literals;

// The lavfi sine's peak (an eighth of full scale) in each channel of the
// fixtures' stereo, which spreads the mono tone 3 dB down.
constexpr double kLavfiToneAmplitude = 32767.0 / 8.0 / std::numbers::sqrt2;
// 100 ms of 48000 Hz frames: every tone below sits on a bin (10 Hz apart).
constexpr std::size_t kWindow = 4800;

// The tone's amplitude in the middle 100 ms of a 250 ms block.
double ToneInBlock(const std::vector<std::int16_t>& sound, int block, double hz) {
  return ToneAmplitude(sound, 0, hz, static_cast<std::size_t>(block) * 12000 + 3600, kWindow);
}

class MovieComposerEndToEnd : public CMediaFixtureTest {
 protected:
  CMessageBoxRecorder m_boxes;
  // The music graph and the speakers play into a file of this test.
  CScopedEnv m_speakerFile{"SDL_DISKAUDIOFILE", m_dir.File("speakers.raw")};
};

TEST_F(MovieComposerEndToEnd, AMovieWithMusicAndCaptionsHoldsAllThreeWhereTheyBelong) {
  CWatchdog watchdog(120s);
  constexpr int kWidth = 320;
  constexpr int kHeight = 240;
  constexpr int kMovieHz = 1000;
  constexpr int kMusicHz = 400;
  MediaFixtureOptions movieOptions;
  movieOptions.seconds = 5.0;
  movieOptions.width = kWidth;
  movieOptions.height = kHeight;
  movieOptions.sineHz = kMovieHz;
  movieOptions.videoSource = "color=c=0x303030";  // a plain picture: the caption is the only colour
  const std::string moviePath = Make(MediaFixture::AviXvidAc3, movieOptions);
  MediaFixtureOptions musicOptions = Seconds(2.0);  // ends before the movie
  musicOptions.sineHz = kMusicHz;
  const std::string musicPath = Make(MediaFixture::Mp3, musicOptions);
  // A green caption from 1 s to 3 s.
  WriteFileBytes(m_dir.File("movie.smi"),
                 "<SAMI><BODY><SYNC Start=1000><P Class=KRCC><font color=\"#00FF00\">가나다라마바사 아자차카타파하</font>"
                 "<SYNC Start=3000><P Class=KRCC>&nbsp;</BODY></SAMI>");
  const std::string output = m_dir.File("recorded.avi");

  CPlayerRecording recording;
  ASSERT_TRUE(recording.Open(moviePath, output));
  CMovieComposer& composer = *recording.composer;
  composer.LoadMarkPicture();
  ASSERT_TRUE(composer.LoadSubtitles(m_dir.File("movie.smi")));
  ASSERT_TRUE(recording.OpenMusic(musicPath));
  composer.SetMusicLevel(14);  // halves the music
  ASSERT_TRUE(recording.Start());
  ASSERT_TRUE(recording.WaitForWriter(30s));
  recording.Finish();
  EXPECT_FALSE(composer.HasError()) << composer.ErrorText();
  EXPECT_EQ(recording.events.writerFinished, 1);
  EXPECT_EQ(recording.events.musicFinished, 1);
  // The whole movie: 5000 ms in 20 blocks; at 25 frames a second 6, 6, 6, 7 frames a block.
  EXPECT_EQ(composer.BlocksWritten(), 20);
  EXPECT_EQ(composer.FramesWritten(), 5 * 25);
  EXPECT_TRUE(m_boxes.Boxes().empty());

  const AviChunkList file = ReadAviChunkList(ReadFileBytes(output));
  EXPECT_TRUE(file.complete);
  EXPECT_EQ(file.FramesPerBlock().size(), 20u);
  EXPECT_EQ(file.microSecPerFrame, 40000u);
  const StreamCounts counts = ReadWithFfmpeg(output);
  CAviInspector inspector;
  EXPECT_TRUE(inspector.OpenOwnMovie(output));
  EXPECT_EQ(inspector.CountAudioBlocks(), 19);  // the "01wb" entries less one
  EXPECT_EQ(counts.video, "mpeg4");
  EXPECT_EQ(counts.audio, "ac3");
  EXPECT_EQ(counts.videoPackets, 125);
  EXPECT_EQ(counts.decodedVideoFrames, 125);
  // Sound and pictures both last the movie's 5 s within one block.
  EXPECT_NEAR(counts.decodedAudioSeconds, 5.0, 0.25);
  EXPECT_NEAR(counts.decodedVideoFrames / 25.0, counts.decodedAudioSeconds, 0.25);

  // The sound: both tones at half while the music plays (it lags three
  // blocks, and the music itself at level 14 is halved first); the movie's
  // tone whole once the music has ended, and the music's gone.
  const std::vector<std::int16_t> sound = DecodeSoundWithFfmpeg(output);
  ASSERT_GE(sound.size(), static_cast<std::size_t>(20 * 12000 * 2));
  // Each level within a tenth (MP3 and the 44100 Hz stretch take a little).
  for (int block = 4; block <= 9; ++block) {
    SCOPED_TRACE(block);
    EXPECT_NEAR(ToneInBlock(sound, block, kMovieHz), kLavfiToneAmplitude / 2, kLavfiToneAmplitude / 2 * 0.1);
    EXPECT_NEAR(ToneInBlock(sound, block, kMusicHz), kLavfiToneAmplitude / 4, kLavfiToneAmplitude / 4 * 0.1);
  }
  for (int block = 13; block <= 15; ++block) {
    SCOPED_TRACE(block);
    EXPECT_NEAR(ToneInBlock(sound, block, kMovieHz), kLavfiToneAmplitude, kLavfiToneAmplitude * 0.1);
    EXPECT_LT(ToneInBlock(sound, block, kMusicHz), kLavfiToneAmplitude * 0.02);
  }

  // The pictures: the caption's green in the bottom 50 rows from 1 s to 3 s
  // (frames 25 to 74), nowhere else and never above them.
  const std::vector<std::vector<std::uint8_t>> pictures = DecodePicturesWithFfmpeg(output, "rgb24", kWidth, kHeight);
  ASSERT_EQ(pictures.size(), 125u);
  const SRgbColour green{0, 255, 0};
  constexpr int kTolerance = 80;
  constexpr int kBandTop = kHeight - CMovieComposerCompositor::kBandRows;
  for (int frame = 0; frame < 125; frame += 4) {
    SCOPED_TRACE(frame);
    const std::vector<std::uint8_t>& picture = pictures[static_cast<std::size_t>(frame)];
    const int inBand = CountPixelsOfColour(picture, kWidth, kHeight, kBandTop, CMovieComposerCompositor::kBandRows,
                                           green, kTolerance);
    EXPECT_EQ(CountPixelsOfColour(picture, kWidth, kHeight, 0, kBandTop, green, kTolerance), 0);
    // A frame beside a change may show either caption.
    if (frame >= 27 && frame <= 72) {
      EXPECT_GE(inBand, 1000);  // of the band's 16000
    } else if (frame <= 23 || frame >= 77) {
      EXPECT_EQ(inBand, 0);
    }
  }
}

TEST_F(MovieComposerEndToEnd, ACameraRecordingHoldsTheMicrophoneAndIsRetimedToItsFrames) {
  CWatchdog watchdog(120s);
  constexpr double kMicHz = 1500.0;
  constexpr double kMicAmplitude = 8000.0;
  const std::string output = m_dir.File("camera.avi");
  // The disk "microphone" plays a tone at about its real pace: 2048 frames a read.
  CDiskAudioInput microphone(
      [&] {
        const std::vector<std::uint8_t> bytes = SamplesToBytes(MakeStereoTone(40 * 12000, kMicHz, kMicHz, kMicAmplitude));
        return std::string(bytes.begin(), bytes.end());
      }());
  CScopedEnv pace("SDL_DISKAUDIODELAY", "42");

  CComposerEventLog events;
  auto composer = std::make_unique<CMovieComposer>(CMovieComposer::EMode::kCamera);
  composer->SetOwner(&events);
  composer->SetDisplay(&events);
  composer->SetSourceSize(320, 240);
  composer->SetFrameSize(320, 240, true);
  composer->LoadMarkPicture();
  composer->SetFrameRate(50000);
  composer->SetDuration(8 * 250);  // 8 blocks: 2 s
  composer->SetOutputPath(output);
  CMicCapture mic;
  ASSERT_TRUE(mic.Open()) << mic.LastError();
  mic.SetComposer(composer.get());
  mic.SetComposerRouting(true);
  ASSERT_TRUE(composer->Start()) << composer->ErrorText();

  // A camera at 12.5 frames a second, paced on the steady clock.
  std::jthread camera([&](std::stop_token stop) {
    auto next = std::chrono::steady_clock::now();
    for (int frame = 0; !stop.stop_requested(); ++frame) {
      const std::vector<std::uint8_t> picture = MovingTestPicture(320, 240, frame);
      composer->OnCamFrame(static_cast<std::uint32_t>(frame * 80), picture.data(),
                           static_cast<std::uint32_t>(picture.size()));
      next += 80ms;
      std::this_thread::sleep_until(next);
    }
  });
  ASSERT_TRUE(WaitFor([&] { return events.writerFinished > 0; }, 30s, "the writer to close the movie"));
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
  // About 25 frames in the 2 s of sound; the file is retimed to share those
  // 2 s among them: 80000 µs each at exactly 25.
  ASSERT_GT(frames, 0);
  EXPECT_NEAR(static_cast<double>(frames), 25.0, 4.0);
  EXPECT_EQ(file.microSecPerFrame, 2000000u / static_cast<std::uint32_t>(frames));
  EXPECT_EQ(file.videoRate, static_cast<std::uint32_t>(frames) * 500u);
  const StreamCounts counts = ReadWithFfmpeg(output);
  EXPECT_EQ(counts.video, "mpeg4");
  EXPECT_EQ(counts.audio, "ac3");
  EXPECT_EQ(counts.videoPackets, frames);
  EXPECT_NEAR(counts.decodedAudioSeconds, 2.0, 0.25);
  // The microphone's tone, whole (level 16, no echo), in every block after
  // the first (which may begin before the tone reached the capture).
  const std::vector<std::int16_t> sound = DecodeSoundWithFfmpeg(output);
  for (int block = 1; block < 8; ++block) {
    SCOPED_TRACE(block);
    EXPECT_NEAR(ToneInBlock(sound, block, kMicHz), kMicAmplitude, kMicAmplitude * 0.06);
  }
  // The microphone was heard on the speakers (the disk driver's output file).
  EXPECT_GE(ReadFileBytes(m_dir.File("speakers.raw")).size(), static_cast<std::size_t>(kPcmBlockBytes));
}

}  // namespace
