// The join of three 640 x 480 movies of the suite in copy mode with two
// transitions (a cross-dissolve and a push), side by side with the ffmpeg
// command that only concatenates them:
//   ffmpeg -f concat -safe 0 -i list.txt -c copy joined.avi
// Both sides are whole processes: the join runs in join_bench_driver (built
// beside this bench), which opens the clips, prepares and runs the join job
// and closes the movie, as the program does from its list. The movies are
// written once through the installed XviD and AC-3 encoders into the temp
// folder and deleted at exit; the files are in the page cache. Eleven
// alternated runs of each side, for movies of 20 and of 60 seconds; the row
// gives each side's minimum and median seconds, the join's peak resident
// memory (flat as the movies grow), and last vs_ffmpeg: the join's time over
// ffmpeg's (the minima).
// BM_JoinSound times the joined sound alone (decoded and encoded anew) on one
// thread.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/alternated_runs.h"
#include "drovi/editing/join_job.h"
#include "drovi/editing/sound_timeline.h"
#include "drovi/editing/source_clip.h"
#include "media/avi_writer.h"

namespace {

// The clips' thumbnails need an application object.
QGuiApplication& App() {
  static int argc = 1;
  static char name[] = "join_bench";
  static char* argv[] = {name, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication app(argc, argv);
  return app;
}

constexpr int kWidth = 640;
constexpr int kHeight = 480;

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

std::string Quote(const std::string& text) { return "'" + text + "'"; }

// ffmpeg's concatenation of the movies as a command.
std::string FfmpegConcatCommand(CBenchMovies& movies, int seconds) {
  const std::string list = movies.Folder() + "/list.txt";
  {
    std::ofstream out(list);
    for (const std::string& path : movies.Paths(seconds)) out << "file '" << path << "'\n";
  }
  return "ffmpeg -nostdin -v quiet -y -f concat -safe 0 -i " + Quote(list) + " -c copy " +
         Quote(movies.Folder() + "/ffmpeg.avi");
}

// The driver's join of the movies, a cross-dissolve after the first and a
// push after the second, its figures into figures.
std::string JoinCommand(CBenchMovies& movies, int seconds, const std::string& figures) {
  const std::vector<std::string>& paths = movies.Paths(seconds);
  return std::string(ORVANTA_JOIN_BENCH_DRIVER) + " " + Quote(movies.Output()) + " " + Quote(paths[0] + ":2") + " " +
         Quote(paths[1] + ":9") + " " + Quote(paths[2]) + " >" + Quote(figures);
}

void BM_Join(benchmark::State& state) {
  CBenchMovies* found = MoviesOrSkip(state);
  if (found == nullptr) return;
  const int seconds = static_cast<int>(state.range(0));
  const std::string figures = found->Folder() + "/figures.txt";
  const std::string join = JoinCommand(*found, seconds, figures);
  const std::string ffmpeg = FfmpegConcatCommand(*found, seconds);
  CRunTimes joinRuns, ffmpegRuns;
  long peakKiB = 0;
  long frames = 0, blocks = 0, shown = 0;
  for (auto _ : state) {
    const RunCost joined = CostOfCommand(join);
    if (joined.wall < 0) return state.SkipWithError("the join driver failed");
    const RunCost concatenated = CostOfCommand(ffmpeg);
    if (concatenated.wall < 0) return state.SkipWithError("ffmpeg failed");
    long peak = 0;
    std::ifstream(figures) >> frames >> blocks >> shown >> peak;
    peakKiB = std::max(peakKiB, peak);
    joinRuns.Add(joined.wall);
    ffmpegRuns.Add(concatenated.wall);
    state.SetIterationTime(joined.wall);
  }
  state.counters["blocks"] = static_cast<double>(blocks);
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["peak_rss_MB"] = static_cast<double>(peakKiB) * 1024 / 1e6;
  state.counters["pictures_shown"] = static_cast<double>(shown);
  ReportSide(state, "ffmpeg", ffmpegRuns);
  ReportSide(state, "join", joinRuns);
  ReportRatio(state, "ffmpeg", joinRuns, ffmpegRuns);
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
BENCHMARK(BM_Join)->Arg(20)->Arg(60)->Unit(benchmark::kMillisecond)->Iterations(11)->UseManualTime();
