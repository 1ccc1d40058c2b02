// The web movie's download on loopback. Time to first picture: from the web
// start (cache file, reader, download) to the engine's first-picture event
// for a 640 × 480, 25 fps movie, median and p95 of 50 runs, beside ffmpeg
// opening the same movie as an AVI over HTTP and decoding its first frame.
// Throughput: a 64 MiB body into the cache file, beside `curl -o /dev/null`.
// Built in the bench preset with the few test helpers it uses.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/qmv_bench_player.h"
#include "droviplayer/qmv_download.h"
#include "droviplayer/qmv_player.h"
#include "droviplayer/qmv_sound_output.h"
#include "drovitong/export/qmv_converter.h"
#include "media/qmv_format.h"
#include "platform/clock.h"
#include "tests/media/avi_examiner_fixtures.h"
#include "tests/support/local_http_server.h"
#include "tests/support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;
// Each benchmark iteration takes this many timed runs, so the median and p95 come from 50 samples.
constexpr int kRuns = 50;

// The directory object owns both files. ok is true only when the AVI was written and its
// conversion finished, and every benchmark that needs the movie skips when ok is false.
struct Movie {
  CTempDir dir;
  std::string avi;
  std::string qmv;
  bool ok = false;
};

// A 4 s, 640 × 480, 25 fps movie of the suite's writer and its QMV.
const Movie& TheMovie() {
  // The movie is built once, on the first call, and kept until the program ends. A failure is
  // stored in ok and never retried.
  static const std::unique_ptr<Movie> movie = [] {
    auto made = std::make_unique<Movie>();
    made->avi = made->dir.File("movie.avi");
    made->qmv = made->dir.File("movie.qmv");
    std::atomic<bool> cancel{false};
    QmvConversionProgress progress;
    // An empty result from WriteRealMovie counts as failure, and conversion runs only after a
    // successful write. The cancel flag is never set.
    made->ok = !WriteRealMovie(made->avi, 16, 640, 480).empty() &&
               ConvertToQmv(made->avi, made->qmv, cancel, progress) == EQmvConversion::kDone;
    return made;
  }();
  return *movie;
}

// values is taken by copy so that sorting leaves the caller's samples alone. The index is
// nearest-rank with rounding: for 50 samples, p 0.95 gives 0.95 × 49 + 0.5 = 47.05, so index 47; p
// 0.5 gives index 25.
double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const std::size_t at = std::min(values.size() - 1, static_cast<std::size_t>(p * (values.size() - 1) + 0.5));
  return values[at];
}

void Report(benchmark::State& state, const std::vector<double>& ms) {
  state.counters["median_ms"] = Percentile(ms, 0.5);
  state.counters["p95_ms"] = Percentile(ms, 0.95);
}

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Each run times from just after the player and download are built until the first-picture event.
// It covers Prepare, StartWeb and the download's arrival of bytes.
void BM_QmvFirstPictureFromWebStart(benchmark::State& state) {
  if (!TheMovie().ok) {
    state.SkipWithError("the movie could not be made");
    return;
  }
  CLocalHttpServer server;
  server.SetPage("/movie.qmv", ReadFileBytes(TheMovie().qmv));
  qmv_bench::CNoSound output;
  std::vector<double> ms;
  for (auto _ : state) {
    for (int run = 0; run < kRuns; ++run) {
      qmv_bench::CFirstPictureWatch watch;
      // A new watch is made for each run, because m_first stays true once it is set.
      CQmvPlayer player(watch.Parts(output));
      CQmvDownload download(server.Url("/movie.qmv"));
      const auto start = Clock::now();
      // The player is started on the cache path and progress before the download begins. Its first
      // picture therefore depends on bytes arriving.
      if (!download.Prepare() || !player.StartWeb(download.CachePath(), download.Progress())) {
        state.SkipWithError("the web start failed");
        return;
      }
      download.Start();
      // Any failure, including a stall past 20 s, abandons the whole benchmark, and no counters
      // are reported.
      if (!watch.Wait(std::chrono::seconds(20))) {
        state.SkipWithError("no first picture");
        return;
      }
      ms.push_back(MsSince(start));
      // The player is closed before the next run builds another player and download.
      player.Close();
    }
  }
  Report(state, ms);
}
BENCHMARK(BM_QmvFirstPictureFromWebStart)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FfmpegFirstFrameOverHttp(benchmark::State& state) {
  if (!TheMovie().ok) {
    state.SkipWithError("the movie could not be made");
    return;
  }
  CLocalHttpServer server;
  server.SetPage("/movie.avi", ReadFileBytes(TheMovie().avi));
  // ffmpeg reads the AVI over HTTP, decodes one video frame into the null muxer and discards all
  // output. Each timing includes starting the process.
  const std::string command =
      "ffmpeg -nostdin -loglevel error -i " + server.Url("/movie.avi") + " -frames:v 1 -f null - >/dev/null 2>&1";
  std::vector<double> ms;
  for (auto _ : state) {
    for (int run = 0; run < kRuns; ++run) {
      const auto start = Clock::now();
      if (std::system(command.c_str()) != 0) {
        state.SkipWithError("ffmpeg failed");
        return;
      }
      ms.push_back(MsSince(start));
    }
  }
  Report(state, ms);
}
BENCHMARK(BM_FfmpegFirstFrameOverHttp)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A web movie's header (the download stops at any other) over random bytes.
const std::string& BigBody() {
  // The fixed seed gives the same 64 MiB every time. The size is a multiple of 8, so the 8-byte
  // fills cover every byte.
  static const std::string body = [] {
    std::string bytes(64u << 20, '\0');
    std::mt19937_64 random(38);
    for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8) {
      const std::uint64_t value = random();
      std::memcpy(bytes.data() + i, &value, 8);
    }
    QmvHeader header;
    // totalLength matches the body's size. The encoded header then overwrites the first random
    // bytes.
    header.totalLength = static_cast<std::uint32_t>(bytes.size());
    header.microSecPerFrame = 40000;
    header.width = 640;
    header.height = 480;
    const auto encoded = EncodeQmvHeader(header);
    std::memcpy(bytes.data(), encoded.data(), encoded.size());
    return bytes;
  }();
  return body;
}

void BM_DownloadThroughput(benchmark::State& state) {
  CLocalHttpServer server;
  server.SetPage("/big", BigBody());
  for (auto _ : state) {
    CQmvDownload download(server.Url("/big"));
    if (!download.Prepare()) {
      state.SkipWithError("no cache file");
      return;
    }
    download.Start();
    // The completion check that follows tells a finished download apart from a failed one, since
    // both end the wait.
    download.Progress().WaitForMoreThan(BigBody().size(), {});  // returns at the end
    if (download.Progress().CurrentState() != CDownloadProgress::State::kComplete) {
      state.SkipWithError("the download did not complete");
      return;
    }
  }
  // Bytes are iterations × 64 MiB. Over real time, this gives the throughput that Google Benchmark
  // reports.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * BigBody().size()));
}
BENCHMARK(BM_DownloadThroughput)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CurlThroughput(benchmark::State& state) {
  CLocalHttpServer server;
  server.SetPage("/big", BigBody());
  // The whole body is fetched and thrown away. The timing includes curl's process startup.
  const std::string command = "curl -s -o /dev/null " + server.Url("/big");
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("curl failed");
      return;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * BigBody().size()));
}
BENCHMARK(BM_CurlThroughput)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
