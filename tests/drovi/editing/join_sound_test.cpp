// The sound of a join and of a cut, as ffmpeg decodes it: one clean AC-3
// stream ending with the picture, each clip's tone where the clip lies and no
// gap at a seam; and a clip that loses its file's end while the join reads
// it fails the join and leaves no output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "drovi/editing/clip_read_failure.h"
#include "drovi/editing/convert_job.h"
#include "drovi/editing/join_job.h"
#include "drovi/editing/transition_schedule.h"
#include "platform/ac3_format.h"
#include "tests/drovi/editing/gated_compressor.h"
#include "tests/drovi/editing/join_test_movies.h"
#include "tests/support/avi_chunk_list.h"
#include "tests/support/decoded_sound.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tone_analysis.h"

namespace {

constexpr double kRate = 48000.0;
constexpr size_t kWindow = 2400;  // 50 ms: tones at multiples of 20 Hz sit on a bin
constexpr double kToneLevel = 8000.0;
constexpr int kQuiet = 300;  // a sample this small counts as silence

// The level of the tone over the 50 ms from second at on.
double ToneAt(const std::vector<int16_t>& sound, double hz, double at) {
  return ToneAmplitude(sound, 0, hz, static_cast<size_t>(at * kRate), kWindow);
}

// The clip's tone fills [from, to) s of the sound, the other tones are absent.
void ExpectTone(const std::vector<int16_t>& sound, int hz, const std::vector<int>& others, double from, double to) {
  for (double at = from; at + 0.05 <= to; at += 0.05) {
    EXPECT_GT(ToneAt(sound, hz, at), 0.7 * kToneLevel) << hz << " Hz at " << at << " s";
    for (const int other : others) EXPECT_LT(ToneAt(sound, other, at), 0.1 * kToneLevel) << other << " Hz at " << at << " s";
  }
}

// ffmpeg decodes the whole movie without a word, and its sound ends within
// a frame period of its picture.
void ExpectWholeAndInStep(const std::string& path, double framePeriod) {
  for (const std::string& line : FfmpegDecodeComplaints(path)) ADD_FAILURE() << "ffmpeg: " << line;
  const double video = ProbedStreamEnd(path, "v");
  const double sound = ProbedStreamEnd(path, "a");
  EXPECT_GT(video, 0);
  EXPECT_NEAR(sound, video, framePeriod) << "picture " << video << " s, sound " << sound << " s";
}

class JoinSoundThreads : public ::testing::Test {
 protected:
  CSourceClip* Clip(const OwnMovie& movie) {
    const std::string path = m_dir.File("clip" + std::to_string(m_clips.size()) + ".avi");
    EXPECT_TRUE(WriteOwnMovie(path, movie)) << path;
    m_clips.push_back(OpenClip(path));
    return m_clips.back().get();
  }
  std::string Output() const { return m_dir.File("out.avi"); }

  CTempDir m_dir;
  std::vector<std::unique_ptr<CSourceClip>> m_clips;
};

struct JoinCase {
  const char* name;
  uint32_t firstTransition;  // 0: none
  uint32_t secondTransition;
};

class JoinSoundCaseThreads : public JoinSoundThreads, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(JoinSoundCaseThreads, OneCleanStreamWithEachToneInItsPlace) {
  const JoinCase& c = GetParam();
  const std::vector<int> tones = {500, 1000, 1500};
  std::vector<CSourceClip*> clips;
  for (size_t i = 0; i < tones.size(); ++i) {
    OwnMovie movie;
    movie.soundChunks = 9;
    movie.toneHz = tones[i];
    movie.firstPicture = static_cast<int>(i) * 100;
    clips.push_back(Clip(movie));
  }
  clips[0]->SetTransitionId(c.firstTransition);
  clips[1]->SetTransitionId(c.secondTransition);
  CJoinJob job(clips, Output());
  ASSERT_TRUE(job.Prepare()) << job.ErrorText();
  std::string error;
  ASSERT_EQ(RunJob(job, &error), EJobState::kDone) << error;

  ExpectWholeAndInStep(Output(), 1001.0 / 25000.0);

  // Every block of every clip is there, the last one too.
  const AviChunkList joined = ReadAviChunkList(ReadFileBytes(Output()));
  int soundChunks = 0;
  for (const AviMovieChunk& chunk : joined.chunks) soundChunks += chunk.id == "01wb";
  const int transitionBlocks = CountTransition(c.firstTransition, 160, 120, 40000, 1).silentBlocks +
                               CountTransition(c.secondTransition, 160, 120, 40000, 1).silentBlocks;
  EXPECT_EQ(soundChunks, 3 * 9 + transitionBlocks);

  // Each tone where its clip lies, the others not.
  const std::vector<int16_t> sound = DecodeSoundWithFfmpeg(Output());
  const uint32_t transitions[] = {c.firstTransition, c.secondTransition};
  double start = 0;
  std::vector<double> seams;
  for (size_t i = 0; i < tones.size(); ++i) {
    std::vector<int> others;
    for (const int tone : tones)
      if (tone != tones[i]) others.push_back(tone);
    ExpectTone(sound, tones[i], others, start + 0.1, start + 9 * 0.25 - 0.1);
    start += 9 * 0.25;
    if (i + 1 == tones.size()) break;
    const int silent = CountTransition(transitions[i], 160, 120, 40000, 1).silentBlocks;
    if (silent == 0) seams.push_back(start);
    // A transition is silent in its middle.
    if (silent > 1) {
      const size_t middle = static_cast<size_t>((start + silent * 0.125) * kRate);
      EXPECT_GE(LongestQuietRun(sound, middle - 1000, middle + 1000, kQuiet), 2000u) << "transition " << i;
    }
    start += silent * 0.25;
  }

  // Where one clip meets the next the sound never falls silent for longer
  // than the codec's transform overlap: each clip keeps its last sample.
  for (size_t i = 0; i < seams.size(); ++i) {
    const size_t at = static_cast<size_t>(seams[i] * kRate);
    EXPECT_LE(LongestQuietRun(sound, at - 4800, at + 4800, kQuiet), static_cast<size_t>(kAc3CodecDelay)) << "seam " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Join, JoinSoundCaseThreads,
                         ::testing::Values(JoinCase{"NoTransitions", 0, 0}, JoinCase{"TwoTransitions", 2, 9}),
                         [](const ::testing::TestParamInfo<JoinCase>& info) { return std::string(info.param.name); });

TEST_F(JoinSoundThreads, ACutStartsOnAWholeFrameAndEndsWithItsPicture) {
  // 500 Hz for the first second, 1000 Hz after it.
  CSourceClip* clip = Clip(ToneChangingMovie(9, 4));
  CConvertJob job(*clip, CutOptions(0.5, 1.5, Output()));
  ASSERT_TRUE(job.Prepare()) << job.ErrorText();
  std::string error;
  ASSERT_EQ(RunJob(job, &error), EJobState::kDone) << error;

  ExpectWholeAndInStep(Output(), 1001.0 / 25000.0);
  const AviChunkList converted = ReadAviChunkList(ReadFileBytes(Output()));
  const auto first = std::find_if(converted.chunks.begin(), converted.chunks.end(),
                                  [](const AviMovieChunk& chunk) { return chunk.id == "01wb"; });
  ASSERT_NE(first, converted.chunks.end());
  ASSERT_GE(first->data.size(), 2u);
  EXPECT_EQ(static_cast<uint8_t>(first->data[0]), 0x0B);
  EXPECT_EQ(static_cast<uint8_t>(first->data[1]), 0x77);

  // The cut's first frame is the clip's at 0.5 s: the tone changes half a
  // second in, as it does in the clip a second in.
  const std::vector<int16_t> sound = DecodeSoundWithFfmpeg(Output());
  ExpectTone(sound, 500, {1000}, 0.05, 0.4);
  ExpectTone(sound, 1000, {500}, 0.6, 0.95);
}

// The frame just past the sound's last one louder than silence; 0
// when none is.
size_t LastLoudFrame(const std::vector<int16_t>& sound, int threshold) {
  for (size_t frame = sound.size() / 2; frame > 0; --frame) {
    if (std::abs(sound[2 * frame - 2]) > threshold || std::abs(sound[2 * frame - 1]) > threshold) return frame;
  }
  return 0;
}

// A clip whose tone starts on its first sample, written by today's writers
// (aligned) or as files were written before them (primed), joined after a
// silent clip or converted whole.
struct ToneTimeCase {
  const char* name;
  bool join;
  bool primed;
};

class JoinToneTimeThreads : public JoinSoundThreads, public ::testing::WithParamInterface<ToneTimeCase> {};

TEST_P(JoinToneTimeThreads, TheClipsSoundStartsWithItsFirstFrameAndKeepsItsEnd) {
  const ToneTimeCase& c = GetParam();
  OwnMovie silent;
  silent.amplitude = 0;
  OwnMovie tone;
  tone.toneHz = 500;
  tone.firstPicture = 100;
  tone.primed = c.primed;
  std::string error;
  size_t clipStart = 0;  // the tone clip's first frame in the output, in samples
  if (c.join) {
    std::vector<CSourceClip*> clips = {Clip(silent), Clip(tone)};
    clipStart = static_cast<size_t>(silent.soundChunks) * 12000;
    CJoinJob job(clips, Output());
    ASSERT_TRUE(job.Prepare()) << job.ErrorText();
    ASSERT_EQ(RunJob(job, &error), EJobState::kDone) << error;
  } else {
    ConvertOptions options;
    options.resize = false;
    options.width = 160;
    options.height = 120;
    options.outputPath = Output();
    CConvertJob job(*Clip(tone), options);
    ASSERT_TRUE(job.Prepare()) << job.ErrorText();
    ASSERT_EQ(RunJob(job, &error), EJobState::kDone) << error;
  }
  ExpectWholeAndInStep(Output(), 1001.0 / 25000.0);

  // The tone is heard from the clip's first frame on, within the codec's
  // 256-sample overlap (5.3 ms).
  const std::vector<int16_t> sound = DecodeSoundWithFfmpeg(Output());
  const size_t onset = FirstLoudFrame(sound, 0, kQuiet);
  EXPECT_LE(std::max(onset, clipStart) - std::min(onset, clipStart), static_cast<size_t>(kAc3CodecDelay))
      << "tone from " << onset << ", clip from " << clipStart;
  // An aligned clip's last sample is in the output too (a primed file never
  // held its last 1792).
  if (!c.primed) {
    const size_t end = LastLoudFrame(sound, kQuiet);
    const size_t clipEnd = clipStart + static_cast<size_t>(tone.soundChunks) * 12000;
    EXPECT_LE(std::max(end, clipEnd) - std::min(end, clipEnd), static_cast<size_t>(kAc3CodecDelay))
        << "tone to " << end << ", clip to " << clipEnd;
  }
}

INSTANTIATE_TEST_SUITE_P(Join, JoinToneTimeThreads,
                         ::testing::Values(ToneTimeCase{"JoinedAlignedClip", true, false},
                                           ToneTimeCase{"JoinedPrimedClip", true, true},
                                           ToneTimeCase{"ConvertedAlignedClip", false, false},
                                           ToneTimeCase{"ConvertedPrimedClip", false, true}),
                         [](const ::testing::TestParamInfo<ToneTimeCase>& info) { return std::string(info.param.name); });

// How the clip's file is cut short: between the planning and the start, or
// while the join waits at the transition after the first clip.
struct CutShortCase {
  const char* name;
  bool whileRunning;
};

class JoinCutShortThreads : public JoinSoundThreads, public ::testing::WithParamInterface<CutShortCase> {};

TEST_P(JoinCutShortThreads, FailsWithTheReasonAndKeepsNoOutput) {
  std::vector<CSourceClip*> clips;
  for (int i = 0; i < 3; ++i) {
    OwnMovie movie;
    movie.soundChunks = 12;
    movie.firstPicture = i * 100;
    clips.push_back(Clip(movie));
  }
  clips[0]->SetTransitionId(2);
  auto gate = std::make_shared<CompressorGate>();
  AviCodecSet codecs = InstalledAviCodecs();
  codecs.makeVideoCompressor = [gate] { return std::make_unique<CGatedCompressor>(gate, 0); };
  CJoinJob job(clips, Output(), {}, codecs);
  ASSERT_TRUE(job.Prepare()) << job.ErrorText();
  const std::string cut = clips[1]->Path();
  const auto half = std::filesystem::file_size(cut) / 2;
  if (!GetParam().whileRunning) {
    std::filesystem::resize_file(cut, half);
    gate->Open();
  }
  ASSERT_TRUE(job.Start());
  if (GetParam().whileRunning) {
    ASSERT_TRUE(WaitFor([&] { return gate->Reached(); }, std::chrono::seconds(60), "the transition"));
    std::filesystem::resize_file(cut, half);
    gate->Open();
  }
  ASSERT_TRUE(WaitFor([&] { return job.IsFinished(); }, std::chrono::minutes(2), "the job's end"));
  job.Wait();
  EXPECT_EQ(job.State(), EJobState::kFailed);
  EXPECT_NE(job.ErrorText().find(kClipCutShortText), std::string::npos) << job.ErrorText();
  EXPECT_NE(job.ErrorText().find(cut), std::string::npos) << job.ErrorText();
  EXPECT_FALSE(std::filesystem::exists(Output()));
}

// A file another program puts at the output's name while the join runs is
// not the join's: the failed join leaves it as it is.
TEST_F(JoinSoundThreads, AFailedJoinLeavesAFileMadeAtItsNameMeanwhile) {
  std::vector<CSourceClip*> clips;
  for (int i = 0; i < 2; ++i) {
    OwnMovie movie;
    movie.soundChunks = 12;
    clips.push_back(Clip(movie));
  }
  clips[0]->SetTransitionId(2);
  auto gate = std::make_shared<CompressorGate>();
  AviCodecSet codecs = InstalledAviCodecs();
  codecs.makeVideoCompressor = [gate] { return std::make_unique<CGatedCompressor>(gate, 0); };
  CJoinJob job(clips, Output(), {}, codecs);
  ASSERT_TRUE(job.Prepare()) << job.ErrorText();
  ASSERT_TRUE(job.Start());
  ASSERT_TRUE(WaitFor([&] { return gate->Reached(); }, std::chrono::seconds(60), "the transition"));
  std::filesystem::resize_file(clips[1]->Path(), std::filesystem::file_size(clips[1]->Path()) / 2);
  WriteFileBytes(Output(), "other");
  gate->Open();
  ASSERT_TRUE(WaitFor([&] { return job.IsFinished(); }, std::chrono::minutes(2), "the job's end"));
  job.Wait();
  EXPECT_EQ(job.State(), EJobState::kFailed);
  EXPECT_EQ(ReadFileBytes(Output()), "other");
}

INSTANTIATE_TEST_SUITE_P(Join, JoinCutShortThreads,
                         ::testing::Values(CutShortCase{"AfterPlanning", false}, CutShortCase{"WhileRunning", true}),
                         [](const ::testing::TestParamInfo<CutShortCase>& info) { return std::string(info.param.name); });

}  // namespace
