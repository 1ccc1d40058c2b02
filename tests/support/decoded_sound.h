#pragma once
// Checks of a movie's decoded sound: what ffmpeg complains of while it
// decodes the whole file, and the stretches where the sound falls silent.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Every line ffmpeg prints at "-v error" while it decodes every stream of
// the file to the end; empty for a clean decode. A decode that fails to run
// gives a line saying so.
std::vector<std::string> FfmpegDecodeComplaints(const std::string& path);

// The longest run of stereo frames within [from, to) in which both channels
// stay within ±threshold.
std::size_t LongestQuietRun(std::span<const std::int16_t> stereo, std::size_t from, std::size_t to, int threshold);

// The first stereo frame at or after from where a channel goes beyond
// ±threshold; the frame count when there is none.
std::size_t FirstLoudFrame(std::span<const std::int16_t> stereo, std::size_t from, int threshold);
