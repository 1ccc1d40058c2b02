// The join of three one-minute 640 x 480 movies of the suite in copy mode
// with two transitions (a cross-dissolve and a push), side by side with the
// ffmpeg command that only concatenates them:
//   ffmpeg -f concat -safe 0 -i list.txt -c copy joined.avi
// The movies are written once through the installed XviD and AC-3 encoders
// into the temp folder and deleted at exit; the files are in the page cache.
// BM_Join reports the time against ffmpeg's (vs_ffmpeg, goal: at most 4; the
// join encodes the whole sound anew on worker threads) and
// how far the resident memory rose during the join (rss_rise_MB), for movies
// of 20 and of 60 seconds: the rise stays flat as the movies grow.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "drovi/editing/join_job.h"
#include "drovi/editing/sound_timeline.h"
#include "drovi/editing/source_clip.h"
#include "media/avi_writer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The clips' thumbnails need an application object.
QGuiApplication& App() {
  static int argc = 1;
  static char name[] = "join_bench";
  static char* argv[] = {name, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication app(argc, argv);
  return app;
}

// A gradient with a square moving over it, 24-bit bottom-up.
std::vector<uint8_t> Picture(int frame, int seed) {
  std::vector<uint8_t> picture(static_cast<size_t>(kWidth) * kHeight * 3);
  const int left = (frame * 6 + seed * 100) % (kWidth - 80);
  const int top = (frame * 3 + seed * 50) % (kHeight - 80);
  for (int y = 0; y < kHeight; ++y) {
    uint8_t* row = picture.data() + static_cast<size_t>(kHeight - 1 - y) * kWidth * 3;
    for (int x = 0; x < kWidth; ++x) {
      const bool square = x >= left && x < left + 80 && y >= top && y < top + 80;
      row[3 * x] = square ? 240 : static_cast<uint8_t>(40 + 150 * x / kWidth + seed * 20);
      row[3 * x + 1] = square ? 240 : static_cast<uint8_t>(30 + 160 * y / kHeight);
      row[3 * x + 2] = square ? 240 : static_cast<uint8_t>(60 + seed * 40);
    }
  }
  return picture;
}

// A movie as a recording writes it: a sound block, then its quarter second
// of 25 frames a second.
bool WriteMovie(const std::string& path, int seconds, int seed) {
  CAviWriter writer(Rgb24Format(kWidth, kHeight), 40000, 25000);
  if (!writer.OpenFile(path)) return false;
  std::vector<uint8_t> pcm(48000);
  for (int block = 0, frame = 0; block < seconds * 4 + 1; ++block) {
    for (size_t i = 0; i + 3 < pcm.size(); i += 4) {
      const auto sample = static_cast<int16_t>(6000 * std::sin((block * 12000 + i / 4) * 0.0576 * (seed + 1)));
      pcm[i] = pcm[i + 2] = static_cast<uint8_t>(sample);
      pcm[i + 1] = pcm[i + 3] = static_cast<uint8_t>(sample >> 8);
    }
    if (!writer.WriteAudioBlock(pcm.data(), 48000)) return false;
    for (; frame < (block + 1) * 25 / 4; ++frame) {
      const std::vector<uint8_t> picture = Picture(frame, seed);
      if (!writer.WriteVideoFrame(picture.data(), static_cast<uint32_t>(picture.size()))) return false;
    }
  }
  return writer.WriteIndex() && writer.Close();
}

class CBenchMovies {
 public:
  CBenchMovies() {
    m_folder = std::filesystem::temp_directory_path() / ("join_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_folder);
    for (const int seconds : {20, 60}) {
      for (int i = 0; i < 3; ++i) {
        const std::string path = (m_folder / (std::to_string(seconds) + "s_" + std::to_string(i) + ".avi")).string();
        if (!WriteMovie(path, seconds, i)) return;
        m_paths[seconds].push_back(path);
      }
    }
    m_ok = true;
  }
  ~CBenchMovies() {
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }
  bool Ok() const { return m_ok; }
  const std::vector<std::string>& Paths(int seconds) { return m_paths[seconds]; }
  std::string Output() const { return (m_folder / "joined.avi").string(); }
  std::string Folder() const { return m_folder.string(); }

 private:
  std::filesystem::path m_folder;
  std::map<int, std::vector<std::string>> m_paths;
  bool m_ok = false;
};

CBenchMovies* MoviesOrSkip(benchmark::State& state) {
  static CBenchMovies movies;
  if (movies.Ok()) return &movies;
  state.SkipWithError("the movies could not be written");
  return nullptr;
}

// ffmpeg's concatenation of the same movies, in seconds.
double FfmpegConcat(CBenchMovies& movies, int seconds) {
  const std::string list = movies.Folder() + "/list.txt";
  {
    std::ofstream out(list);
    for (const std::string& path : movies.Paths(seconds)) out << "file '" << path << "'\n";
  }
  const std::string command =
      "ffmpeg -nostdin -v quiet -y -f concat -safe 0 -i '" + list + "' -c copy '" + movies.Folder() + "/ffmpeg.avi'";
  const Clock::time_point start = Clock::now();
  if (std::system(command.c_str()) != 0) return -1;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The resident set in bytes, from /proc.
double ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

void BM_Join(benchmark::State& state) {
  App();
  CBenchMovies* found = MoviesOrSkip(state);
  if (found == nullptr) return;
  const int seconds = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<CSourceClip>> owned;
  std::vector<CSourceClip*> clips;
  for (const std::string& path : found->Paths(seconds)) {
    owned.push_back(std::make_unique<CSourceClip>());
    if (owned.back()->OpenOwnMovie(path, path) != 1) return state.SkipWithError("a clip did not open");
    clips.push_back(owned.back().get());
  }
  clips[0]->SetTransitionId(2);
  clips[1]->SetTransitionId(9);
  double joinSeconds = 0;
  double rise = 0;
  int shown = 0;
  uint32_t frames = 0;
  uint32_t blocks = 0;
  for (auto _ : state) {
    std::atomic<int> snapshots{0};
    CJoinJob job(clips, found->Output(), [&](const JobProgressSnapshot&) { ++snapshots; });
    if (!job.Prepare()) return state.SkipWithError(job.ErrorText().c_str());
    // The resident set, sampled while the job runs.
    const double before = ResidentBytes();
    std::atomic<bool> sampling{true};
    std::atomic<double> peak{before};
    std::thread sampler([&] {
      while (sampling) {
        peak = std::max(peak.load(), ResidentBytes());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
    const Clock::time_point start = Clock::now();
    job.Start();
    while (!job.IsFinished()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    job.Wait();
    joinSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    sampling = false;
    sampler.join();
    if (job.State() != EJobState::kDone) return state.SkipWithError(job.ErrorText().c_str());
    rise = std::max(rise, peak.load() - before);
    shown = job.Progress().FramesPublished();
    frames = job.Writer()->VideoFrames();
    blocks = job.Writer()->AudioChunks();
  }
  const double join = joinSeconds / static_cast<double>(state.iterations());
  double ffmpeg = 1e9;
  for (int i = 0; i < 3; ++i) ffmpeg = std::min(ffmpeg, FfmpegConcat(*found, seconds));
  state.counters["join_s"] = join;
  state.counters["ffmpeg_s"] = ffmpeg;
  state.counters["vs_ffmpeg"] = join / ffmpeg;
  state.counters["rss_rise_MB"] = rise / 1e6;
  state.counters["pictures_shown"] = shown;
  state.counters["frames"] = frames;
  state.counters["blocks"] = blocks;
}

// The joined sound alone: the three clips' sounds decoded and encoded anew
// run after run on one thread; sound_s is the seconds of sound each
// iteration encodes.
void BM_JoinSound(benchmark::State& state) {
  App();
  CBenchMovies* found = MoviesOrSkip(state);
  if (found == nullptr) return;
  const int seconds = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<CSourceClip>> owned;
  CSoundTimeline timeline;
  for (const std::string& path : found->Paths(seconds)) {
    owned.push_back(std::make_unique<CSourceClip>());
    if (owned.back()->OpenOwnMovie(path, path) != 1 || !owned.back()->PrepareRead())
      return state.SkipWithError("a clip did not open");
    timeline.AddClip(owned.back()->SoundSource(), 0, owned.back()->ReadStatistics().soundBlocks * 12000LL);
  }
  const int64_t runs = (timeline.Samples() + kSoundRunSamples - 1) / kSoundRunSamples;
  for (auto _ : state) {
    for (int64_t run = 0; run < runs; ++run) {
      const EncodedSoundRun encoded = EncodeSoundRun(timeline, run);
      if (!encoded.failure.empty()) return state.SkipWithError(encoded.failure.c_str());
      benchmark::DoNotOptimize(encoded.bytes.data());
    }
  }
  state.counters["sound_s"] = static_cast<double>(timeline.Samples()) / 48000.0;
}

}  // namespace

BENCHMARK(BM_JoinSound)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Join)->Arg(20)->Arg(60)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
