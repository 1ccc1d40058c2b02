// Composing one time slot on a 640 × 480 stage with N placements of
// 320 × 240 still pictures spread over it: every second one transparent,
// every third one grey, every fourth one combined by a raster operation
// (SRCAND, SRCPAINT, NOTSRCCOPY in turn). The figure to hold against is the
// frame period: 40 ms at 25 frames a second, 33.4 ms at 30. A movie's
// sequential decode adds its own time (tong_video_object_bench). For a
// comparison, the same overlays as an ffmpeg filter chain, one thread:
//   ffmpeg -filter_complex "color=c=black:s=640x480:r=25:d=20,format=bgr24[b0];
//     testsrc=s=320x240:r=25:d=20,format=bgr24,split=N[p1]…[pN];
//     [b0][p1]overlay=x=…:y=…:format=rgb[b1];…" -map "[bN]" -threads 1
//     -filter_threads 1 -f null -
// timed over its 500 frames.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "drovitong/compose/raster_operation.h"
#include "drovitong/compose/stage_composition.h"

namespace {

constexpr int kStageWidth = 640;
constexpr int kStageHeight = 480;
constexpr int kWidth = 320;
constexpr int kHeight = 240;

class CBenchPicture : public CTimelineObject {
 public:
  explicit CBenchPicture(int seed) : CTimelineObject(kTimelinePicture) {
    AllocatePicture(kWidth, kHeight);
    // A gradient with black squares, so transparency has holes to show.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        std::uint8_t* p = m_picture.data() + (static_cast<std::size_t>(y) * kWidth + x) * 3;
        const bool hole = (x / 16 + y / 16 + seed) % 3 == 0;
        p[0] = hole ? 0 : static_cast<std::uint8_t>(x + seed * 17);
        p[1] = hole ? 0 : static_cast<std::uint8_t>(y + seed * 29);
        p[2] = hole ? 0 : static_cast<std::uint8_t>(x + y);
      }
  }
  CPictureLease PictureFor(const CActionNode& node, EPictureRoad road) override {
    CTimelineObject::PictureFor(node, road);
    return LeasePicture(std::unique_lock(m_pictureMutex));
  }
};

void BM_ComposeSlot(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<CBenchPicture>> objects;
  CTimeSlot slot(1);
  const std::int32_t operations[] = {kRasterSrcAnd, kRasterSrcPaint, kRasterNotSrcCopy};
  for (int i = 0; i < count; ++i) {
    objects.push_back(std::make_unique<CBenchPicture>(i));
    objects.back()->SetLayer(i + 1);
    CActionNode& node = slot.AddPlacement((i * 97) % (kStageWidth - kWidth / 2) - kWidth / 4,
                                          (i * 61) % (kStageHeight - kHeight / 2) - kHeight / 4, 0,
                                          objects.back().get());
    node.transparent = i % 2;
    node.blackAndWhite = i % 3 == 2 ? 1 : 0;
    if (i % 4 == 3) node.rasterOperation = operations[(i / 4) % 3];
  }
  std::vector<std::uint8_t> stage(static_cast<std::size_t>(kStageWidth) * kStageHeight * 3);
  CStageComposer composer;
  composer.SetStage(stage, kStageWidth, kStageHeight);
  for (auto _ : state) {
    composer.ComposeSlot(slot);
    benchmark::DoNotOptimize(stage.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComposeSlot)->Arg(1)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
