/*
 * Runs CAudioPlaybackGraph on generated fixture files, where Open returns 1 or 0, a file's length
 * fixes its block count, and decoded PCM reaches whichever composer or lecture engine was attached
 * before Run. WaitForEnd pumps events until the graph reports end of stream. The cases cover
 * unconverted 48 kHz stereo data, a missing sound output, unplayable input and destroying a graph
 * that is still playing.
 */
#include "media/audio_playback_graph.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "media/pcm_block.h"
#include "tests/support/event_loop.h"
#include "tests/support/media_fixture_test.h"
#include "tests/support/process.h"
#include "tests/support/recording_consumers.h"
#include "tests/support/scoped_env.h"
#include "tests/support/wait_for.h"

namespace {

using namespace std::chrono_literals;

// Returns false when end of stream is not seen within the 15000 limit passed to
// ProcessEventsUntil, so a stalled graph fails the test instead of hanging it.
bool WaitForEnd(const CAudioPlaybackGraph& graph) {
  return ProcessEventsUntil([&] { return graph.IsEndOfStream(); }, 15000);
}

using AudioPlaybackGraphTest = CMediaFixtureTest;

TEST_F(AudioPlaybackGraphTest, AThreeMinuteMp3Has720Blocks) {
  CAudioPlaybackGraph graph;
  ASSERT_EQ(graph.Open(Make(MediaFixture::Mp3, Seconds(180.0))), 1);
  // One second gives four blocks (as the one-second tests below show), so 180 s × 4 = 720.
  EXPECT_EQ(graph.GetBlockCount(), 720);
  EXPECT_EQ(graph.Callback().BlockCount(), 720);
}

TEST_F(AudioPlaybackGraphTest, A48kStereoFileReachesTheComposerUnconverted) {
  const std::string path = Make(MediaFixture::WavStereo48k, Seconds(1.0));
  // ffmpeg's raw s16le decode of the same file is the reference: equal bytes show the blocks reach
  // the composer unconverted, and that volume level 20 leaves the grabbed data as it was.
  const CommandResult raw = RunCommand("ffmpeg -nostdin -loglevel error -i " + ShellQuote(path) + " -f s16le -");
  ASSERT_EQ(raw.exitCode, 0);
  CAudioPlaybackGraph graph;
  CRecordingComposer composer(true);
  ASSERT_EQ(graph.Open(path), 1);
  graph.AttachComposer(&composer);
  graph.SetVolumeLevel(20);
  graph.Run();
  ASSERT_TRUE(WaitForEnd(graph));
  const auto blocks = composer.music.Units();
  ASSERT_EQ(blocks.size(), 4u);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    ASSERT_EQ(blocks[i].size, static_cast<std::uint32_t>(kPcmBlockBytes));
    EXPECT_EQ(0, std::memcmp(blocks[i].bytes.data(), raw.output.data() + i * kPcmBlockBytes, kPcmBlockBytes)) << i;
    if (i > 0) {
      EXPECT_GT(blocks[i].timeMs, blocks[i - 1].timeMs);
    }
  }
}

TEST_F(AudioPlaybackGraphTest, LectureMusicGoesToTheEngineSetBeforeOpen) {
  const std::string path = Make(MediaFixture::WavMono44k, Seconds(1.0));
  // A 44.1 kHz mono second still arrives as four blocks; without SetLectureEngine before Open,
  // lecture music goes nowhere.
  for (bool withEngine : {true, false}) {
    CAudioPlaybackGraph graph;
    CRecordingLectureEngine engine;
    graph.SetGrabberMode(CAudioGrabberCallback::kLectureMusic);
    if (withEngine) graph.SetLectureEngine(&engine);
    ASSERT_EQ(graph.Open(path), 1);
    graph.SetVolumeLevel(0);
    graph.Run();
    ASSERT_TRUE(WaitForEnd(graph));
    EXPECT_EQ(engine.music.Count(), withEngine ? 4u : 0u);
    EXPECT_EQ(engine.movieSound.Count(), 0u);
  }
}

// Composer music is only mixed into the recording: where no sound output can
// be opened it still opens and reaches the composer at its pace; lecture
// music, which is heard, needs the output.
TEST_F(AudioPlaybackGraphTest, ComposerMusicOpensNoSoundOutput) {
  const std::string path = Make(MediaFixture::WavStereo48k, Seconds(1.0));
  CScopedEnv noOutput("SDL_AUDIODRIVER", "no-such-driver");
  CAudioPlaybackGraph lecture;
  lecture.SetGrabberMode(CAudioGrabberCallback::kLectureMusic);
  EXPECT_EQ(lecture.Open(path), 0) << "the check that no output can be opened";

  CAudioPlaybackGraph graph;
  CRecordingComposer composer(true);
  ASSERT_EQ(graph.Open(path), 1);
  graph.AttachComposer(&composer);
  graph.Run();
  ASSERT_TRUE(WaitForEnd(graph));
  EXPECT_EQ(composer.music.Units().size(), 4u);
}

// Random bytes, a missing file and a movie with only video each fail Open; Run and Pause are still
// called afterwards and must return without crashing.
TEST_F(AudioPlaybackGraphTest, MusicThatCannotBePlayedFailsToOpen) {
  WriteFileBytes(m_dir.File("noise.mp3"), std::string(2048, '\x11'));
  const std::string cases[] = {m_dir.File("noise.mp3"), m_dir.File("missing.mp3"),
                               Make(MediaFixture::AviXvidOnly, Seconds(0.5))};
  for (const std::string& path : cases) {
    CAudioPlaybackGraph graph;
    EXPECT_EQ(graph.Open(path), 0) << path;
    graph.Run();
    graph.Pause();
  }
}

TEST_F(AudioPlaybackGraphTest, DestroyingPlayingMusicEndsItsDelivery) {
  CRecordingComposer composer;
  {
    CAudioPlaybackGraph graph;
    ASSERT_EQ(graph.Open(Make(MediaFixture::Mp3)), 1);
    graph.AttachComposer(&composer);
    graph.Run();
    ASSERT_TRUE(WaitFor([&] { return composer.music.Count() > 0; }, 10s, "the first music block"));
  }
  // Any delivery after this point counts as late; the 100 ms sleep gives a leftover delivery time
  // to show up.
  composer.Close();
  // Music has been delivered; a short look afterwards shows that none comes
  // once the graph has gone.
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(composer.music.LateDeliveries(), 0);
}

}  // namespace
