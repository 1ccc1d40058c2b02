// Indexing a one-hour 640 × 480 web movie (25 frames a second: 90000 video
// and 14400 sound records) against ffprobe listing the packets of its AVI
// (ffprobe -show_packets, output to /dev/null). The hour is the chunks of a
// two-second real XviD + AC-3 movie repeated, written once and converted to
// QMV by the suite's converter; the files stay in the page cache.
//
// Each iteration times, one after another:
//  local_ms     the local walk over the whole file (CQmvStreamWalk::RunLocal);
//  web_ms       the web walk while a download thread grows a second file in
//               16 KiB writes (libcurl's largest write), storing the byte
//               count in a CDownloadProgress after each and completing it at
//               the end; the walk ends when the download has;
//  download_ms  the same download with no walk, the floor of web_ms;
//  player_ms    the player's own index thread (StartLocal until IndexDone),
//               with the installed XviD for the first picture and the
//               thumbnails (Subnail 9);
//  ffprobe_ms   ffprobe -v quiet -show_packets movie.avi > /dev/null.
// Ratios are ours ÷ ffprobe's (below 1: faster than ffprobe).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "bench/qmv_bench_movies.h"
#include "droviplayer/qmv_player.h"
#include "droviplayer/qmv_sound_output.h"
#include "media/qmv_stream_download_progress.h"
#include "media/qmv_stream_file.h"
#include "media/qmv_stream_walk.h"
#include "platform/clock.h"

namespace {
using namespace qmv_bench;
using Clock = std::chrono::steady_clock;

constexpr int kHourSeconds = 3600;
constexpr std::size_t kDownloadWriteBytes = 16 * 1024;

struct HourMovie {
  std::string avi;
  std::string qmv;
  std::string grown;  // the web walk's download
  std::uint32_t records = 0;
};

const HourMovie& Hour() {
  static const CBenchFolder folder("qmv_index_bench");
  static const HourMovie movie = [] {
    HourMovie made;
    const std::string shortAvi = folder.File("short.avi");
    const std::string shortQmv = folder.File("short.qmv");
    // 2 s: 50 frames, a whole number of key frame runs of 10.
    if (!WriteGradientMovie(shortAvi, 8) || !ConvertMovie(shortAvi, shortQmv)) return made;
    const std::vector<QmvChunk> chunks = ReadQmvChunks(shortQmv);
    const std::string avi = folder.File("movie.avi");
    const std::string qmv = folder.File("movie.qmv");
    if (!WriteRepeatedMovie(avi, chunks, kHourSeconds) || !ConvertMovie(avi, qmv)) return made;
    made.avi = avi;
    made.qmv = qmv;
    made.grown = folder.File("grown.qmv");
    made.records = static_cast<std::uint32_t>(kHourSeconds * 4 + kHourSeconds * 25);
    return made;
  }();
  return movie;
}

std::optional<QmvHeader> ReadHeader(const CQmvStreamFile& file, QmvStart start) {
  std::array<std::uint8_t, kQmvHeaderBytes> bytes{};
  if (!file.ReadAt(0, bytes)) return std::nullopt;
  return ParseQmvHeader(bytes, start);
}

// Records indexed by a local walk; 0 when the movie would not open.
std::uint32_t IndexLocal(const std::string& path) {
  CQmvStreamFile file;
  if (!file.Open(path)) return 0;
  const auto header = ReadHeader(file, QmvStart::kLocal);
  if (!header) return 0;
  CQmvNodeList sound, video;
  CNoListener listener;
  CQmvStreamWalk walk(file, *header, sound, video, listener);
  walk.RunLocal(std::stop_token{});
  return sound.Count() + video.Count();
}

// Copies source into target as a download would, 16 KiB a write, the count
// stored after each write; completes progress (or fails it).
void Download(const std::string& source, const std::string& target, CDownloadProgress* progress) {
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  std::vector<char> block(kDownloadWriteBytes);
  std::uint64_t total = 0;
  bool ok = in >= 0 && out >= 0;
  while (ok) {
    const ssize_t got = ::read(in, block.data(), block.size());
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    ok = ::write(out, block.data(), static_cast<std::size_t>(got)) == got;
    total += static_cast<std::uint64_t>(got);
    if (progress) progress->SetBytes(total);
  }
  if (in >= 0) ::close(in);
  if (out >= 0) ::close(out);
  if (progress) ok ? progress->Complete() : progress->Fail("download failed");
}

// Records indexed by a web walk over target while it is downloaded from
// source.
std::uint32_t IndexWeb(const std::string& source, const std::string& target) {
  std::remove(target.c_str());
  ::close(::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  CDownloadProgress progress;
  std::jthread download([&] { Download(source, target, &progress); });
  CQmvStreamFile file;
  if (!file.Open(target) || !progress.WaitForMoreThan(kQmvHeaderBytes - 1, std::stop_token{})) return 0;
  const auto header = ReadHeader(file, QmvStart::kWeb);
  if (!header) return 0;
  CQmvNodeList sound, video;
  CNoListener listener;
  CQmvStreamWalk walk(file, *header, sound, video, listener);
  walk.RunWeb(progress, std::stop_token{});
  return sound.Count() + video.Count();
}

// Records the player indexed, and the thumbnails it made.
std::pair<std::uint32_t, std::size_t> IndexInPlayer(const std::string& path) {
  CNoSound output;
  QmvPlayerParts parts;
  parts.decoders = InstalledAviVideoDecoder();
  parts.output = &output;
  parts.clock = &SteadyClock();
  parts.subnail = 9;
  CQmvPlayer player(std::move(parts));
  if (!player.StartLocal(path)) return {0, 0};
  // No event marks the index's end; a millisecond's poll is fine for a
  // run of seconds.
  while (!player.IndexDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const std::pair<std::uint32_t, std::size_t> result{player.SoundIndexed() + player.VideoIndexed(),
                                                     player.Thumbnails().Count()};
  player.Close();
  return result;
}

template <typename Run>
double TimeMs(Run run) {
  const auto start = Clock::now();
  run();
  return Seconds(Clock::now() - start) * 1000;
}

void BM_IndexVersusFfprobe(benchmark::State& state) {
  const HourMovie& movie = Hour();
  if (movie.qmv.empty()) {
    state.SkipWithError("the hour's movie could not be made (XviD or AC-3 missing?)");
    return;
  }
  const std::string ffprobe = "ffprobe -v quiet -show_packets '" + movie.avi + "' > /dev/null";
  double local = 0, web = 0, download = 0, player = 0, probe = 0;
  std::size_t thumbnails = 0;
  for (auto _ : state) {
    std::uint32_t records = 0;
    const double localNow = TimeMs([&] { records = IndexLocal(movie.qmv); });
    local += localNow;
    if (records != movie.records) {
      state.SkipWithError("the local walk missed records");
      break;
    }
    web += TimeMs([&] { records = IndexWeb(movie.qmv, movie.grown); });
    if (records != movie.records) {
      state.SkipWithError("the web walk missed records");
      break;
    }
    std::remove(movie.grown.c_str());
    download += TimeMs([&] { Download(movie.qmv, movie.grown, nullptr); });
    std::remove(movie.grown.c_str());
    std::pair<std::uint32_t, std::size_t> indexed;
    player += TimeMs([&] { indexed = IndexInPlayer(movie.qmv); });
    if (indexed.first != movie.records) {
      state.SkipWithError("the player's index missed records");
      break;
    }
    thumbnails = indexed.second;
    bool probed = true;
    probe += TimeMs([&] { probed = std::system(ffprobe.c_str()) == 0; });
    if (!probed) {
      state.SkipWithError("ffprobe failed");
      break;
    }
    state.SetIterationTime(localNow / 1000);
  }
  const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["records"] = movie.records;
  state.counters["qmv_MB"] = static_cast<double>(std::filesystem::file_size(movie.qmv)) / 1e6;
  state.counters["local_ms"] = local / runs;
  state.counters["web_ms"] = web / runs;
  state.counters["download_ms"] = download / runs;
  state.counters["player_ms"] = player / runs;
  state.counters["thumbnails"] = static_cast<double>(thumbnails);
  state.counters["ffprobe_ms"] = probe / runs;
  state.counters["local_ratio"] = probe > 0 ? local / probe : 0;
  state.counters["web_ratio"] = probe > 0 ? web / probe : 0;
  state.counters["player_ratio"] = probe > 0 ? player / probe : 0;
}

}  // namespace

BENCHMARK(BM_IndexVersusFfprobe)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
