// How long a running lecture's frame capture waits for the board while a
// board of 10 pages, a 640 × 480 picture on each, is saved: a capture thread
// takes the board's lock every 10 ms as the frame producer does; the figure
// "longest_wait_ms" is its longest wait during one save (40 ms is one frame
// of a 25-frames-a-second lecture).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "drovi/whiteboard/board_file.h"
#include "drovi/whiteboard/board_model.h"
#include "drovi/whiteboard/picture_shape.h"
#include "drovi/whiteboard/shape_list.h"

namespace {

using Clock = std::chrono::steady_clock;

void FillBoard(CBoardModel& model) {
  auto lock = model.Lock();
  for (int p = 0; p < 10; ++p) {
    CShapeList& page = p == 0 ? model.CurrentPage() : model.AddPage();
    CPictureShape* picture = page.AddBlankPicture(640, 480);
    uint8_t* bits = picture->Image().Bits();
    const int stride = picture->Image().Stride();
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640 * 3; ++x) bits[y * stride + x] = static_cast<uint8_t>((x * 7 + y * 3 + p * 11) ^ (x >> 3));
  }
}

void BM_LongestFrameWaitDuringABoardSave(benchmark::State& state) {
  CBoardModel model;
  FillBoard(model);
  double longestMs = 0;
  for (auto _ : state) {
    std::atomic<bool> saving{true};
    double longest = 0;
    std::thread capture([&] {
      while (saving) {
        const auto asked = Clock::now();
        { auto lock = model.Lock(); }
        longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - asked).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    });
    benchmark::DoNotOptimize(BuildBoardFile(model));
    saving = false;
    capture.join();
    longestMs = std::max(longestMs, longest);
  }
  state.counters["longest_wait_ms"] = longestMs;
}
BENCHMARK(BM_LongestFrameWaitDuringABoardSave)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
