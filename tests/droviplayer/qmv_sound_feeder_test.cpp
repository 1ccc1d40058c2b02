#include "droviplayer/qmv_sound_feeder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "droviplayer/qmv_sound_output.h"
#include "media/acm_audio_codec.h"
#include "media/qmv_stream_file.h"
#include "media/qmv_stream_index_growth.h"
#include "media/qmv_stream_nodes.h"
#include "tests/droviplayer/drained_sound_output.h"
#include "tests/droviplayer/qmv_test_bytes.h"
#include "tests/support/audio_signal.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_clock.h"
#include "tests/support/wait_for.h"

namespace {

// The sound records of a movie laid out by CQmvTestBytes from its header on.
void IndexSoundRecords(const std::vector<std::uint32_t>& sizes, CQmvNodeList& sound) {
  std::uint64_t at = kQmvHeaderBytes;
  for (const std::uint32_t size : sizes) {
    sound.Append(0, size, at + 8);
    at += 8 + size;
  }
}

// Feeds every indexed chunk of the file through a fresh decoder into a
// drained output on a virtual clock; the blocks it queued.
std::vector<CDrainedOutput::Block> FeedAll(const CQmvStreamFile& file, CQmvNodeList& sound) {
  CAcmAudioCodec decoder;
  EXPECT_TRUE(decoder.OpenDecoder());
  CVirtualClock clock;
  CDrainedOutput output(clock);
  // The index is whole: a chunk past it never comes, and the feeder ends.
  CQmvSoundFeeder feeder(file, sound, decoder, output, clock,
                         [&](std::uint32_t number, std::stop_token) { return sound.Count() >= number; });
  feeder.Start(1);
  EXPECT_TRUE(WaitFor([&] { return feeder.NextChunk() > sound.Count(); }, std::chrono::seconds(20), "all chunks fed"));
  feeder.Stop();
  return output.Blocks();
}

}  // namespace

TEST(QmvSoundFeederThreads, KeepsFourChunksQueuedAndPlaysABadChunkAsSilence) {
  // Twelve real AC-3 chunks of a 440 Hz tone; chunk 6 is damage the codec refuses.
  CAcmAudioCodec encoder;
  ASSERT_TRUE(encoder.OpenEncoder());
  const std::vector<std::uint8_t> pcm = SamplesToBytes(MakeStereoTone(12 * 12000, 440, 440, 8000));
  CQmvTestBytes movie(40000, 64, 48, 0, 12);
  std::vector<std::uint8_t> ac3(CAcmAudioCodec::kDestinationBytes);
  std::vector<std::uint32_t> sizes;
  for (int i = 0; i < 12; ++i) {
    std::uint32_t made = 0;
    ASSERT_TRUE(encoder.Convert(pcm.data() + i * 48000, ac3.data(), 48000, made));
    if (i == 5) {
      movie.Sound(kQmvMaxSoundBytes, 0x5A);
      sizes.push_back(kQmvMaxSoundBytes);
      continue;
    }
    sizes.push_back(made);
    movie.Word(kQmvSoundRecord).Word(made);
    movie.bytes.insert(movie.bytes.end(), ac3.begin(), ac3.begin() + made);
  }
  CTempDir dir;
  movie.SetLength().Save(dir.File("tone.qmv"));
  CQmvStreamFile file;
  ASSERT_TRUE(file.Open(dir.File("tone.qmv")));

  CQmvNodeList sound;
  IndexSoundRecords(sizes, sound);
  const auto blocks = FeedAll(file, sound);
  ASSERT_EQ(blocks.size(), 12u);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    SCOPED_TRACE(i + 1);
    const std::int64_t due = i < 4 ? 0 : static_cast<std::int64_t>(i - 3) * 250;
    EXPECT_EQ(blocks[i].atMs, due);
    EXPECT_EQ(blocks[i].pcm.size(), 48000u);
    const bool silent = std::all_of(blocks[i].pcm.begin(), blocks[i].pcm.end(), [](std::uint8_t b) { return b == 0; });
    EXPECT_EQ(silent, i == 5);
    EXPECT_TRUE(sound.IsSent(static_cast<std::uint32_t>(i + 1)));
  }
}

TEST(QmvSoundFeederThreads, WaitsForTheIndexWithoutTimeAndStopEndsTheWait) {
  CTempDir dir;
  CQmvTestBytes().SetLength().Save(dir.File("empty.qmv"));
  CQmvStreamFile file;
  ASSERT_TRUE(file.Open(dir.File("empty.qmv")));
  CQmvNodeList sound;
  CAcmAudioCodec decoder;
  ASSERT_TRUE(decoder.OpenDecoder());
  CVirtualClock clock;
  CDrainedOutput output(clock);
  CQmvIndexGrowth growth;
  std::atomic<int> waits{0};
  CQmvSoundFeeder feeder(file, sound, decoder, output, clock, [&](std::uint32_t number, std::stop_token stop) {
    ++waits;
    growth.WaitUntil([&] { return sound.Count() >= number; }, stop);
    return sound.Count() >= number;
  });
  feeder.Start(1);
  ASSERT_TRUE(WaitFor([&] { return waits.load() == 1; }, std::chrono::seconds(20), "the feeder waits"));
  // Waiting for the index is no sleep on the clock and no polling.
  EXPECT_EQ(clock.NowMs(), 0);
  EXPECT_EQ(waits.load(), 1);
  feeder.Stop();
  EXPECT_TRUE(output.Blocks().empty());
  EXPECT_EQ(feeder.NextChunk(), 1u);
}

TEST(QmvSoundFeederThreads, AMoviesLastChunkPlaysWithTheRestOfItsFinalFrame) {
  // Three blocks of tone as the movie writers encode them: 12000-byte chunks,
  // the last one 864 bytes longer to end on a whole AC-3 frame.
  CAcmAudioCodec encoder;
  ASSERT_TRUE(encoder.OpenAlignedEncoder());
  const std::vector<std::uint8_t> pcm = SamplesToBytes(MakeStereoTone(3 * 12000, 440, 440, 8000));
  std::vector<std::uint8_t> ac3;
  ASSERT_TRUE(encoder.Feed(pcm.data(), static_cast<std::uint32_t>(pcm.size()), ac3));
  ASSERT_TRUE(encoder.FinishStream(ac3));
  ASSERT_EQ(ac3.size(), 24u * 1536);
  const std::uint32_t sizes[] = {12000, 12000, 12864};
  CQmvTestBytes movie(40000, 64, 48, 0, 3);
  std::size_t taken = 0;
  for (const std::uint32_t size : sizes) {
    movie.Word(kQmvSoundRecord).Word(size);
    movie.bytes.insert(movie.bytes.end(), ac3.begin() + static_cast<std::ptrdiff_t>(taken),
                       ac3.begin() + static_cast<std::ptrdiff_t>(taken + size));
    taken += size;
  }
  CTempDir dir;
  movie.SetLength().Save(dir.File("tone.qmv"));
  CQmvStreamFile file;
  ASSERT_TRUE(file.Open(dir.File("tone.qmv")));
  CQmvNodeList sound;
  IndexSoundRecords({std::begin(sizes), std::end(sizes)}, sound);
  const auto blocks = FeedAll(file, sound);
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(blocks[2].pcm.size(), 12864u * 4);
  // The tone plays to the end: the last chunk is not taken for damage.
  const std::vector<std::int16_t> last = BytesToSamples(blocks[2].pcm);
  const auto loudest = std::max_element(last.begin(), last.end());
  EXPECT_GT(*loudest, 6000);
}
