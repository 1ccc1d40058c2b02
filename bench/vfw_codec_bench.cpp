// Frames a second through CVfwCodec, and through libxvidcore called directly
// with the same settings, at 640 × 480 and 1280 × 720. The last row sets the
// two decoders side by side: eleven alternated runs of each, every run the
// same 160 chunks into the same picture; it gives each side's minimum and
// median seconds and, last, vs_xvid_direct: libxvidcore's time over the
// layer's (the minima), so 1 means the layer decodes as fast as the library.
// Both decoders read the same chunks, held as the suite's movie readers hold
// them (zero bytes behind each), and the layer is called as those readers
// call it.
#include <benchmark/benchmark.h>
#include <xvid.h>

#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

#include "bench/alternated_runs.h"
#include "media/vfw_codec.h"
#include "platform/video_codec.h"

namespace {

// A few distinct moving pictures (bottom-up BGR), cycled through.
std::vector<std::vector<uint8_t>> Scene(int width, int height, int count = 16) {
  std::vector<std::vector<uint8_t>> pictures;
  const uint32_t stride = DibStride(width, 24);
  for (int frame = 0; frame < count; ++frame) {
    std::vector<uint8_t> picture(stride * height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        uint8_t* p = picture.data() + y * stride + x * 3;
        const bool box = x >= frame * 12 && x < frame * 12 + 120 && y >= height / 3 && y < height / 3 + 120;
        p[0] = box ? 230 : static_cast<uint8_t>(x * 200 / width);
        p[1] = box ? 230 : static_cast<uint8_t>(y * 200 / height);
        p[2] = static_cast<uint8_t>((x ^ y) & 0x3F);
      }
    }
    pictures.push_back(std::move(picture));
  }
  return pictures;
}

// A chunk as the suite's movie readers hold it: zero bytes behind it for
// decoders that read ahead.
struct PaddedChunk {
  std::vector<uint8_t> bytes;  // the chunk, then kVideoChunkPaddingBytes zeros
  size_t size = 0;
  std::span<const uint8_t> Chunk() const { return {bytes.data(), size}; }
};

std::vector<PaddedChunk> Compress(int width, int height, const std::vector<std::vector<uint8_t>>& scene) {
  CVfwCodec codec;
  codec.OpenCompressor(kFourCCXvid, Rgb24Format(width, height));
  std::vector<PaddedChunk> chunks;
  std::vector<uint8_t> output(codec.MaxCompressedSize());
  for (const std::vector<uint8_t>& picture : scene) {
    uint32_t size = 0, key = 0;
    codec.CompressFrame(picture, output, size, key);
    PaddedChunk chunk;
    chunk.bytes.assign(output.begin(), output.begin() + size);
    chunk.bytes.resize(size + kVideoChunkPaddingBytes, 0);
    chunk.size = size;
    chunks.push_back(std::move(chunk));
  }
  return chunks;
}

// How the movie readers call the layer: padded chunks into the one picture
// buffer they keep.
constexpr VideoDecodeBuffers kReaderBuffers{.chunkPadded = true, .pictureKept = true};

void BM_VfwCodecEncode(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const auto scene = Scene(width, height);
  CVfwCodec codec;
  if (!codec.OpenCompressor(kFourCCXvid, Rgb24Format(width, height))) {
    state.SkipWithError("no XviD");
    return;
  }
  std::vector<uint8_t> output(codec.MaxCompressedSize());
  size_t i = 0, bytes = 0;
  for (auto _ : state) {
    uint32_t size = 0, key = 0;
    codec.CompressFrame(scene[i++ % scene.size()], output, size, key);
    bytes += size;
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["kbit/frame"] = static_cast<double>(bytes) * 8 / 1000 / static_cast<double>(state.iterations());
}

void BM_VfwCodecDecode(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const auto chunks = Compress(width, height, Scene(width, height));
  CVfwCodec codec;
  codec.OpenDecompressor(kFourCCXvid, Rgb24Format(width, height));
  std::vector<uint8_t> picture(DibImageBytes(Rgb24Format(width, height)));
  size_t i = 0;
  for (auto _ : state) {
    const size_t n = i++ % chunks.size();  // the sequence restarts at a key frame
    codec.DecompressFrame(chunks[n].Chunk(), picture, n % 10 == 0 ? CVfwCodec::kKeyFrameFlag : 0, kReaderBuffers);
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// libxvidcore with the settings of the XviD layer, without CVfwCodec.
void BM_XvidDirectEncode(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const auto scene = Scene(width, height);
  xvid_gbl_init_t init{};
  init.version = XVID_VERSION;
  xvid_global(nullptr, XVID_GBL_INIT, &init, nullptr);
  xvid_plugin_single_t single{};
  single.version = XVID_VERSION;
  single.bitrate = static_cast<int>(DefaultVideoBitRate(width, height, 40000));
  xvid_enc_plugin_t plugins[1] = {{xvid_plugin_single, &single}};
  xvid_enc_create_t create{};
  create.version = XVID_VERSION;
  create.width = width;
  create.height = height;
  create.num_plugins = 1;
  create.plugins = plugins;
  create.fincr = 1;
  create.fbase = 25;
  create.max_key_interval = 10;
  xvid_encore(nullptr, XVID_ENC_CREATE, &create, nullptr);
  std::vector<uint8_t> output(width * height * 6 + 1024);
  size_t i = 0;
  for (auto _ : state) {
    xvid_enc_frame_t frame{};
    frame.version = XVID_VERSION;
    frame.input.csp = XVID_CSP_BGR | XVID_CSP_VFLIP;
    frame.input.plane[0] = const_cast<uint8_t*>(scene[i++ % scene.size()].data());
    frame.input.stride[0] = static_cast<int>(DibStride(width, 24));
    frame.vop_flags = XVID_VOP_HALFPEL | XVID_VOP_INTER4V;
    frame.motion = XVID_ME_ADVANCEDDIAMOND16 | XVID_ME_HALFPELREFINE16 | XVID_ME_ADVANCEDDIAMOND8 |
                   XVID_ME_HALFPELREFINE8 | XVID_ME_CHROMA_PVOP;
    frame.bitstream = output.data();
    frame.length = static_cast<int>(output.size());
    benchmark::DoNotOptimize(xvid_encore(create.handle, XVID_ENC_ENCODE, &frame, nullptr));
  }
  xvid_encore(create.handle, XVID_ENC_DESTROY, nullptr, nullptr);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// One chunk through libxvidcore into picture (a stream header may precede
// the picture), as a program calling the library itself decodes.
void DirectDecode(void* handle, std::span<const uint8_t> chunk, int width, std::vector<uint8_t>& picture) {
  const uint8_t* data = chunk.data();
  int left = static_cast<int>(chunk.size());
  while (left > 0) {
    xvid_dec_frame_t frame{};
    frame.version = XVID_VERSION;
    frame.bitstream = const_cast<uint8_t*>(data);
    frame.length = left;
    frame.output.csp = XVID_CSP_BGR | XVID_CSP_VFLIP;
    frame.output.plane[0] = picture.data();
    frame.output.stride[0] = static_cast<int>(DibStride(width, 24));
    xvid_dec_stats_t stats{};
    stats.version = XVID_VERSION;
    const int used = xvid_decore(handle, XVID_DEC_DECODE, &frame, &stats);
    if (used <= 0 || stats.type > 0) break;
    data += used;
    left -= used;
  }
}

void* StartDirectDecoder() {
  xvid_dec_create_t create{};
  create.version = XVID_VERSION;
  xvid_decore(nullptr, XVID_DEC_CREATE, &create, nullptr);
  return create.handle;
}

void BM_XvidDirectDecode(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const auto chunks = Compress(width, height, Scene(width, height));
  void* handle = StartDirectDecoder();
  std::vector<uint8_t> picture(DibImageBytes(Rgb24Format(width, height)));
  size_t i = 0;
  for (auto _ : state) DirectDecode(handle, chunks[i++ % chunks.size()].Chunk(), width, picture);
  xvid_decore(handle, XVID_DEC_DESTROY, nullptr, nullptr);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Seconds to decode kRunFrames chunks, the scene's chunks over and over from
// its first key frame.
constexpr size_t kRunFrames = 160;

template <typename DecodeOne>
double RunSeconds(size_t chunkCount, DecodeOne decodeOne) {
  const auto start = std::chrono::steady_clock::now();
  for (size_t i = 0; i < kRunFrames; ++i) decodeOne(i % chunkCount);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_XvidDecodeLayerVsDirect(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const auto chunks = Compress(width, height, Scene(width, height));
  CVfwCodec codec;
  if (!codec.OpenDecompressor(kFourCCXvid, Rgb24Format(width, height))) {
    state.SkipWithError("no XviD");
    return;
  }
  void* handle = StartDirectDecoder();
  std::vector<uint8_t> layerPicture(DibImageBytes(Rgb24Format(width, height)));
  std::vector<uint8_t> directPicture(layerPicture.size());
  const auto runLayer = [&] {
    return RunSeconds(chunks.size(), [&](size_t n) {
      codec.DecompressFrame(chunks[n].Chunk(), layerPicture, n % 10 == 0 ? CVfwCodec::kKeyFrameFlag : 0,
                            kReaderBuffers);
    });
  };
  const auto runDirect = [&] {
    return RunSeconds(chunks.size(), [&](size_t n) { DirectDecode(handle, chunks[n].Chunk(), width, directPicture); });
  };
  CRunTimes layer, direct;
  bool layerFirst = true;  // each side goes first every other run
  for (auto _ : state) {
    double layerSeconds = 0, directSeconds = 0;
    if (layerFirst) {
      layerSeconds = runLayer();
      directSeconds = runDirect();
    } else {
      directSeconds = runDirect();
      layerSeconds = runLayer();
    }
    layerFirst = !layerFirst;
    layer.Add(layerSeconds);
    direct.Add(directSeconds);
    state.SetIterationTime(layerSeconds);
  }
  xvid_decore(handle, XVID_DEC_DESTROY, nullptr, nullptr);
  if (layerPicture != directPicture) state.SkipWithError("the two decoders gave different pictures");
  ReportSide(state, "layer", layer);
  ReportSide(state, "xvid_direct", direct);
  ReportRatio(state, "xvid_direct", direct, layer);
}

}  // namespace

BENCHMARK(BM_VfwCodecEncode)->Args({640, 480})->Args({1280, 720})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XvidDirectEncode)->Args({640, 480})->Args({1280, 720})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VfwCodecDecode)->Args({640, 480})->Args({1280, 720})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XvidDirectDecode)->Args({640, 480})->Args({1280, 720})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XvidDecodeLayerVsDirect)
    ->Args({640, 480})
    ->Args({1280, 720})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(11)
    ->UseManualTime();
