// AC-3 decoding of a 10 s stream (40 blocks of 250 ms): our decoder layer,
// fed 12000-byte chunks that it turns into 48000-byte blocks (its frame
// search, carries and CRC check included), beside FFmpeg's decoder fed the
// stream's 1536-byte frames directly in a fresh packet each, with the same
// conversion to interleaved 16-bit samples. Each run opens its decoder and
// decodes the whole stream; the two sides run alternately (each going first
// in every other pair), 21 runs each.
// Each side's min and median seconds and, last, vs_ffmpeg_direct: the
// layer's speed as a share of FFmpeg's (FFmpeg's minimum time over the
// layer's; 1 means as fast).
//
// Pin it for steadier figures: taskset -c 2 ac3_decode_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "bench/ac3_bench_signal.h"
#include "bench/alternated_runs.h"
#include "platform/ac3_decoder.h"
#include "platform/ac3_encoder.h"
#include "platform/ac3_format.h"
#include "platform/ffmpeg_handles.h"

namespace {

constexpr int kRuns = 21;

std::vector<std::uint8_t> BenchStream() {
  const auto pcm = BenchPcm();
  CAc3Encoder encoder;
  encoder.Open();
  std::vector<std::uint8_t> stream(pcm.size() / 4);
  encoder.Encode(pcm, stream);
  return stream;
}

// The stream through the layer, chunk by chunk into one block; false when
// there is no decoder.
[[gnu::noinline]] bool DecodeThroughLayer(const std::vector<std::uint8_t>& stream, std::vector<std::uint8_t>& block) {
  CAc3Decoder decoder;
  if (!decoder.Open()) return false;
  for (int chunk = 0; chunk < kBenchBlocks; ++chunk)
    decoder.Decode({stream.data() + static_cast<std::size_t>(chunk) * kBenchBlockFrames, kBenchBlockFrames}, block);
  benchmark::DoNotOptimize(block.data());
  return true;
}

// The stream through FFmpeg's decoder frame by frame, each frame's samples
// converted into out; false when there is no decoder.
[[gnu::noinline]] bool DecodeDirect(const std::vector<std::uint8_t>& stream, std::vector<std::int16_t>& out) {
  const AVCodec* codec = avcodec_find_decoder_by_name("ac3");
  if (codec == nullptr) return false;
  AvCodecContextPtr context(avcodec_alloc_context3(codec));
  if (avcodec_open2(context.get(), codec, nullptr) < 0) return false;
  AvFramePtr frame(av_frame_alloc());
  AvPacketPtr packet(av_packet_alloc());
  for (std::size_t at = 0; at + kAc3FrameBytes <= stream.size(); at += kAc3FrameBytes) {
    if (av_new_packet(packet.get(), kAc3FrameBytes) < 0) return false;
    std::memcpy(packet->data, stream.data() + at, kAc3FrameBytes);
    avcodec_send_packet(context.get(), packet.get());
    av_packet_unref(packet.get());
    while (avcodec_receive_frame(context.get(), frame.get()) == 0) {
      const auto* left = reinterpret_cast<const float*>(frame->extended_data[0]);
      const auto* right = reinterpret_cast<const float*>(frame->extended_data[1]);
      for (int i = 0; i < frame->nb_samples; ++i) {
        out[2 * i] = Pcm16FromFloat(left[i]);
        out[2 * i + 1] = Pcm16FromFloat(right[i]);
      }
      av_frame_unref(frame.get());
    }
  }
  benchmark::DoNotOptimize(out.data());
  return true;
}

// Seconds the call takes.
template <typename Work>
double Seconds(Work work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

static void BM_Ac3DecodeLayerVersusFfmpegDirect(benchmark::State& state) {
  const auto stream = BenchStream();
  std::vector<std::uint8_t> block(static_cast<std::size_t>(kBenchBlockFrames) * kAc3PcmFrameBytes);
  std::vector<std::int16_t> frameSamples(static_cast<std::size_t>(kAc3FrameSamples) * kAc3Channels);
  CRunTimes layer;
  CRunTimes direct;
  for (auto _ : state) {
    bool ok = true;
    const auto runLayer = [&] { layer.Add(Seconds([&] { ok = DecodeThroughLayer(stream, block) && ok; })); };
    const auto runDirect = [&] { direct.Add(Seconds([&] { ok = DecodeDirect(stream, frameSamples) && ok; })); };
    // Each side goes first in every other pair.
    for (int run = 0; run < kRuns && ok; ++run) {
      if (run % 2 == 0) {
        runLayer();
        runDirect();
      } else {
        runDirect();
        runLayer();
      }
    }
    if (!ok) state.SkipWithError("no AC-3 decoder");
  }
  ReportSide(state, "layer", layer);
  ReportSide(state, "ffmpeg_direct", direct);
  ReportRatio(state, "ffmpeg_direct", direct, layer);
}
BENCHMARK(BM_Ac3DecodeLayerVersusFfmpegDirect)->Unit(benchmark::kMillisecond)->Iterations(1);
