// The playback graph on a 720p XviD + AC-3 movie: frames decoded, converted
// to 24-bit bottom-up DIB rows and delivered per second when nothing paces
// them, next to the ffmpeg command decoding the same file (to its own pixel
// format, and converted to BGR24 as the graph does); and, paced, how far each
// frame's delivery lies from its presentation time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/playback_graph.h"
#include "platform/sync_event.h"

namespace {

constexpr int kSeconds = 10;
constexpr int kFps = 25;

// ffmpeg makes the movie once per process and it is reused from the temp folder while it exists;
// if ffmpeg fails the path is empty and every benchmark skips.
const std::string& MoviePath() {
  static const std::string path = [] {
    const auto folder = std::filesystem::temp_directory_path() / "orvanta_playback_bench";
    std::filesystem::create_directories(folder);
    const std::string movie = (folder / "movie720p.avi").string();
    if (!std::filesystem::exists(movie)) {
      // Ten seconds of a 1280 × 720 test pattern at 25 fps with a 440 Hz tone at 48 kHz, as XviD
      // video tagged XVID and stereo AC-3.
      const std::string command =
          "ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc2=size=1280x720:rate=" + std::to_string(kFps) +
          ":duration=" + std::to_string(kSeconds) + " -f lavfi -i sine=frequency=440:sample_rate=48000:duration=" +
          std::to_string(kSeconds) + " -c:v libxvid -q:v 3 -vtag XVID -pix_fmt yuv420p -c:a ac3 -ac 2 '" + movie +
          "'";
      if (std::system(command.c_str()) != 0) return std::string();
    }
    return movie;
  }();
  return path;
}

// Keeps each sample's start time with the moment it arrived; CheckMediaType accepts only the given
// major type, which decides the stream the sink can take.
class CTimingSink : public IMediaSink {
 public:
  explicit CTimingSink(MajorType major) : m_major(major) {}
  HRESULT CheckMediaType(const MediaType& type) override { return type.major == m_major ? S_OK : E_FAIL; }
  HRESULT DoRenderSample(const MediaSample& sample) override {
    const auto now = std::chrono::steady_clock::now();
    // A byte from the middle is read, so the delivered buffer is really touched.
    benchmark::DoNotOptimize(sample.data[sample.length / 2]);
    // Deliveries may come from graph threads, so the mutex guards the arrivals list.
    std::lock_guard lock(m_mutex);
    m_arrivals.emplace_back(sample.start, now);
    return S_OK;
  }
  std::vector<std::pair<std::int64_t, std::chrono::steady_clock::time_point>> m_arrivals;

 private:
  MajorType m_major;
  std::mutex m_mutex;
};

// Returns when Run was called.
std::chrono::steady_clock::time_point PlayThrough(CPlaybackGraph& graph) {
  // Waits at most 120 s for end of stream; on a timeout the graph is stopped all the same and
  // nothing is reported.
  CSyncEvent ended;
  graph.SetEndOfStreamCallback([&] { ended.Set(); });
  // The time is taken just before Run, so a frame's lateness includes Run's own start-up.
  const auto started = std::chrono::steady_clock::now();
  graph.Run();
  ended.WaitFor(std::chrono::seconds(120));
  graph.Stop();
  return started;
}

void BM_GraphFreeRunning720p(benchmark::State& state) {
  if (MoviePath().empty()) return state.SkipWithError("ffmpeg could not make the movie");
  std::size_t frames = 0;
  for (auto _ : state) {
    CPlaybackGraph graph;
    graph.Open(MoviePath());
    // Unpaced, frames are delivered as fast as decoding and conversion allow.
    graph.SetPaced(false);
    CTimingSink video(MajorType::Video), sound(MajorType::Audio);
    graph.ConnectVideoSink(&video);
    graph.ConnectAudioSink(&sound);
    PlayThrough(graph);
    // Frames are summed over the iterations; kIsRate divides them by the total measured time.
    frames += video.m_arrivals.size();
  }
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GraphFreeRunning720p)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void RunFfmpeg(benchmark::State& state, const std::string& options) {
  if (MoviePath().empty()) return state.SkipWithError("ffmpeg could not make the movie");
  for (auto _ : state) {
    const std::string command = "ffmpeg -nostdin -loglevel error -i '" + MoviePath() + "' " + options + " -f null -";
    if (std::system(command.c_str()) != 0) state.SkipWithError("ffmpeg failed");
  }
  // The rate assumes kSeconds × kFps = 250 frames per ffmpeg pass, the movie's length.
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kSeconds * kFps,
                                                      benchmark::Counter::kIsRate);
}

void BM_FfmpegNullDecode720p(benchmark::State& state) { RunFfmpeg(state, ""); }
BENCHMARK(BM_FfmpegNullDecode720p)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_FfmpegNullDecodeBgr24_720p(benchmark::State& state) { RunFfmpeg(state, "-pix_fmt bgr24"); }
BENCHMARK(BM_FfmpegNullDecodeBgr24_720p)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Paced: the delivery time of each frame against its presentation time
// (Run taken as time 0); the first frame, which waits for the decoder to
// start, is reported on its own.
void BM_GraphPacedJitter720p(benchmark::State& state) {
  if (MoviePath().empty()) return state.SkipWithError("ffmpeg could not make the movie");
  std::vector<double> lateness;
  double firstFrameMs = 0;
  for (auto _ : state) {
    CPlaybackGraph graph;
    graph.Open(MoviePath());
    CTimingSink video(MajorType::Video), sound(MajorType::Audio);
    graph.ConnectVideoSink(&video);
    graph.ConnectAudioSink(&sound);
    const auto started = PlayThrough(graph);
    for (std::size_t i = 0; i < video.m_arrivals.size(); ++i) {
      const auto& [start, arrival] = video.m_arrivals[i];
      // start is in 100 ns units, so dividing by 10000 gives milliseconds: a start of 400000 is
      // due at 40 ms.
      const double due = static_cast<double>(start) / 10000.0;
      const double came = std::chrono::duration<double, std::milli>(arrival - started).count();
      // The first frame's arrival is kept apart; with one iteration it is that run's value.
      if (i == 0)
        firstFrameMs = came;
      else
        lateness.push_back(came - due);
    }
  }
  if (lateness.empty()) return;
  std::vector<double> magnitude(lateness.size());
  // Early and late deliveries count alike.
  std::transform(lateness.begin(), lateness.end(), magnitude.begin(), [](double v) { return std::abs(v); });
  std::sort(magnitude.begin(), magnitude.end());
  double sum = 0;
  for (double v : magnitude) sum += v;
  state.counters["jitter_mean_ms"] = sum / static_cast<double>(magnitude.size());
  // The 99th percentile is taken by index: with 249 values, 249 × 99 / 100 = 246.
  state.counters["jitter_p99_ms"] = magnitude[magnitude.size() * 99 / 100];
  state.counters["jitter_max_ms"] = magnitude.back();
  // Adding one counts the first frame, which was kept out of lateness.
  state.counters["frames"] = static_cast<double>(lateness.size() + 1);
  state.counters["first_frame_ms"] = firstFrameMs;
}
BENCHMARK(BM_GraphPacedJitter720p)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
