// AC-3 decoding in 250 ms blocks per second: our decoder layer (12000-byte
// chunks to 48000-byte blocks) beside FFmpeg's decoder fed the same stream's
// 1536-byte frames directly, with the same conversion to 16-bit samples.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/ac3_bench_signal.h"
#include "platform/ac3_decoder.h"
#include "platform/ac3_encoder.h"
#include "platform/ac3_format.h"
#include "platform/ffmpeg_handles.h"

namespace {

std::vector<std::uint8_t> BenchStream() {
  const auto pcm = BenchPcm();
  CAc3Encoder encoder;
  encoder.Open();
  std::vector<std::uint8_t> stream(pcm.size() / 4);
  encoder.Encode(pcm, stream);
  return stream;
}

}  // namespace

static void BM_Ac3DecodeLayer(benchmark::State& state) {
  const auto stream = BenchStream();
  std::vector<std::uint8_t> block(kBenchBlockFrames * 4);
  for (auto _ : state) {
    CAc3Decoder decoder;
    if (!decoder.Open()) state.SkipWithError("no AC-3 decoder");
    for (int chunk = 0; chunk < kBenchBlocks; ++chunk)
      decoder.Decode({stream.data() + static_cast<std::size_t>(chunk) * kBenchBlockFrames, kBenchBlockFrames}, block);
    benchmark::DoNotOptimize(block.data());
  }
  state.SetItemsProcessed(state.iterations() * kBenchBlocks);
}
BENCHMARK(BM_Ac3DecodeLayer)->Unit(benchmark::kMillisecond);

static void BM_Ac3DecodeFfmpegDirect(benchmark::State& state) {
  const auto stream = BenchStream();
  std::vector<std::int16_t> out(kAc3FrameSamples * 2);
  for (auto _ : state) {
    const AVCodec* codec = avcodec_find_decoder_by_name("ac3");
    AvCodecContextPtr context(avcodec_alloc_context3(codec));
    if (avcodec_open2(context.get(), codec, nullptr) < 0) state.SkipWithError("no AC-3 decoder");
    AvFramePtr frame(av_frame_alloc());
    AvPacketPtr packet(av_packet_alloc());
    for (std::size_t at = 0; at + kAc3FrameBytes <= stream.size(); at += kAc3FrameBytes) {
      av_new_packet(packet.get(), kAc3FrameBytes);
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
  }
  state.SetItemsProcessed(state.iterations() * kBenchBlocks);
}
BENCHMARK(BM_Ac3DecodeFfmpegDirect)->Unit(benchmark::kMillisecond);
