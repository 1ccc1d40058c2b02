// AC-3 encoding in 250 ms blocks per second: our encoder layer (48000-byte
// blocks to 12000-byte chunks) beside FFmpeg's encoder fed 1536-sample
// frames directly with the same samples.
#include <benchmark/benchmark.h>

#include "bench/ac3_bench_signal.h"
#include "platform/ac3_encoder.h"
#include "platform/ac3_format.h"
#include "platform/ffmpeg_handles.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

// Times the encoder layer over the whole signal, with a fresh encoder opened in each iteration so
// its setup is counted too.
static void BM_Ac3EncodeLayer(benchmark::State& state) {
  const auto pcm = BenchPcm();
  // One output buffer shared by every block, so each block's encoding replaces the one before it.
  std::vector<std::uint8_t> chunk(kBenchBlockFrames);
  for (auto _ : state) {
    CAc3Encoder encoder;
    if (!encoder.Open()) state.SkipWithError("no AC-3 encoder");
    // Block b starts at byte b × 12000 × 4 and spans one 48000-byte block; block 1, for example,
    // starts at byte 48000.
    for (int block = 0; block < kBenchBlocks; ++block)
      encoder.Encode({pcm.data() + static_cast<std::size_t>(block) * kBenchBlockFrames * 4, kBenchBlockFrames * 4u},
                     chunk);
    benchmark::DoNotOptimize(chunk.data());
  }
  // Counts the 40 blocks of each iteration as items, so items per second reads as 250 ms blocks
  // encoded per second.
  state.SetItemsProcessed(state.iterations() * kBenchBlocks);
}
BENCHMARK(BM_Ac3EncodeLayer)->Unit(benchmark::kMillisecond);

static void BM_Ac3EncodeFfmpegDirect(benchmark::State& state) {
  const auto pcm = BenchPcm();
  const auto* samples = reinterpret_cast<const std::int16_t*>(pcm.data());
  // Each stereo 16-bit frame takes 4 bytes, so 1920000 bytes give 480000 frames.
  const std::size_t totalFrames = pcm.size() / 4;
  for (auto _ : state) {
    const AVCodec* codec = avcodec_find_encoder_by_name("ac3");
    AvCodecContextPtr context(avcodec_alloc_context3(codec));
    // The encoder is set up for planar float input, so the interleaved 16-bit samples are split by
    // channel and scaled in the loop below.
    context->sample_fmt = AV_SAMPLE_FMT_FLTP;
    context->sample_rate = kAc3SampleRate;
    context->bit_rate = kAc3BitRate;
    av_channel_layout_default(&context->ch_layout, kAc3Channels);
    if (avcodec_open2(context.get(), codec, nullptr) < 0) state.SkipWithError("no AC-3 encoder");
    AvFramePtr frame(av_frame_alloc());
    AvPacketPtr packet(av_packet_alloc());
    frame->format = AV_SAMPLE_FMT_FLTP;
    frame->nb_samples = kAc3FrameSamples;
    av_channel_layout_copy(&frame->ch_layout, &context->ch_layout);
    av_frame_get_buffer(frame.get(), 0);
    std::size_t bytes = 0;
    // Sends only whole frames of kAc3FrameSamples; any remainder shorter than a frame is left out.
    for (std::size_t at = 0; at + kAc3FrameSamples <= totalFrames; at += kAc3FrameSamples) {
      // Makes the frame's buffers writable before they are refilled, since the encoder may still
      // hold a reference to the previous frame's data.
      av_frame_make_writable(frame.get());
      auto* left = reinterpret_cast<float*>(frame->data[0]);
      auto* right = reinterpret_cast<float*>(frame->data[1]);
      for (int i = 0; i < kAc3FrameSamples; ++i) {
        // Scaling by 1/32768 maps the range -32768..32767 into [-1, 1).
        left[i] = samples[2 * (at + i)] * (1.0f / 32768.0f);
        right[i] = samples[2 * (at + i) + 1] * (1.0f / 32768.0f);
      }
      avcodec_send_frame(context.get(), frame.get());
      // Drains every packet that is ready after each frame and adds up their sizes, so the output
      // is used and not optimized away.
      while (avcodec_receive_packet(context.get(), packet.get()) == 0) {
        bytes += static_cast<std::size_t>(packet->size);
        av_packet_unref(packet.get());
      }
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations() * kBenchBlocks);
}
BENCHMARK(BM_Ac3EncodeFfmpegDirect)->Unit(benchmark::kMillisecond);
