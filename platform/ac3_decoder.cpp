#include "platform/ac3_decoder.h"

#include <algorithm>
#include <cstring>

#include "platform/ac3_format.h"
#include "platform/ac3_frame_check.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
}

namespace {

// The PCM carry never holds more than one frame after a run is handed out:
// a whole stream leaves at most the priming frame there. Anything beyond
// (frames shorter than 1536 bytes in a foreign stream) is dropped so the
// delay stays fixed.
constexpr std::size_t kMaxCarrySamples = kAc3FrameSamples * kAc3Channels;

// The longest AC-3 frame: 640 kbit/s at 32 kHz.
constexpr std::size_t kMaxFrameBytes = 3840;

// Offset of the first AC-3 sync word in bytes; when there is none, the
// bytes that can be dropped (all but a trailing first half of a sync word).
std::size_t FindSync(const std::uint8_t* bytes, std::size_t size) {
  constexpr std::uint8_t kHigh = kAc3SyncWord >> 8, kLow = kAc3SyncWord & 0xFF;
  for (std::size_t i = 0; i + 1 < size; ++i) {
    const void* found = std::memchr(bytes + i, kHigh, size - 1 - i);
    if (found == nullptr) break;
    i = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - bytes);
    if (bytes[i + 1] == kLow) return i;
  }
  return size > 0 && bytes[size - 1] == kHigh ? size - 1 : size;
}

}  // namespace

bool CAc3Decoder::Open() {
  Close();
  const AVCodec* codec = avcodec_find_decoder_by_name("ac3");
  if (codec == nullptr) codec = avcodec_find_decoder(AV_CODEC_ID_AC3);
  if (codec == nullptr) return false;
  AvCodecContextPtr context(avcodec_alloc_context3(codec));
  AvFramePtr frame(av_frame_alloc());
  AvPacketPtr packet(av_packet_alloc());
  if (!context || !frame || !packet) return false;
  // A frame the decoder finds broken is an error rather than half-decoded
  // noise. The frame's CRC is checked before the frame is handed over
  // (DecodeFrame), faster than the decoder's own check would.
  context->err_recognition = AV_EF_EXPLODE;
  context->thread_count = 1;
  AVDictionary* options = nullptr;
  av_dict_set(&options, "downmix", "stereo", 0);  // frames of other layouts come out as stereo
  const int opened = avcodec_open2(context.get(), codec, &options);
  av_dict_free(&options);
  if (opened < 0) return false;
  m_context = std::move(context);
  m_frame = std::move(frame);
  m_packet = std::move(packet);
  m_damagedFrames = 0;
  Reset();
  return true;
}

void CAc3Decoder::Close() {
  m_context.reset();
  m_frame.reset();
  m_packet.reset();
  m_bytes.clear();
  m_bytesStart = 0;
  m_pcm.clear();
  m_pcmStart = 0;
}

void CAc3Decoder::Reset() {
  m_bytes.clear();
  m_bytesStart = 0;
  m_pcm.clear();
  m_pcmStart = 0;
  if (m_context) avcodec_flush_buffers(m_context.get());
  AppendSilence(kAc3FrameSamples);
}

void CAc3Decoder::AppendSilence(std::size_t frames) {
  std::size_t samples = frames * kAc3Channels;
  const std::size_t intoRun = std::min(samples, m_runLeft);
  if (intoRun > 0) {
    std::memset(m_run, 0, intoRun * sizeof(std::int16_t));
    m_run += intoRun * sizeof(std::int16_t);
    m_runLeft -= intoRun;
    samples -= intoRun;
  }
  if (samples > 0) m_pcm.resize(m_pcm.size() + samples, std::int16_t{0});
}

bool CAc3Decoder::Decode(std::span<const std::uint8_t> ac3, std::span<std::uint8_t> pcm) {
  if (!IsOpen() || pcm.size() != ac3.size() * kAc3PcmFrameBytes) return false;
  // Drop what earlier runs used up, then take the new bytes.
  m_bytes.erase(m_bytes.begin(), m_bytes.begin() + static_cast<std::ptrdiff_t>(m_bytesStart));
  m_bytesStart = 0;
  m_bytes.insert(m_bytes.end(), ac3.begin(), ac3.end());

  // The run is the PCM carry first, then the samples decoded now; those go
  // straight into the run while it has room, and into the carry after it.
  const std::size_t wanted = ac3.size() * kAc3Channels;
  const std::size_t carried = std::min(wanted, m_pcm.size() - m_pcmStart);
  if (carried > 0) std::memcpy(pcm.data(), m_pcm.data() + m_pcmStart, carried * sizeof(std::int16_t));
  m_pcmStart += carried;
  m_pcm.erase(m_pcm.begin(), m_pcm.begin() + static_cast<std::ptrdiff_t>(m_pcmStart));
  m_pcmStart = 0;
  m_run = pcm.data() + carried * sizeof(std::int16_t);
  m_runLeft = wanted - carried;

  DecodeAvailableFrames();

  // Only a stream that is not ours can leave the run short: the rest of it
  // is silence.
  if (m_runLeft > 0) std::memset(m_run, 0, m_runLeft * sizeof(std::int16_t));
  m_run = nullptr;
  m_runLeft = 0;
  if (m_pcm.size() > kMaxCarrySamples) m_pcmStart = m_pcm.size() - kMaxCarrySamples;
  return true;
}

void CAc3Decoder::DecodeAvailableFrames() {
  for (;;) {
    const std::uint8_t* bytes = m_bytes.data() + m_bytesStart;
    const std::size_t size = m_bytes.size() - m_bytesStart;
    const std::size_t skip = FindSync(bytes, size);
    if (skip > 0) {
      AppendSilence(skip);
      m_bytesStart += skip;
      continue;
    }
    if (size < kAc3HeaderBytes) return;
    const std::size_t frameBytes = Ac3FrameBytes(bytes);
    if (frameBytes != 0 && size < frameBytes) return;  // wait for the rest of the frame
    if (frameBytes != 0 && DecodeFrame(bytes, frameBytes)) {
      m_bytesStart += frameBytes;
      continue;
    }
    // Not a frame after all, or a damaged one: step over the sync word's
    // first byte and look for the next.
    if (frameBytes != 0) ++m_damagedFrames;
    AppendSilence(1);
    m_bytesStart += 1;
  }
}

bool CAc3Decoder::DecodeFrame(const std::uint8_t* data, std::size_t size) {
  // A frame whose checksum fails is damaged: silence, not noise.
  if (!Ac3FrameCrcHolds(data, size)) return false;
  if (!FillPacket(data, size)) return false;
  if (avcodec_send_packet(m_context.get(), m_packet.get()) < 0) return false;
  bool decoded = false;
  for (;;) {
    const int result = avcodec_receive_frame(m_context.get(), m_frame.get());
    if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) break;
    if (result < 0) return decoded;
    decoded = AppendDecoded(*m_frame) || decoded;
    av_frame_unref(m_frame.get());
  }
  return decoded;
}

bool CAc3Decoder::FillPacket(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxFrameBytes) return false;
  AVPacket& packet = *m_packet;
  // The decoder takes its own reference to the packet's buffer and lets go
  // of it once the frame is decoded; from then on the buffer is ours again
  // and takes the next frame in place. A buffer still shared gets replaced.
  if (packet.buf == nullptr || av_buffer_is_writable(packet.buf) == 0) {
    av_packet_unref(&packet);
    if (av_new_packet(&packet, static_cast<int>(kMaxFrameBytes)) < 0) return false;
  }
  // The decoder may read a little past the frame: the padding after it is
  // zero, as FFmpeg asks.
  std::memcpy(packet.buf->data, data, size);
  std::memset(packet.buf->data + size, 0, AV_INPUT_BUFFER_PADDING_SIZE);
  packet.data = packet.buf->data;
  packet.size = static_cast<int>(size);
  return true;
}

bool CAc3Decoder::AppendDecoded(const AVFrame& frame) {
  const int channels = frame.ch_layout.nb_channels;
  if (channels < 1 || frame.nb_samples <= 0) return false;
  if (frame.format != AV_SAMPLE_FMT_FLTP && frame.format != AV_SAMPLE_FMT_S16P) return false;
  const std::size_t count = static_cast<std::size_t>(frame.nb_samples);
  // The first sample frames into the run, the rest into the PCM carry.
  const std::size_t intoRun = std::min(count, m_runLeft / kAc3Channels);
  if (intoRun > 0) {
    ConvertSamples(frame, 0, intoRun, m_run);
    m_run += intoRun * kAc3PcmFrameBytes;
    m_runLeft -= intoRun * kAc3Channels;
  }
  if (intoRun < count) {
    const std::size_t start = m_pcm.size();
    m_pcm.resize(start + (count - intoRun) * kAc3Channels);
    ConvertSamples(frame, intoRun, count - intoRun, reinterpret_cast<std::uint8_t*>(m_pcm.data() + start));
  }
  return true;
}

void CAc3Decoder::ConvertSamples(const AVFrame& frame, std::size_t first, std::size_t count, std::uint8_t* out) {
  const int right = frame.ch_layout.nb_channels > 1 ? 1 : 0;  // mono plays on both sides
  // Pairs are made in an aligned batch of 16-bit samples, then copied out
  // byte-wise (out need not be aligned), so the loop is a plain strided store.
  constexpr std::size_t kBatch = 256;
  alignas(16) std::int16_t pairs[kBatch * kAc3Channels];
  const bool floats = frame.format == AV_SAMPLE_FMT_FLTP;
  for (std::size_t done = 0; done < count;) {
    const std::size_t n = std::min(kBatch, count - done);
    const std::size_t at = first + done;
    if (floats) {
      const float* l = reinterpret_cast<const float*>(frame.extended_data[0]) + at;
      const float* r = reinterpret_cast<const float*>(frame.extended_data[right]) + at;
      for (std::size_t i = 0; i < n; ++i) {
        pairs[2 * i] = Pcm16FromFloat(l[i]);
        pairs[2 * i + 1] = Pcm16FromFloat(r[i]);
      }
    } else {
      const std::int16_t* l = reinterpret_cast<const std::int16_t*>(frame.extended_data[0]) + at;
      const std::int16_t* r = reinterpret_cast<const std::int16_t*>(frame.extended_data[right]) + at;
      for (std::size_t i = 0; i < n; ++i) {
        pairs[2 * i] = l[i];
        pairs[2 * i + 1] = r[i];
      }
    }
    std::memcpy(out, pairs, n * kAc3PcmFrameBytes);
    out += n * kAc3PcmFrameBytes;
    done += n;
  }
}
