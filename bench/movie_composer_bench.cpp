// The movie composer's own cost at 640 x 480, 25 frames a second: producers
// that run free (no playback pacing) hand 20 s of frames and sound blocks to
// the composer, which composes, compresses with XviD, encodes AC-3 and
// writes the file on its workers. Its floor is the same work done plainly in
// one thread: the suite's AVI writer compressing the same frames with XviD,
// encoding the same sound blocks to AC-3 and writing its file. Eleven
// alternated runs of each side; the row gives the processor time (user +
// system, every thread of the process) and the wall time of each side, min
// and median, the composer's wall time over the floor's (wall_over_floor,
// the minima), and last vs_floor_cpu: the composer's processor time over the
// floor's (the minima). And the resident memory over a simulated ten-minute
// recording, sampled every simulated minute: it must stay flat.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/alternated_runs.h"
#include "drovi/recording/movie_composer.h"
#include "media/avi_codecs.h"
#include "media/avi_examiner.h"
#include "media/avi_writer.h"
#include "media/pcm_block.h"
#include "platform/video_format.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kDistinctPictures = 25;

std::vector<std::vector<std::uint8_t>> Pictures() {
  std::vector<std::vector<std::uint8_t>> pictures;
  std::uint32_t grain = 12345;
  for (int n = 0; n < kDistinctPictures; ++n) {
    std::vector<std::uint8_t> picture(DibImageBytes(Rgb24Format(kWidth, kHeight)));
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        grain = grain * 1103515245u + 12345u;
        std::uint8_t* p = picture.data() + (static_cast<std::size_t>(y) * kWidth + x) * 3;
        const bool bar = (x + n * 10) % kWidth < 80;
        p[0] = bar ? 220 : static_cast<std::uint8_t>((x + n * 4) * 180 / kWidth + ((grain >> 16) & 7));
        p[1] = bar ? 220 : static_cast<std::uint8_t>(y * 180 / kHeight + ((grain >> 20) & 7));
        p[2] = static_cast<std::uint8_t>(40 + n);
      }
    }
    pictures.push_back(std::move(picture));
  }
  return pictures;
}

std::vector<std::uint8_t> SoundBlock() {
  std::vector<std::uint8_t> block(kPcmBlockBytes);
  for (int i = 0; i < kPcmBlockSamples; ++i) {
    const auto sample = static_cast<std::int16_t>((i * 37) % 20000 - 10000);
    block[2 * i] = static_cast<std::uint8_t>(sample);
    block[2 * i + 1] = static_cast<std::uint8_t>(sample >> 8);
  }
  return block;
}

class CNoSpeaker : public IMovieComposerMonitor {
 public:
  void Play(const std::uint8_t*, std::size_t) override {}
};

class CBenchOwner : public IMovieComposerEvents, public IMovieComposerDisplay {
 public:
  void OnMusicFinished() override {}
  void OnWriterFinished() override { done = true; }
  void OnFrameComposed(const QImage&) override {}
  std::atomic<bool> done{false};
};

long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

std::string OutputPath() {
  return (std::filesystem::temp_directory_path() / "orvanta_movie_composer_bench.avi").string();
}

// Records seconds of movie with free-running producers; calls sample(second)
// after each recorded second has been handed over. Returns the frames the
// composer left out (none while it keeps up with its producers).
template <typename Sample>
std::int64_t Record(int seconds, Sample sample) {
  static const std::vector<std::vector<std::uint8_t>> pictures = Pictures();
  static const std::vector<std::uint8_t> block = SoundBlock();
  CBenchOwner owner;
  CMovieComposer composer(CMovieComposer::EMode::kMovie, InstalledAviCodecs(), std::make_unique<CNoSpeaker>());
  composer.SetOwner(&owner);
  composer.SetDisplay(&owner);
  composer.SetSourceSize(kWidth, kHeight);
  composer.SetFrameSize(kWidth, kHeight, true);
  composer.SetFrameRate(40000);
  composer.SetDuration(static_cast<std::int64_t>(seconds) * 1000 + 750);
  composer.SetOutputPath(OutputPath());
  if (!composer.Start()) {
    std::fprintf(stderr, "%s\n", composer.ErrorText().c_str());
    std::abort();
  }
  int frame = 0;
  for (int second = 0; second < seconds + 1 && !owner.done; ++second) {
    for (int quarter = 0; quarter < 4; ++quarter) {
      composer.OnAudioBlock(static_cast<std::uint32_t>(second * 1000 + quarter * 250), block.data(), kPcmBlockBytes);
      const int until = (second * 4 + quarter + 1) * 25 / 4;
      for (; frame < until; ++frame) {
        const auto& picture = pictures[static_cast<std::size_t>(frame) % pictures.size()];
        composer.OnVideoFrame(static_cast<std::uint32_t>(frame * 40), picture.data(),
                              static_cast<std::uint32_t>(picture.size()));
      }
    }
    sample(second);
  }
  // The movie's end, as the player reports it: the frame-drop step has left
  // out about one frame in 1001, so without it the writer would wait for the
  // last frames of a long recording for ever.
  composer.OnEndOfStream();
  while (!owner.done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  composer.Stop();
  composer.ReleaseBuffers();
  return composer.FramesDropped();
}

// The floor: the composer's output frames and the sound blocks fed with
// them, through one AVI writer (XviD, AC-3, the file) in this thread.
bool WriteFloor(std::uint32_t frames, const std::string& path) {
  static const std::vector<std::vector<std::uint8_t>> pictures = Pictures();
  static const std::vector<std::uint8_t> block = SoundBlock();
  CAviWriter writer(Rgb24Format(kWidth, kHeight), 40000, 25000);
  if (!writer.OpenFile(path)) return false;
  for (std::uint32_t frame = 0, blocks = 0; frame < frames; ++blocks) {
    if (!writer.WriteAudioBlock(block.data(), kPcmBlockBytes)) return false;
    for (const std::uint32_t until = std::min(frames, (blocks + 1) * 25 / 4); frame < until; ++frame) {
      const auto& picture = pictures[frame % pictures.size()];
      if (!writer.WriteVideoFrame(picture.data(), static_cast<std::uint32_t>(picture.size()))) return false;
    }
  }
  return writer.WriteIndex() && writer.Close();
}

void BM_ComposerVsFloor(benchmark::State& state) {
  constexpr int kSeconds = 20;
  const std::string floorPath = OutputPath() + ".floor.avi";
  std::int64_t dropped = 0;
  CRunTimes composerCpu, composerWall, floorCpu, floorWall;
  for (auto _ : state) {
    const RunCost composer = CostInProcess([&] { dropped += Record(kSeconds, [](int) {}); });
    CAviInspector written;
    if (written.Inspect(OutputPath()) != 1 || written.GetTotalFrames() == 0) {
      return state.SkipWithError("the composer's movie could not be read");
    }
    bool floorWritten = false;
    const RunCost floor = CostInProcess([&] { floorWritten = WriteFloor(written.GetTotalFrames(), floorPath); });
    if (!floorWritten) return state.SkipWithError("the floor's movie could not be written");
    composerCpu.Add(composer.cpu);
    composerWall.Add(composer.wall);
    floorCpu.Add(floor.cpu);
    floorWall.Add(floor.wall);
    state.SetIterationTime(composer.wall);
  }
  state.counters["frames_dropped"] = static_cast<double>(dropped);
  ReportSide(state, "composer_cpu", composerCpu);
  ReportSide(state, "composer_wall", composerWall);
  ReportSide(state, "floor_cpu", floorCpu);
  ReportSide(state, "floor_wall", floorWall);
  state.counters["wall_over_floor"] = floorWall.Min() > 0 ? composerWall.Min() / floorWall.Min() : 0;
  ReportRatio(state, "floor_cpu", composerCpu, floorCpu);
  std::filesystem::remove(OutputPath());
  std::filesystem::remove(floorPath);
}
BENCHMARK(BM_ComposerVsFloor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(11);

// Ten simulated minutes; the resident size after the first and after the last
// minute, and the largest growth between two minutes.
void BM_ComposerMemoryOverTenMinutes(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<long> minutes;
    const std::int64_t dropped = Record(600, [&](int second) {
      if ((second + 1) % 60 == 0) minutes.push_back(ResidentKiB());
    });
    state.counters["frames_dropped"] = static_cast<double>(dropped);
    if (minutes.size() >= 2) {
      state.counters["rss_minute1_MiB"] = static_cast<double>(minutes.front()) / 1024.0;
      state.counters["rss_minute10_MiB"] = static_cast<double>(minutes.back()) / 1024.0;
      long growth = 0;
      for (std::size_t i = 1; i < minutes.size(); ++i) growth = std::max(growth, minutes[i] - minutes[i - 1]);
      state.counters["max_growth_per_minute_MiB"] = static_cast<double>(growth) / 1024.0;
    }
  }
  std::filesystem::remove(OutputPath());
}
BENCHMARK(BM_ComposerMemoryOverTenMinutes)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
