// The player with the real parts: a web movie of the suite's own writer,
// the installed XviD and AC-3 decoders, the steady clock and SDL's disk
// audio driver, whose file holds what the speakers would have played.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>

#include "droviplayer/qmv_player.h"
#include "droviplayer/qmv_sound_output.h"
#include "platform/clock.h"
#include "platform/sdl_audio_output.h"
#include "tests/droviplayer/qmv_real_movie.h"
#include "tests/support/process.h"
#include "tests/support/scoped_env.h"
#include "tests/support/test_pictures.h"
#include "tests/support/tone_analysis.h"
#include "tests/support/wait_for.h"

namespace {
using namespace std::chrono_literals;

constexpr std::size_t kBytesPerSecond = 192000;
constexpr std::size_t kSdlBufferBytes = 1024 * 4;  // CSdlAudioOutput's 1024 frames
// The disk driver writes through stdio, so its file lags by up to a buffer.
constexpr std::size_t kFileLagBytes = BUFSIZ;

std::size_t FileSize(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return error ? 0 : static_cast<std::size_t>(size);
}

std::vector<std::int16_t> Samples(const std::string& bytes, std::size_t from, std::size_t to) {
  to = std::min(to, bytes.size()) & ~std::size_t{3};
  from = std::min(from, to) & ~std::size_t{3};
  std::vector<std::int16_t> samples((to - from) / 2);
  std::memcpy(samples.data(), bytes.data() + from, to - from);
  return samples;
}

class QmvPlayerRealThreads : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_dir = new CTempDir;
    s_movie = new QmvRealMovie(MakeQmvRealMovie(*s_dir));
  }
  static void TearDownTestSuite() {
    delete s_movie;
    delete s_dir;
  }

  void SetUp() override {
    ASSERT_FALSE(s_movie->qmv.empty()) << "the web movie could not be made";
    ASSERT_EQ(s_movie->ffmpegFrames.size(), 250u);
    ASSERT_TRUE(m_sdl.Open(48000, 2)) << m_sdl.LastError();
    QmvPlayerParts parts;
    parts.decoders = InstalledAviVideoDecoder();
    parts.output = &m_output;
    parts.clock = &SteadyClock();
    parts.events.newPicture = [this] { OnNewPicture(); };
    m_player = std::make_unique<CQmvPlayer>(std::move(parts));
    ASSERT_TRUE(m_player->StartLocal(s_movie->qmv));
    ASSERT_TRUE(WaitFor([&] { return m_player->IndexDone(); }, 30s, "the index"));
    ASSERT_EQ(m_player->SoundIndexed(), 40u);
    ASSERT_EQ(m_player->VideoIndexed(), 250u);
  }
  void TearDown() override {
    if (m_player) m_player->Close();
    m_player.reset();
    m_sdl.Close();
  }

  // Frames the clock showed since Play (every picture is read at once, so
  // every frame is told), and copies of the pictures after the frames a
  // test asked for.
  virtual void OnNewPicture() {
    std::vector<std::uint8_t> shown = m_player->Picture();
    std::lock_guard lock(m_mutex);
    ++m_shown;
    for (auto& [frame, picture] : m_wanted)
      if (frame == m_shown) picture = shown;
  }

  double PsnrAgainstFfmpeg(const std::vector<std::uint8_t>& picture, std::uint32_t frame) const {
    return PictureSnr(s_movie->ffmpegFrames.at(frame - 1), picture);
  }

  static CTempDir* s_dir;
  static QmvRealMovie* s_movie;
  CTempDir m_dir;
  std::string m_speakers = m_dir.File("speakers.raw");
  CScopedEnv m_driver{"SDL_AUDIODRIVER", "disk"};
  CScopedEnv m_file{"SDL_DISKAUDIOFILE", m_speakers};
  CSdlAudioOutput m_sdl;
  CSdlQmvSoundOutput m_output{m_sdl};
  std::unique_ptr<CQmvPlayer> m_player;
  std::mutex m_mutex;
  std::uint32_t m_shown = 0;
  std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> m_wanted;
};

CTempDir* QmvPlayerRealThreads::s_dir = nullptr;
QmvRealMovie* QmvPlayerRealThreads::s_movie = nullptr;

TEST_F(QmvPlayerRealThreads, ToneIsHeardPauseSilencesItAndShowsFfmpegsFrame) {
  const std::size_t playedFrom = FileSize(m_speakers);
  m_player->Play();
  ASSERT_TRUE(WaitFor([&] { return m_player->SoundSent() >= 20; }, 30s, "chunk 20 sent"));
  m_player->Pause();
  const std::size_t pausedAt = FileSize(m_speakers);
  ASSERT_TRUE(WaitFor([&] { return FileSize(m_speakers) > pausedAt + kBytesPerSecond / 2; }, 10s,
                      "half a second after the pause"));
  const std::string sound = ReadFileBytes(m_speakers);

  // A second of the playing: the left channel holds 440 Hz, the right 660.
  const std::vector<std::int16_t> playing = Samples(sound, playedFrom + kBytesPerSecond, playedFrom + 2 * kBytesPerSecond);
  EXPECT_GT(ToneAmplitude(playing, 0, 440, 0, 24000), 4000);
  EXPECT_GT(ToneAmplitude(playing, 1, 660, 0, 24000), 4000);
  EXPECT_LT(ToneAmplitude(playing, 0, 660, 0, 24000), 400);

  // After the pause only what was already in the device's buffer plays.
  const std::size_t quietFrom = pausedAt + kSdlBufferBytes + kFileLagBytes;
  const std::vector<std::int16_t> after = Samples(sound, quietFrom, sound.size());
  ASSERT_FALSE(after.empty());
  const auto loudest = std::max_element(after.begin(), after.end(), [](std::int16_t a, std::int16_t b) {
    return std::abs(a) < std::abs(b);
  });
  EXPECT_EQ(*loudest, 0) << "sound " << (loudest - after.begin()) * 2 / 192 << " ms after the pause's slack";

  // The paused picture is the frame before the one playing resumes at,
  // decoded as ffmpeg decodes it.
  const std::uint32_t v = m_player->VideoCursor();
  ASSERT_GT(v, 1u);
  EXPECT_EQ(v, QmvFrameForChunk(40000, m_player->SoundCursor()));
  EXPECT_GE(PsnrAgainstFfmpeg(m_player->Picture(), v - 1), 40.0) << "frame " << v - 1;
}

// Plays the whole movie into the disk driver's file, then writes that sound
// as a WAV and the pictures at 2, 5 and 8 s as PNGs beside the test.
TEST_F(QmvPlayerRealThreads, PlaysTheWholeMovieIntoAWavAndPngs) {
  const std::uint32_t frames[] = {51, 126, 201};  // shown at 2, 5 and 8 s
  {
    std::lock_guard lock(m_mutex);
    for (const std::uint32_t frame : frames) m_wanted.push_back({frame, {}});
  }
  const std::size_t playedFrom = FileSize(m_speakers);
  m_player->Play();
  ASSERT_TRUE(WaitFor([&] { return m_player->Ended(); }, 40s, "the movie's end"));
  ASSERT_TRUE(WaitFor([&] { return m_sdl.QueuedBytes() == 0; }, 10s, "the sound played out"));
  const std::size_t playedTo = FileSize(m_speakers) + kFileLagBytes;
  m_player->Close();
  m_sdl.Close();

  const std::string sound = ReadFileBytes(m_speakers);
  const std::string pcm = m_dir.File("played.pcm");
  WriteFileBytes(pcm, sound.substr(playedFrom, std::min(playedTo, sound.size()) - playedFrom));
  const std::string wav = std::filesystem::current_path().string() + "/qmv_player_played.wav";
  ASSERT_EQ(RunCommand("ffmpeg -nostdin -v error -y -f s16le -ar 48000 -ac 2 -i " + ShellQuote(pcm) + " " +
                       ShellQuote(wav))
                .exitCode,
            0);
  const CommandResult probe = RunCommand(
      "ffprobe -v error -show_entries stream=sample_rate,channels:format=duration -of default=nw=1 " + ShellQuote(wav));
  EXPECT_NE(probe.output.find("sample_rate=48000"), std::string::npos) << probe.output;
  EXPECT_NE(probe.output.find("channels=2"), std::string::npos) << probe.output;
  const std::size_t at = probe.output.find("duration=");
  ASSERT_NE(at, std::string::npos) << probe.output;
  EXPECT_NEAR(std::stod(probe.output.substr(at + 9)), 10.0, 0.25);

  std::lock_guard lock(m_mutex);
  for (const auto& [frame, picture] : m_wanted) {
    ASSERT_EQ(picture.size(), s_movie->ffmpegFrames.at(frame - 1).size()) << "frame " << frame << " was not shown";
    const QImage bottomUp(picture.data(), QmvRealMovie::kWidth, QmvRealMovie::kHeight, QmvRealMovie::kWidth * 3,
                          QImage::Format_BGR888);
    const std::string png =
        std::filesystem::current_path().string() + "/qmv_player_" + std::to_string((frame - 1) / 25) + "s.png";
    ASSERT_TRUE(bottomUp.mirrored().save(QString::fromStdString(png)));
    // Read back from the PNG, as a viewer sees it.
    const QImage saved = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_BGR888).mirrored();
    std::vector<std::uint8_t> back(picture.size());
    for (int y = 0; y < QmvRealMovie::kHeight; ++y)
      std::copy_n(saved.constScanLine(y), QmvRealMovie::kWidth * 3, back.begin() + y * QmvRealMovie::kWidth * 3);
    EXPECT_GE(PsnrAgainstFfmpeg(back, frame), 40.0) << png;
  }
}

}  // namespace
