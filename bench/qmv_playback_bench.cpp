// The web movie player's decoding and start, on a 20 s 640 × 480 movie of
// the suite's writer (XviD at 25 frames a second, a key frame every ten,
// AC-3 in 250 ms chunks) converted to QMV.
//
// BM_DecodePerMovieSecond: every video record through the player's picture
// (the installed XviD into the display buffer, bottom-up 24 bits) and every
// sound record through CAcmAudioCodec to 48000-byte PCM blocks, read with
// pread as the player reads them. Counters are milliseconds of work per
// second of movie: video_ms, sound_ms, engine_ms (both), then
// ffmpeg_ms for "ffmpeg -i movie.avi -f null -" (its own threads, YUV out)
// and ffmpeg_bgr_ms for the same with one thread and bgr24 pictures, the
// work the engine does. ratio is engine ÷ ffmpeg.
//
// BM_TimeToFirstPicture: StartLocal until the first-picture event (the
// header, the index thread, the decoder opened and the frames up to the
// second key frame decoded), with a new player each time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include "bench/qmv_bench_movies.h"
#include "droviplayer/qmv_player.h"
#include "droviplayer/qmv_sound_output.h"
#include "media/acm_audio_codec.h"
#include "media/qmv_player_picture.h"
#include "media/qmv_stream_file.h"
#include "media/qmv_stream_walk.h"
#include "platform/clock.h"

namespace {
using namespace qmv_bench;
using Clock = std::chrono::steady_clock;

constexpr int kMovieChunks = 80;
constexpr double kMovieSeconds = kMovieChunks / 4.0;

struct Movie {
  std::string avi;
  std::string qmv;
};

const Movie& TwentySeconds() {
  static const CBenchFolder folder("qmv_playback_bench");
  static const Movie movie = [] {
    Movie made;
    const std::string avi = folder.File("movie.avi");
    const std::string qmv = folder.File("movie.qmv");
    if (!WriteGradientMovie(avi, kMovieChunks) || !ConvertMovie(avi, qmv)) return made;
    made.avi = avi;
    made.qmv = qmv;
    return made;
  }();
  return movie;
}

// The movie's file, header and index, made once per run.
struct Indexed {
  CQmvStreamFile file;
  QmvHeader header;
  CQmvNodeList sound;
  CQmvNodeList video;

  bool Open(const std::string& path) {
    std::array<std::uint8_t, kQmvHeaderBytes> bytes{};
    if (!file.Open(path) || !file.ReadAt(0, bytes)) return false;
    const auto parsed = ParseQmvHeader(bytes, QmvStart::kLocal);
    if (!parsed) return false;
    header = *parsed;
    CNoListener listener;
    CQmvStreamWalk(file, header, sound, video, listener).RunLocal(std::stop_token{});
    return sound.Count() > 0 && video.Count() > 0;
  }
};

// Seconds to decode every video record; nothing when a decode fails.
std::optional<double> DecodeVideo(const Indexed& movie) {
  auto decoder = InstalledAviVideoDecoder()();
  if (!decoder || !decoder->Open(Rgb24Format(kWidth, kHeight))) return std::nullopt;
  CQmvPicture picture(kWidth, kHeight, std::move(decoder), {});
  std::vector<std::uint8_t> payload;
  const auto start = Clock::now();
  for (std::uint32_t n = 1; n <= movie.video.Count(); ++n) {
    const QmvNode node = *movie.video.At(n);
    payload.resize(node.length);
    if (!movie.file.ReadAt(node.position, payload) || !picture.Decode(payload, node.flags)) return std::nullopt;
  }
  benchmark::DoNotOptimize(picture.Copy());
  return Seconds(Clock::now() - start);
}

// Seconds to decode every sound record; nothing when a chunk fails.
std::optional<double> DecodeSound(const Indexed& movie) {
  CAcmAudioCodec codec;
  if (!codec.ProbeDecoder() || !codec.OpenDecoder()) return std::nullopt;
  std::vector<std::uint8_t> payload;
  std::vector<std::uint8_t> pcm(CAcmAudioCodec::kDestinationBytes);
  const auto start = Clock::now();
  for (std::uint32_t n = 1; n <= movie.sound.Count(); ++n) {
    const QmvNode node = *movie.sound.At(n);
    payload.resize(node.length);
    std::uint32_t converted = 0;
    if (!movie.file.ReadAt(node.position, payload) ||
        !codec.Convert(payload.data(), pcm.data(), node.length, converted))
      return std::nullopt;
  }
  benchmark::DoNotOptimize(pcm.data());
  return Seconds(Clock::now() - start);
}

std::optional<double> TimeCommand(const std::string& command) {
  const auto start = Clock::now();
  if (std::system(command.c_str()) != 0) return std::nullopt;
  return Seconds(Clock::now() - start);
}

void BM_DecodePerMovieSecond(benchmark::State& state) {
  const Movie& movie = TwentySeconds();
  Indexed indexed;
  if (movie.qmv.empty() || !indexed.Open(movie.qmv)) {
    state.SkipWithError("the movie could not be made (XviD or AC-3 missing?)");
    return;
  }
  const std::string ffmpeg = "ffmpeg -nostdin -v quiet -i '" + movie.avi + "' -f null -";
  const std::string ffmpegBgr = "ffmpeg -nostdin -v quiet -threads 1 -i '" + movie.avi + "' -pix_fmt bgr24 -f null -";
  double video = 0, sound = 0, theirs = 0, theirsBgr = 0;
  for (auto _ : state) {
    const auto v = DecodeVideo(indexed);
    const auto s = DecodeSound(indexed);
    const auto f = TimeCommand(ffmpeg);
    const auto b = TimeCommand(ffmpegBgr);
    if (!v || !s || !f || !b) {
      state.SkipWithError(!v ? "a picture failed" : !s ? "a sound chunk failed" : "ffmpeg failed");
      break;
    }
    state.SetIterationTime(*v + *s);
    video += *v;
    sound += *s;
    theirs += *f;
    theirsBgr += *b;
  }
  const double perSecond =
      1000 / kMovieSeconds / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["video_ms"] = video * perSecond;
  state.counters["sound_ms"] = sound * perSecond;
  state.counters["engine_ms"] = (video + sound) * perSecond;
  state.counters["ffmpeg_ms"] = theirs * perSecond;
  state.counters["ffmpeg_bgr_ms"] = theirsBgr * perSecond;
  state.counters["ratio"] = theirs > 0 ? (video + sound) / theirs : 0;
}

void BM_TimeToFirstPicture(benchmark::State& state) {
  const Movie& movie = TwentySeconds();
  if (movie.qmv.empty()) {
    state.SkipWithError("the movie could not be made (XviD or AC-3 missing?)");
    return;
  }
  CNoSound output;
  for (auto _ : state) {
    CFirstPictureWatch watch;
    CQmvPlayer player(watch.Parts(output));
    const auto start = Clock::now();
    if (!player.StartLocal(movie.qmv)) {
      state.SkipWithError("the movie would not start");
      break;
    }
    const bool inTime = watch.Wait(std::chrono::seconds(10));
    state.SetIterationTime(Seconds(Clock::now() - start));
    player.Close();
    if (!inTime) {
      state.SkipWithError("no first picture within 10 s");
      break;
    }
  }
}

}  // namespace

BENCHMARK(BM_DecodePerMovieSecond)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimeToFirstPicture)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
