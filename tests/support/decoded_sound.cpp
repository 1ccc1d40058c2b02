/*
 * Runs ffmpeg to decode a file to a null output, gathering the error lines it prints. It also
 * measures silence in interleaved stereo samples: a frame is quiet when both channels stay within
 * the threshold.
 */
#include "tests/support/decoded_sound.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "tests/support/process.h"

std::vector<std::string> FfmpegDecodeComplaints(const std::string& path) {
  // With 2>&1 the error lines land in output. -nostdin keeps ffmpeg from reading the test's
  // standard input.
  const CommandResult run = RunCommand("ffmpeg -nostdin -v error -i " + ShellQuote(path) + " -f null - 2>&1");
  std::vector<std::string> lines;
  std::istringstream text(run.output);
  for (std::string line; std::getline(text, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  // A failed run with no output still gives one line, so a clean result is only an empty list.
  if (run.exitCode != 0) lines.push_back("ffmpeg ended with " + std::to_string(run.exitCode));
  return lines;
}

namespace {

bool Loud(std::span<const std::int16_t> stereo, std::size_t frame, int threshold) {
  // Loud means strictly beyond the threshold, so a sample equal to it counts as quiet.
  return std::abs(stereo[2 * frame]) > threshold || std::abs(stereo[2 * frame + 1]) > threshold;
}

}  // namespace

std::size_t LongestQuietRun(std::span<const std::int16_t> stereo, std::size_t from, std::size_t to, int threshold) {
  // To is clamped to the frames present. A from at or past to gives 0.
  to = std::min(to, stereo.size() / 2);
  std::size_t longest = 0;
  std::size_t run = 0;
  for (std::size_t frame = from; frame < to; ++frame) {
    // Any loud frame resets the run, so loud, quiet, quiet, loud, quiet gives 2.
    run = Loud(stereo, frame, threshold) ? 0 : run + 1;
    longest = std::max(longest, run);
  }
  return longest;
}

std::size_t FirstLoudFrame(std::span<const std::int16_t> stereo, std::size_t from, int threshold) {
  const std::size_t frames = stereo.size() / 2;
  for (std::size_t frame = from; frame < frames; ++frame) {
    if (Loud(stereo, frame, threshold)) return frame;
  }
  return frames;
}
