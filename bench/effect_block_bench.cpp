// The effect panel's rendered block: a one-second cross-fade (end effect 1)
// of a 640 x 480 picture into the stage behind it at 25 fps, rendered and
// written by the render job (worker, temporary file, flush, rename) as the
// panel does, beside ffmpeg's blend filter making the same 25 raw RGB frames
// from two lavfi colour sources into /dev/null (one filter thread; the
// figure includes ffmpeg's start). Figures are ms a block; "ratio" is the
// block's time over ffmpeg's (measured once, the median of five runs).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "drovitong/panels/effect_render_job.h"
#include "drovitong/timeline/frame_form.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kFps = 25;
constexpr int kCrossFadeAway = 1;

const std::string kFfmpegBlend =
    "ffmpeg -nostdin -v error -threads 1 -filter_threads 1 -filter_complex_threads 1"
    " -f lavfi -i color=c=0x3060c0:s=640x480:r=25:d=1"
    " -f lavfi -i color=c=0xe0a020:s=640x480:r=25:d=1"
    " -filter_complex \"[0:v]format=gbrp[a];[1:v]format=gbrp[b];"
    "[a][b]blend=all_expr='A*(1-N/25)+B*N/25'\""
    " -frames:v 25 -pix_fmt bgr24 -f rawvideo -y /dev/null";

bool RunFfmpegBlend() { return std::system(kFfmpegBlend.c_str()) == 0; }

// ffmpeg's time for the 25 frames in ms, the median of five runs; 0 when it
// cannot run.
double FfmpegBlendMs() {
  static const double ms = [] {
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i) {
      const auto begin = std::chrono::steady_clock::now();
      if (!RunFfmpegBlend()) return 0.0;
      runs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
  }();
  return ms;
}

class CBenchFolder {
 public:
  CBenchFolder()
      : m_path((std::filesystem::temp_directory_path() / ("orvanta-effect-bench-" + std::to_string(::getpid())))
                   .string() + "/") {
    std::filesystem::create_directories(m_path);
  }
  ~CBenchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};

EffectPictures BenchPictures() {
  EffectPictures pictures;
  pictures.width = kWidth;
  pictures.height = kHeight;
  pictures.object.resize(FrameFormBytes(kWidth, kHeight));
  pictures.under.resize(pictures.object.size());
  for (std::size_t i = 0; i < pictures.object.size(); ++i) {
    pictures.object[i] = static_cast<std::uint8_t>(i * 7 + i / 1920);
    pictures.under[i] = static_cast<std::uint8_t>(255 - i % 251);
  }
  return pictures;
}

void BM_EffectCrossFadeBlock(benchmark::State& state) {
  CBenchFolder folder;
  const EffectRenderRequest request{EEffectSide::kEnd, kCrossFadeAway, kFps, BenchPictures(), folder.Path()};
  double blockMs = 0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    CEffectRenderJob job;
    job.Start(request);
    job.Wait();
    blockMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    if (job.End() != EEffectRenderEnd::kMade) {
      state.SkipWithError("the block was not made");
      return;
    }
    state.PauseTiming();
    std::remove(job.Path().c_str());
    state.ResumeTiming();
  }
  const double ffmpeg = FfmpegBlendMs();
  const double perBlock = blockMs / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["block_ms"] = perBlock;
  state.counters["ffmpeg_ms"] = ffmpeg;
  state.counters["ratio"] = ffmpeg > 0 ? perBlock / ffmpeg : 0.0;
}

void BM_FfmpegBlend(benchmark::State& state) {
  for (auto _ : state)
    if (!RunFfmpegBlend()) state.SkipWithError("ffmpeg failed");
}

}  // namespace

BENCHMARK(BM_EffectCrossFadeBlock)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_FfmpegBlend)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
