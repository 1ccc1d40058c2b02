#include "platform/ac3_encoder.h"

#include <cstring>

#include "platform/ac3_format.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

bool CAc3Encoder::Open() {
  Close();
  const AVCodec* codec = avcodec_find_encoder_by_name("ac3");
  if (codec == nullptr) return false;
  AvCodecContextPtr context(avcodec_alloc_context3(codec));
  AvFramePtr frame(av_frame_alloc());
  AvPacketPtr packet(av_packet_alloc());
  if (!context || !frame || !packet) return false;
  context->sample_fmt = AV_SAMPLE_FMT_FLTP;
  context->sample_rate = kAc3SampleRate;
  context->bit_rate = kAc3BitRate;
  av_channel_layout_default(&context->ch_layout, kAc3Channels);
  if (avcodec_open2(context.get(), codec, nullptr) < 0) return false;
  if (context->frame_size != kAc3FrameSamples) return false;

  frame->format = AV_SAMPLE_FMT_FLTP;
  frame->nb_samples = kAc3FrameSamples;
  frame->sample_rate = kAc3SampleRate;
  if (av_channel_layout_copy(&frame->ch_layout, &context->ch_layout) < 0) return false;
  if (av_frame_get_buffer(frame.get(), 0) < 0) return false;

  m_context = std::move(context);
  m_frame = std::move(frame);
  m_packet = std::move(packet);
  m_filled = 0;
  m_carry.clear();
  m_carry.reserve(2 * kAc3FrameBytes + 12000);

  // Prime: one frame of silence ahead of the first real sample, so the carry
  // always holds at least as many bytes as PCM frames were handed in.
  if (av_frame_make_writable(m_frame.get()) < 0) {
    Close();
    return false;
  }
  for (int channel = 0; channel < kAc3Channels; ++channel)
    std::memset(m_frame->data[channel], 0, sizeof(float) * kAc3FrameSamples);
  m_filled = kAc3FrameSamples;
  if (!EncodeFrame() || m_carry.size() != static_cast<size_t>(kAc3FrameBytes)) {
    Close();
    return false;
  }
  return true;
}

void CAc3Encoder::Close() {
  m_context.reset();
  m_frame.reset();
  m_packet.reset();
  m_filled = 0;
  m_carry.clear();
}

bool CAc3Encoder::EncodeFrame() {
  m_frame->pts = AV_NOPTS_VALUE;
  if (avcodec_send_frame(m_context.get(), m_frame.get()) < 0) return false;
  m_filled = 0;
  for (;;) {
    const int result = avcodec_receive_packet(m_context.get(), m_packet.get());
    if (result == AVERROR(EAGAIN)) break;
    if (result < 0) return false;
    m_carry.insert(m_carry.end(), m_packet->data, m_packet->data + m_packet->size);
    av_packet_unref(m_packet.get());
  }
  // The encoder has let go of the frame's buffers; make sure before refilling.
  return av_frame_make_writable(m_frame.get()) >= 0;
}

bool CAc3Encoder::Encode(std::span<const std::uint8_t> pcm, std::span<std::uint8_t> ac3) {
  if (!IsOpen() || pcm.size() % kAc3PcmFrameBytes != 0 || ac3.size() != pcm.size() / kAc3PcmFrameBytes) return false;
  const std::size_t frames = ac3.size();
  std::size_t done = 0;
  while (done < frames) {
    const std::size_t take = std::min<std::size_t>(frames - done, kAc3FrameSamples - m_filled);
    float* left = reinterpret_cast<float*>(m_frame->data[0]) + m_filled;
    float* right = reinterpret_cast<float*>(m_frame->data[1]) + m_filled;
    const std::uint8_t* in = pcm.data() + done * kAc3PcmFrameBytes;
    for (std::size_t i = 0; i < take; ++i) {
      std::int16_t sample[2];
      std::memcpy(sample, in + i * kAc3PcmFrameBytes, sizeof sample);
      // Every 16-bit value is exact in a float: no loss before the codec.
      left[i] = sample[0] * (1.0f / 32768.0f);
      right[i] = sample[1] * (1.0f / 32768.0f);
    }
    m_filled += static_cast<int>(take);
    done += take;
    if (m_filled == kAc3FrameSamples && !EncodeFrame()) return false;
  }
  if (m_carry.size() < frames) return false;  // the priming frame rules this out
  std::memcpy(ac3.data(), m_carry.data(), frames);
  m_carry.erase(m_carry.begin(), m_carry.begin() + static_cast<std::ptrdiff_t>(frames));
  return true;
}
