#pragma once
// How long ffprobe finds a movie's two streams: the picture by the video
// stream's duration, the sound by its AC-3 frames (1536 samples each at the
// stream's rate), since ffprobe gives an AVI's AC-3 stream no duration.
#include <string>

struct ProbedLengths {
  double pictureSeconds = -1.0;
  double soundSeconds = -1.0;
};

ProbedLengths ProbeStreamLengths(const std::string& path);
