// The drift of each recording engine's picture from its sound after a
// virtual hour, with the drop steps the program starts with: the lecture
// engine's pacer on a virtual clock, the movie composer's pacing fed an hour
// of frame times. Reported in milliseconds (positive: the picture ends after
// the sound) in the counter drift_ms; the run time is the simulation's.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "drovi/recording/frame_drop_drift.h"
#include "drovi/recording/lecture_frame_pacer.h"
#include "drovi/recording/movie_composer_pacing.h"

namespace {

constexpr double kHourSeconds = 3600.0;

void Report(benchmark::State& state, const FrameDropDrift& drift) {
  state.counters["drift_ms"] = drift.DriftMs();
  state.counters["frames_offered"] = static_cast<double>(drift.framesOffered);
  state.counters["frames_kept"] = static_cast<double>(drift.framesKept);
}

// Argument: the lecture frame-rate mode (0: 25 a second, 1: 30 declared 29.97).
void BM_LectureEngineHourDrift(benchmark::State& state) {
  FrameDropDrift drift;
  for (auto _ : state) {
    drift = LecturePacerDrift(static_cast<int>(state.range(0)), CLectureFramePacer::kProgramDropStep, kHourSeconds);
    benchmark::DoNotOptimize(drift);
  }
  Report(state, drift);
}
BENCHMARK(BM_LectureEngineHourDrift)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Argument: the movie's frame period in microseconds.
void BM_MovieComposerHourDrift(benchmark::State& state) {
  FrameDropDrift drift;
  for (auto _ : state) {
    drift = ComposerPacingDrift(static_cast<std::uint32_t>(state.range(0)), CMovieComposerPacing::kDefaultDropStep,
                                kHourSeconds);
    benchmark::DoNotOptimize(drift);
  }
  Report(state, drift);
}
BENCHMARK(BM_MovieComposerHourDrift)->Arg(40000)->Arg(33367)->Unit(benchmark::kMillisecond);

}  // namespace
