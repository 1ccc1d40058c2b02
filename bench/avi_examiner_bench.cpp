// Inspection and index rebuild of a 1 GB movie of the suite whose index was
// lost (cut off inside its last chunks), side by side with the ffmpeg command
// a user would try instead: ffmpeg -i damaged.avi -c copy repaired.avi.
// The movie is written once into the temp folder (pass-through chunks of
// random bytes with MPEG-4 picture start codes, 12000-byte sound chunks) and
// deleted at exit. Figures are bytes of the damaged file per second, with
// the file in the page cache.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "drovi/avi_tools/avi_repair_job.h"
#include "media/avi_header_image.h"
#include "media/avi_examiner.h"
#include "media/avi_writer.h"

namespace {

constexpr uint64_t kMovieBytes = 1ull << 30;
constexpr uint32_t kVideoChunkBytes = 20000;
constexpr uint32_t kAudioChunkBytes = 12000;

class CBenchMovie {
 public:
  CBenchMovie() {
    m_folder = std::filesystem::temp_directory_path() / ("avi_examiner_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_folder);
    m_damaged = (m_folder / "damaged.avi").string();
    m_repaired = (m_folder / "repaired.avi").string();
    Write();
  }
  ~CBenchMovie() {
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }
  const std::string& Damaged() const { return m_damaged; }
  const std::string& Repaired() const { return m_repaired; }
  uint64_t Bytes() const { return m_bytes; }
  bool Ok() const { return m_bytes > 0; }

 private:
  void Write() {
    std::mt19937 random(7);
    std::vector<uint8_t> video(kVideoChunkBytes);
    std::vector<uint8_t> audio(kAudioChunkBytes);
    for (auto& byte : video) byte = static_cast<uint8_t>(random());
    for (auto& byte : audio) byte = static_cast<uint8_t>(random());
    // A picture start code, the coding type set per frame below.
    video[0] = 0;
    video[1] = 0;
    video[2] = 1;
    video[3] = 0xB6;
    CAviWriter writer(Rgb24Format(640, 480), 40000, 25000);
    if (!writer.OpenFile(m_damaged)) return;
    uint64_t written = CAviHeaderImage::kBytes;
    for (int frame = 0; written < kMovieBytes; ++frame) {
      const bool key = frame % 10 == 0;
      video[4] = key ? 0x00 : 0x40;
      writer.WriteCompressedFrame(video.data(), kVideoChunkBytes, key ? kAviIndexKeyFrame : 0);
      written += 8 + kVideoChunkBytes;
      if (frame % 6 == 5) {
        writer.WriteEncodedAudio(audio.data(), kAudioChunkBytes);
        written += 8 + kAudioChunkBytes;
      }
    }
    const uint32_t movieListSize = writer.MovieListSize();
    writer.WriteIndex();
    if (!writer.Close()) return;
    // Lose the index and the end of the last chunk.
    const uint64_t cut = CAviHeaderImage::kBytes - 4 + movieListSize - 100;
    if (::truncate(m_damaged.c_str(), static_cast<off_t>(cut)) != 0) return;
    m_bytes = cut;
  }

  std::filesystem::path m_folder;
  std::string m_damaged;
  std::string m_repaired;
  uint64_t m_bytes = 0;
};

// The movie, or nothing (and the run skipped) when it could not be written.
CBenchMovie* MovieOrSkip(benchmark::State& state) {
  static CBenchMovie movie;
  if (movie.Ok()) return &movie;
  state.SkipWithError("the movie could not be written");
  return nullptr;
}

// The output's size (to compare what each tool kept), then the output goes.
void NoteOutput(benchmark::State& state, const CBenchMovie& movie) {
  std::error_code error;
  state.counters["output_MB"] = static_cast<double>(std::filesystem::file_size(movie.Repaired(), error)) / 1e6;
  std::remove(movie.Repaired().c_str());
}

void BM_Inspect(benchmark::State& state) {
  CBenchMovie* found = MovieOrSkip(state);
  if (found == nullptr) return;
  CBenchMovie& movie = *found;
  for (auto _ : state) {
    CAviInspector inspector;
    benchmark::DoNotOptimize(inspector.Inspect(movie.Damaged()));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * movie.Bytes()));
}

void BM_Repair(benchmark::State& state) {
  CBenchMovie* found = MovieOrSkip(state);
  if (found == nullptr) return;
  CBenchMovie& movie = *found;
  for (auto _ : state) {
    CAviInspector inspector;
    inspector.Inspect(movie.Damaged());
    const bool repaired = inspector.RepairBegin(movie.Repaired()) && inspector.RepairCopyChunks() &&
                          inspector.RepairWriteIndex() && inspector.RepairFinish();
    if (!repaired) state.SkipWithError(inspector.ErrorText().c_str());
    state.PauseTiming();
    NoteOutput(state, movie);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * movie.Bytes()));
}

// The information dialog's road: the repair job's worker with its cancel
// checks, the progress read as the dialog's timer reads it, the temporary
// file and the rename.
void BM_RepairJob(benchmark::State& state) {
  CBenchMovie* found = MovieOrSkip(state);
  if (found == nullptr) return;
  CBenchMovie& movie = *found;
  for (auto _ : state) {
    CAviInspector inspector;
    inspector.Inspect(movie.Damaged());
    CAviRepairJob job(inspector, movie.Repaired());
    if (!job.Start()) state.SkipWithError(job.ErrorText().c_str());
    while (!job.IsFinished()) {
      benchmark::DoNotOptimize(job.ProgressText());
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    job.Wait();
    if (job.State() != CAviRepairJob::EState::kDone) state.SkipWithError(job.ErrorText().c_str());
    state.PauseTiming();
    NoteOutput(state, movie);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * movie.Bytes()));
}

void BM_FfmpegStreamCopy(benchmark::State& state) {
  CBenchMovie* found = MovieOrSkip(state);
  if (found == nullptr) return;
  CBenchMovie& movie = *found;
  const std::string command = "ffmpeg -nostdin -v quiet -y -i '" + movie.Damaged() + "' -c copy '" +
                              movie.Repaired() + "'";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("ffmpeg failed");
    state.PauseTiming();
    NoteOutput(state, movie);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * movie.Bytes()));
}

}  // namespace

BENCHMARK(BM_Inspect)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_Repair)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_RepairJob)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_FfmpegStreamCopy)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
