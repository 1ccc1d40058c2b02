#pragma once
// Picture and sound kept together, measured on a movie of flashes and beeps
// (black pictures, a white one at each flash, a 1000 Hz beep starting 5 ms
// after each flash is shown) as ffmpeg decodes it: when the pictures turn
// white and when each beep begins.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// How long after its flash a beep starts in the source.
constexpr double kBeepAfterFlash = 0.005;

// Seconds a frame at the rate the suite's files declare for fps (fps × 1000 / 1001).
double SecondsPerFrame(int fps);

// The times (s) at which the decoded width × height pictures turn white,
// each picture lasting SecondsPerFrame(fps).
std::vector<double> FlashTimes(const std::string& path, int width, int height, int fps);

// The time (s) of the first loud sample at or after from seconds of decoded
// 48000 Hz stereo; -1 when the sound ends before from.
double BeepAfter(const std::vector<std::int16_t>& sound, double from);

// The decoded movie shows flashCount flashes, and each one's beep starts
// kBeepAfterFlash after it within 20 ms.
void ExpectEachBeepWithItsFlash(const std::string& path, int width, int height, int fps, std::size_t flashCount);
