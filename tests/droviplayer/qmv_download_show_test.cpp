// Must show: a 640 × 480 web movie comes over a loopback server at twice its
// bit rate, the connection drops at a third, the download resumes, and the
// engine plays the movie to its end on SDL's disk audio driver. The last
// picture is kept as a PNG in the build folder.
#include <gtest/gtest.h>

#include <QImage>
#include <atomic>
#include <chrono>
#include <memory>

#include "droviplayer/qmv_download.h"
#include "droviplayer/qmv_player.h"
#include "droviplayer/qmv_sound_output.h"
#include "drovitong/export/qmv_converter.h"
#include "platform/clock.h"
#include "platform/sdl_audio_output.h"
#include "tests/media/avi_examiner_fixtures.h"
#include "tests/support/isolated_home.h"
#include "tests/support/local_http_server.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/scoped_env.h"
#include "tests/support/screenshot_run.h"
#include "tests/support/wait_for.h"

namespace {

using namespace std::chrono_literals;

// The movie's frame size: the last picture must hold kWidth × kHeight pixels at 3 bytes each, 640
// × 480 × 3 = 921600 bytes.
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kChunks = 16;  // 4 s of 250 ms chunks
// The movie's playing time, derived from the chunk count: 16 / 4.0 = 4.0 seconds, which sets the
// server's rate below.
constexpr double kSeconds = kChunks / 4.0;

TEST(QmvDownloadShowThreads, AMovieDroppedAtAThirdPlaysToItsEndFromTheResumedDownload) {
  CIsolatedHome home;
  CTempDir dir;
  const std::string avi = dir.File("source.avi");
  const std::string qmv = dir.File("movie.qmv");
  // The source AVI must exist before the conversion; an empty result stops the test here.
  ASSERT_FALSE(WriteRealMovie(avi, kChunks, kWidth, kHeight).empty());
  // Nothing ever sets this flag, so the conversion has to run through to kDone.
  std::atomic<bool> cancel{false};
  QmvConversionProgress conversion;
  ASSERT_EQ(ConvertToQmv(avi, qmv, cancel, conversion), EQmvConversion::kDone);
  // These bytes are what the server sends and what the cache file must equal at the end.
  const std::string movie = ReadFileBytes(qmv);

  CLocalHttpServer server;
  server.SetPage("/lecture.qmv", movie);
  CLocalHttpServer::Behaviour twiceTheBitRate;
  // Twice the bytes per second of playing: a 600000-byte movie gives 2 × 600000 / 4.0 = 300000
  // bytes per second, so the whole file arrives in about half the playing time.
  twiceTheBitRate.bytesPerSecond = static_cast<std::uint64_t>(2 * movie.size() / kSeconds);
  // The resume must ask for bytes from exactly this offset, as the Range check below requires.
  twiceTheBitRate.dropAt = movie.size() / 3;
  server.SetBehaviour("/lecture.qmv", twiceTheBitRate);

  CMessageBoxRecorder boxes;
  // SDL's disk driver writes the sound to a file in the temporary folder, so no sound card is
  // needed; both variables are set before the output opens.
  CScopedEnv driver("SDL_AUDIODRIVER", "disk");
  CScopedEnv speakers("SDL_DISKAUDIOFILE", dir.File("speakers.raw"));
  CSdlAudioOutput sdl;
  ASSERT_TRUE(sdl.Open(48000, 2)) << sdl.LastError();
  CSdlQmvSoundOutput output(sdl);
  // The player's callbacks set these flags and WaitFor reads them, so both are atomic.
  std::atomic<bool> firstPicture{false};
  std::atomic<bool> ended{false};
  QmvPlayerParts parts;
  parts.decoders = InstalledAviVideoDecoder();
  parts.output = &output;
  parts.clock = &SteadyClock();
  parts.events.firstPicture = [&] { firstPicture = true; };
  parts.events.ended = [&] { ended = true; };
  CQmvPlayer player(std::move(parts));

  QmvDownloadTiming timing;
  // A short pause before the resume keeps the run well inside its time limits.
  timing.resumePause = 100ms;
  CQmvDownload download(server.Url("/lecture.qmv"), timing);
  // Prepare makes the cache file that StartWeb follows, and the reader is started before Start so
  // it follows the file from its first byte.
  ASSERT_TRUE(download.Prepare());
  ASSERT_TRUE(player.StartWeb(download.CachePath(), download.Progress()));
  download.Start();
  // Play is called only once a first picture exists.
  ASSERT_TRUE(WaitFor([&] { return firstPicture.load(); }, 30s, "the first picture"));
  player.Play();
  ASSERT_TRUE(WaitFor([&] { return ended.load(); }, 60s, "the movie's end"));

  EXPECT_EQ(download.Progress().CurrentState(), CDownloadProgress::State::kComplete);
  EXPECT_EQ(ReadFileBytes(download.CachePath()), movie);
  // Exactly one resume was sent, and it starts at the third where the connection dropped.
  EXPECT_EQ(server.RangeHeaders(), std::vector<std::string>{"Range: bytes=" + std::to_string(movie.size() / 3) + "-"});
  // One sound chunk goes out for each 250 ms chunk, so 16 in all.
  EXPECT_EQ(player.SoundSent(), static_cast<std::uint32_t>(kChunks));
  EXPECT_TRUE(boxes.Boxes().empty());

  const std::vector<std::uint8_t> picture = player.Picture();
  ASSERT_EQ(picture.size(), static_cast<std::size_t>(kWidth * kHeight * 3));
  // The 640 × 3 = 1920-byte stride has no padding; the rows run bottom to top, so the image is
  // mirrored before it is saved.
  QImage shot(picture.data(), kWidth, kHeight, kWidth * 3, QImage::Format_BGR888);
  EXPECT_TRUE(shot.mirrored().save(QString::fromStdString(ScreenshotPath("qmv_download_played.png"))));
  // The player is closed before the SDL output it writes into.
  player.Close();
  sdl.Close();
}

}  // namespace
