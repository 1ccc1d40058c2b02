// Blocks handed between two threads through the bounded queue, per second.
#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

#include "platform/locked_queue.h"

static void BM_LockedQueueHandOff(benchmark::State& state) {
  const size_t capacity = static_cast<size_t>(state.range(0));
  for (auto _ : state) {
    CLockedQueue<std::vector<char>> queue(capacity);
    constexpr int kBlocks = 2000;
    // Each iteration gets a fresh queue and producer; the jthread joins at the end of the loop
    // body, after all 2000 pops, and Push receives its stop token.
    std::jthread producer([&](std::stop_token stop) {
      for (int i = 0; i < kBlocks; ++i) queue.Push(std::vector<char>(48000), stop);
    });
    for (int i = 0; i < kBlocks; ++i) benchmark::DoNotOptimize(queue.Pop());
  }
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_LockedQueueHandOff)->Arg(4)->Arg(64);
