// Saving a picture block of 100 pictures of 640 × 480 from the maker's work
// file (read, drawn on the block's canvas, written beside the target and
// renamed): MB/s of the saved file and x_cp, the save's time ÷ the time of
// `cp` copying the saved file.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/cp_seconds.h"
#include "drovitong/makers/block_save.h"
#include "drovitong/makers/picture_work_file.h"

namespace {

constexpr int kPictures = 100;
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Owns a temporary folder holding a work file with 100 generated pictures; offsets records, in
// append order, where each picture starts, for the save to read back. ok turns false at the first
// failed step, which also stops further appends.
struct BenchBlock {
  BenchBlock() {
    folder = std::filesystem::temp_directory_path() / ("orvanta-block-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ok = work.Create(folder.string() + "/");
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight * 3);
    for (int i = 0; ok && i < kPictures; ++i) {
      // Gives each picture its own byte pattern, b × 7 + i, so no two pictures are alike.
      for (std::size_t b = 0; b < pixels.size(); ++b) pixels[b] = static_cast<std::uint8_t>(b * 7 + i);
      const auto offset = work.Append(kWidth, kHeight, pixels);
      ok = offset.has_value();
      if (ok) offsets.push_back(*offset);
    }
  }
  // Closes the work file, then removes the folder and everything in it, ignoring any errors.
  ~BenchBlock() {
    work.Close();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::string Path() const { return (folder / "block.pbl").string(); }

  // Copies the saved block beside itself, so it only makes sense after a save has written Path().
  double CpSeconds() const { return BestCpSeconds(Path(), (folder / "copy.pbl").string()); }

  std::filesystem::path folder;
  CPictureWorkFile work;
  std::vector<std::uint64_t> offsets;
  bool ok = false;
};

void BM_SaveBlock(benchmark::State& state) {
  BenchBlock block;
  if (!block.ok) return state.SkipWithError("the work file was not written");
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (SavePictureBlock(block.Path(), kWidth, kHeight, block.offsets, block.work, {}) != EBlockSaveResult::kSaved)
      return state.SkipWithError("the save failed");
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  // Averages over the timed saves; the size is read from the file the last save wrote.
  const double perSave = seconds / static_cast<double>(state.iterations());
  const double megabytes = static_cast<double>(std::filesystem::file_size(block.Path())) / 1e6;
  const double cp = block.CpSeconds();
  state.counters["MB_per_s"] = megabytes / perSave;
  state.counters["cp_MB_per_s"] = megabytes / cp;
  // Above 1 means the save is slower than cp copying the same file: 0.3 s per save against 0.1 s
  // for cp gives 3.
  state.counters["x_cp"] = perSave / cp;
}
BENCHMARK(BM_SaveBlock)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
