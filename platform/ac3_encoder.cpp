#include "platform/ac3_encoder.h"

#include <algorithm>
#include <cstring>

#include "platform/ac3_format.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace {

// Frames of lead-in an aligned stream sends ahead of its first sample: the
// codec's first packet then ends 256 frames before that sample (it is
// dropped) and the second one starts on it.
constexpr int kAlignedLeadIn = kAc3FrameSamples - kAc3CodecDelay;  // 1280

}  // namespace

bool CAc3Encoder::Open(EStart start, std::span<const std::uint8_t> before) {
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
  if (context->frame_size != kAc3FrameSamples || context->initial_padding != kAc3CodecDelay) return false;

  frame->format = AV_SAMPLE_FMT_FLTP;
  frame->nb_samples = kAc3FrameSamples;
  frame->sample_rate = kAc3SampleRate;
  if (av_channel_layout_copy(&frame->ch_layout, &context->ch_layout) < 0) return false;
  if (av_frame_get_buffer(frame.get(), 0) < 0 || av_frame_make_writable(frame.get()) < 0) return false;

  m_context = std::move(context);
  m_frame = std::move(frame);
  m_packet = std::move(packet);
  m_filled = 0;
  m_aligned = start == EStart::kAligned;
  m_finished = false;
  m_framesFed = 0;
  m_carry.clear();
  m_carry.reserve(2 * kAc3FrameBytes + 12000);

  bool primed = false;
  if (m_aligned) {
    // The lead-in: silence, then as much of the sound before as fits.
    m_packetsToDrop = 1;
    const std::size_t given = std::min<std::size_t>(before.size() / kAc3PcmFrameBytes, kAlignedLeadIn);
    primed = FeedSilence(kAlignedLeadIn - given) &&
             FeedFrames(before.subspan(before.size() / kAc3PcmFrameBytes * kAc3PcmFrameBytes -
                                       given * kAc3PcmFrameBytes, given * kAc3PcmFrameBytes));
  } else {
    // One frame of silence ahead of the first real sample, so the carry
    // always holds at least as many bytes as PCM frames were handed in.
    m_packetsToDrop = 0;
    primed = FeedSilence(kAc3FrameSamples) && m_carry.size() == static_cast<size_t>(kAc3FrameBytes);
  }
  if (!primed) {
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
  m_finished = false;
  m_framesFed = 0;
  m_packetsToDrop = 0;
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
    if (m_packetsToDrop > 0) {
      --m_packetsToDrop;
    } else {
      m_carry.insert(m_carry.end(), m_packet->data, m_packet->data + m_packet->size);
    }
    av_packet_unref(m_packet.get());
  }
  // The encoder has let go of the frame's buffers; make sure before refilling.
  return av_frame_make_writable(m_frame.get()) >= 0;
}

bool CAc3Encoder::FeedFrames(std::span<const std::uint8_t> pcm) {
  const std::size_t frames = pcm.size() / kAc3PcmFrameBytes;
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
  return true;
}

bool CAc3Encoder::FeedSilence(std::size_t frames) {
  while (frames > 0) {
    const std::size_t take = std::min<std::size_t>(frames, kAc3FrameSamples - m_filled);
    for (int channel = 0; channel < kAc3Channels; ++channel)
      std::memset(reinterpret_cast<float*>(m_frame->data[channel]) + m_filled, 0, sizeof(float) * take);
    m_filled += static_cast<int>(take);
    frames -= take;
    if (m_filled == kAc3FrameSamples && !EncodeFrame()) return false;
  }
  return true;
}

bool CAc3Encoder::Feed(std::span<const std::uint8_t> pcm) {
  if (!IsOpen() || m_finished || pcm.size() % kAc3PcmFrameBytes != 0) return false;
  if (!FeedFrames(pcm)) return false;
  m_framesFed += pcm.size() / kAc3PcmFrameBytes;
  return true;
}

bool CAc3Encoder::Finish(std::span<const std::uint8_t> after) {
  if (!IsOpen() || after.size() % kAc3PcmFrameBytes != 0) return false;
  if (m_finished) return true;
  // The codec's packet p holds what it was sent at [1536 p − 256, 1536 p +
  // 1280): the last sample sent needs the packet whose end reaches it, and
  // that packet needs its whole frame sent.
  const std::uint64_t lead = m_aligned ? kAlignedLeadIn : kAc3FrameSamples;
  const std::uint64_t sent = lead + m_framesFed;
  const std::uint64_t reach = sent - (kAc3FrameSamples - kAc3CodecDelay);
  const std::uint64_t packets = (reach + kAc3FrameSamples - 1) / kAc3FrameSamples + 1;
  std::uint64_t missing = packets * kAc3FrameSamples - sent;
  const std::size_t given = std::min<std::size_t>(after.size() / kAc3PcmFrameBytes, missing);
  if (!FeedFrames(after.first(given * kAc3PcmFrameBytes)) || !FeedSilence(missing - given)) return false;
  m_finished = true;
  return m_filled == 0;
}

bool CAc3Encoder::Take(std::span<std::uint8_t> ac3) {
  if (ac3.size() > m_carry.size()) return false;
  if (ac3.empty()) return true;
  std::memcpy(ac3.data(), m_carry.data(), ac3.size());
  m_carry.erase(m_carry.begin(), m_carry.begin() + static_cast<std::ptrdiff_t>(ac3.size()));
  return true;
}

bool CAc3Encoder::Encode(std::span<const std::uint8_t> pcm, std::span<std::uint8_t> ac3) {
  if (!IsOpen() || m_aligned || pcm.size() % kAc3PcmFrameBytes != 0 || ac3.size() != pcm.size() / kAc3PcmFrameBytes) {
    return false;
  }
  if (!Feed(pcm)) return false;
  return Take(ac3);  // the priming frame keeps enough bytes ready
}
