#pragma once
// Movies of the suite for the join and conversion tests, written through the
// installed XviD and AC-3 encoders as a recording writes them (one sound
// block, then its quarter second of frames), and the readers the tests check
// the results with: the jobs run to their end, ffprobe's stream ends, decoded
// pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "drovi/editing/convert_plan.h"
#include "drovi/editing/editing_job.h"
#include "drovi/editing/source_clip.h"
#include "media/avi_writer.h"
#include "platform/ac3_encoder.h"
#include "tests/support/audio_signal.h"
#include "tests/support/process.h"
#include "tests/support/test_pictures.h"
#include "tests/support/wait_for.h"

struct OwnMovie {
  int fps = 25;  // 25 (40000 us, rate 25000) or 30 (33367 us, rate 30000)
  int width = 160;
  int height = 120;
  int soundChunks = 9;   // "01wb" chunks; a clip counts each as a block
  bool sound = true;     // without: only the frames of soundChunks quarter seconds
  int firstPicture = 0;  // MovingTestPicture number of the first frame
  int toneHz = 0;        // 0: 440 Hz left and 660 Hz right; else this tone on both sides
  int laterToneHz = 0;   // from block laterFromBlock on, this tone instead (0: none)
  int laterFromBlock = 0;
  int amplitude = 8000;  // 0: digital silence
  // Sound as files were written before the writers aligned their streams:
  // a primed encoder's chunks, one frame of silence ahead of the first
  // sample.
  bool primed = false;
};

// A clip of blocks blocks whose 500 Hz tone turns to 1000 Hz at changeBlock.
inline OwnMovie ToneChangingMovie(int blocks, int changeBlock) {
  OwnMovie movie;
  movie.soundChunks = blocks;
  movie.toneHz = 500;
  movie.laterToneHz = 1000;
  movie.laterFromBlock = changeBlock;
  return movie;
}

// A convert of the part from startSeconds to endSeconds of a 160 × 120
// clip, kept at its size, into outputPath.
inline ConvertOptions CutOptions(double startSeconds, double endSeconds, const std::string& outputPath) {
  ConvertOptions options;
  options.resize = false;
  options.cut = true;
  options.startSeconds = startSeconds;
  options.endSeconds = endSeconds;
  options.width = 160;
  options.height = 120;
  options.outputPath = outputPath;
  return options;
}

// The movie's sound as its writer is given it.
inline std::vector<uint8_t> OwnMovieSound(const OwnMovie& movie) {
  const size_t frames = static_cast<size_t>(movie.soundChunks) * 12000;
  const double level = movie.amplitude;
  std::vector<int16_t> samples = movie.toneHz == 0 ? MakeStereoTone(frames, 440, 660, level)
                                                   : MakeStereoTone(frames, movie.toneHz, movie.toneHz, level);
  if (movie.laterToneHz != 0) {
    const std::vector<int16_t> later = MakeStereoTone(frames, movie.laterToneHz, movie.laterToneHz, level);
    const size_t from = std::min(later.size(), static_cast<size_t>(movie.laterFromBlock) * 24000);
    std::copy(later.begin() + static_cast<std::ptrdiff_t>(from), later.end(),
              samples.begin() + static_cast<std::ptrdiff_t>(from));
  }
  return SamplesToBytes(samples);
}

inline uint32_t OwnMoviePeriod(int fps) { return fps == 30 ? 33367u : 40000u; }

// Writes the movie; false when the writer failed.
inline bool WriteOwnMovie(const std::string& path, const OwnMovie& movie) {
  CAviWriter writer(Rgb24Format(movie.width, movie.height), OwnMoviePeriod(movie.fps),
                    static_cast<uint32_t>(movie.fps) * 1000);
  if (!writer.OpenFile(path)) return false;
  const std::vector<uint8_t> pcm = OwnMovieSound(movie);
  CAc3Encoder primed;
  if (movie.primed && !primed.Open(CAc3Encoder::EStart::kPrimed)) return false;
  std::vector<uint8_t> chunk(12000);
  auto writeBlock = [&](const uint8_t* block) {
    if (!movie.primed) return writer.WriteAudioBlock(block, 48000);
    return primed.Encode(std::span<const uint8_t>(block, 48000), chunk) &&
           writer.WriteEncodedAudio(chunk.data(), static_cast<uint32_t>(chunk.size()));
  };
  for (int block = 0, frame = 0; block < movie.soundChunks; ++block) {
    if (movie.sound && !writeBlock(pcm.data() + static_cast<size_t>(block) * 48000)) return false;
    for (; frame < (block + 1) * movie.fps / 4; ++frame) {
      const std::vector<uint8_t> picture = MovingTestPicture(movie.width, movie.height, movie.firstPicture + frame);
      if (!writer.WriteVideoFrame(picture.data(), static_cast<uint32_t>(picture.size()))) return false;
    }
  }
  return writer.WriteIndex() && writer.Close();
}

inline std::unique_ptr<CSourceClip> OpenClip(const std::string& path) {
  auto clip = std::make_unique<CSourceClip>();
  EXPECT_EQ(clip->OpenOwnMovie(path, path), 1) << path;
  return clip;
}

// Prepares and runs a job to its end on its own thread.
inline EJobState RunJob(CEditingJob& job, std::string* error = nullptr) {
  EXPECT_TRUE(job.Start());
  EXPECT_TRUE(WaitFor([&] { return job.IsFinished(); }, std::chrono::minutes(3), "the job's end"));
  job.Wait();
  if (error != nullptr) *error = job.ErrorText();
  return job.State();
}

// Where ffprobe finds a stream ("v" or "a") ending: the latest packet time
// plus its duration; -1 without packets.
inline double ProbedStreamEnd(const std::string& path, const std::string& stream) {
  const CommandResult run = RunCommand("ffprobe -v error -select_streams " + stream +
                                       " -show_entries packet=pts_time,duration_time -of csv=p=0 " + ShellQuote(path));
  std::istringstream lines(run.output);
  double end = -1;
  for (std::string line; std::getline(lines, line);) {
    const size_t comma = line.find(',');
    if (comma == std::string::npos) continue;
    end = std::max(end, std::atof(line.c_str()) + std::atof(line.c_str() + comma + 1));
  }
  return end;
}

// One stream entry of ffprobe ("codec_name", "sample_rate", ...) as text.
inline std::string ProbedStreamEntry(const std::string& path, const std::string& stream, const std::string& entry) {
  const CommandResult run = RunCommand("ffprobe -v error -select_streams " + stream + " -show_entries stream=" + entry +
                                       " -of csv=p=0 " + ShellQuote(path));
  std::string text = run.output;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}
