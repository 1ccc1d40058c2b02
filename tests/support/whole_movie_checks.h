#pragma once
// The checks every movie the suite writes must pass, whichever writer made
// it: ffmpeg decodes the whole file without a word, the sound ends with the
// picture, the source's known tones are heard where they belong, and where
// one tone meets the next the sound never falls silent for longer than one
// AC-3 frame.
#include <string>
#include <vector>

// A tone the movie's sound holds (left channel) from `from` to `to` seconds
// of the decoded sound, at about level (16-bit peak). Tones at multiples of
// 20 Hz are measured exactly over their span, those at multiples of 100 Hz
// at their edges too.
struct KnownTone {
  double hz = 0;
  double from = 0;
  double to = 0;
  double level = 0;
};

struct WholeMovieExpectation {
  std::vector<KnownTone> tones;
  std::vector<double> seams;              // seconds where one tone runs straight into the next
  double soundPictureSlack = 1001.0 / 25000.0;  // how far the sound may end from the picture (s)
  bool cutLastFrameAllowed = false;       // a last AC-3 frame cut short (a repaired crash) is no complaint
};

// One frame period at the suite's declared 25 fps.
inline constexpr double kFramePeriod25 = 1001.0 / 25000.0;
// One AC-3 frame at 48000 Hz, in seconds.
inline constexpr double kAc3FrameSeconds = 1536.0 / 48000.0;

void ExpectWholeMovie(const std::string& path, const WholeMovieExpectation& expect);
