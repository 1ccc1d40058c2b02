/*
 * Builds the hand-over test movie with one ffmpeg command from a lavfi picture source and a sine
 * tone.
 */
#include "tests/support/hand_over_movie.h"

#include <filesystem>

CommandResult MakeHandOverMovie(const CTempDir& dir, const std::string& pictures, std::string* path) {
  const std::string folder = dir.File("시험 영화/");
  std::filesystem::create_directories(folder);
  *path = folder + "변환할 영화.mp4";
  // -t 6 caps the output at six seconds, and -shortest ends it sooner if either stream runs out.
  return RunCommand("ffmpeg -nostdin -v error -y -f lavfi -i " + pictures +
                        " -f lavfi -i sine=frequency=440:sample_rate=44100 -t 6 -c:v mpeg4 -q:v 2 -c:a aac -shortest " +
                        ShellQuote(*path),
                    true);
}
