#pragma once
// The movie the conversion hand-over between the editor and drovi is tried
// with, made by the ffmpeg command.
#include <string>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

// Six seconds of MPEG-4 pictures from the lavfi source `pictures` (e.g.
// "testsrc=size=320x240:rate=25") with a 440 Hz AAC tone, written to
// "시험 영화/변환할 영화.mp4" in dir: a path with a space and Korean letters.
// *path receives the movie's path; the result is ffmpeg's.
CommandResult MakeHandOverMovie(const CTempDir& dir, const std::string& pictures, std::string* path);
