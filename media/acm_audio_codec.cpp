/*
 * Wraps one AC-3 encoder or decoder at a time behind chunk-by-chunk conversion between 4-byte PCM
 * frames and AC-3 bytes. The probes open a throwaway codec only to set the available flag. The
 * Open methods drop any open stream first and record their outcome in m_streamFailed. Convert
 * picks its direction by which pointer is set. Feed and FinishStream serve only an aligned
 * encoder, and ResetStream restarts whichever stream is open.
 */
#include "media/acm_audio_codec.h"

#include "media/pcm_block.h"
#include "platform/ac3_decoder.h"
#include "platform/ac3_encoder.h"
#include "platform/ac3_format.h"

static_assert(kAc3SampleRate == kPcmSampleRate && kAc3Channels == kPcmChannels);
static_assert(kAc3PcmFrameBytes == kPcmBytesPerFrame);
// Together these tie the two formats: a 48000-byte block over 4-byte frames gives 12000, so
// Convert's 4:1 rule maps one block to one 12000-byte chunk.
static_assert(kPcmBlockBytes / kAc3PcmFrameBytes == 12000, "one block is one 12000-byte chunk");
static_assert(CAcmAudioCodec::kDestinationBytes == kPcmBlockBytes);

CAcmAudioCodec::CAcmAudioCodec()
    : m_pcmFormat(Pcm16Format(kPcmSampleRate, kPcmChannels)), m_ac3Format(Ac3WaveFormat()) {}

CAcmAudioCodec::~CAcmAudioCodec() { Close(); }

bool CAcmAudioCodec::ProbeDecoder() {
  CAc3Decoder test;
  if (!test.Open()) return false;
  m_available = true;
  return true;
}

bool CAcmAudioCodec::ProbeEncoder() {
  CAc3Encoder test;
  if (!test.Open()) return false;
  m_available = true;
  return true;
}

bool CAcmAudioCodec::OpenDecoder() {
  m_encoder.reset();
  m_decoder.reset();
  auto decoder = std::make_unique<CAc3Decoder>();
  m_streamFailed = !decoder->Open();
  if (m_streamFailed) return false;
  m_decoder = std::move(decoder);
  return true;
}

bool CAcmAudioCodec::OpenEncoder() { return OpenEncoderStream(false); }

bool CAcmAudioCodec::OpenAlignedEncoder() { return OpenEncoderStream(true); }

bool CAcmAudioCodec::OpenEncoderStream(bool aligned) {
  m_encoder.reset();
  m_decoder.reset();
  auto encoder = std::make_unique<CAc3Encoder>();
  m_streamFailed = !encoder->Open(aligned ? CAc3Encoder::EStart::kAligned : CAc3Encoder::EStart::kPrimed);
  if (m_streamFailed) return false;
  m_encoder = std::move(encoder);
  return true;
}

namespace {

// Grows ready by the encoder's ready count and lets Take fill only the new tail, so bytes already
// in ready are kept.
void MoveReady(CAc3Encoder& encoder, std::vector<std::uint8_t>& ready) {
  const std::size_t at = ready.size();
  ready.resize(at + encoder.ReadyBytes());
  encoder.Take({ready.data() + at, ready.size() - at});
}

}  // namespace

bool CAcmAudioCodec::Feed(const std::uint8_t* source, std::uint32_t sourceLength, std::vector<std::uint8_t>& ready) {
  // A null source is accepted only with length 0, which feeds nothing but still collects whatever
  // the encoder has ready.
  if (!m_encoder || !m_encoder->IsAligned() || (source == nullptr && sourceLength > 0)) return false;
  if (!m_encoder->Feed({source, sourceLength})) return false;
  MoveReady(*m_encoder, ready);
  return true;
}

bool CAcmAudioCodec::FinishStream(std::vector<std::uint8_t>& ready) {
  if (!m_encoder || !m_encoder->IsAligned() || !m_encoder->Finish()) return false;
  MoveReady(*m_encoder, ready);
  return true;
}

bool CAcmAudioCodec::IsOpen() const { return m_encoder != nullptr || m_decoder != nullptr; }

bool CAcmAudioCodec::Convert(const std::uint8_t* source, std::uint8_t* destination, std::uint32_t sourceLength,
                             std::uint32_t& convertedLength) {
  if (destination == nullptr || (source == nullptr && sourceLength > 0)) return false;
  if (m_encoder) {
    // For example, 48000 bytes of PCM encode to 12000 AC-3 bytes; a length that is not a multiple
    // of 4 is refused before the encoder sees it.
    if (sourceLength % kPcmBytesPerFrame != 0) return false;
    const std::uint32_t length = sourceLength / kPcmBytesPerFrame;
    if (length > kDestinationBytes || !m_encoder->Encode({source, sourceLength}, {destination, length})) return false;
    convertedLength = length;
    return true;
  }
  if (m_decoder) {
    // The bound is checked before multiplying: at most 12000 source bytes, so length × 4 fits
    // kDestinationBytes and cannot overflow.
    if (sourceLength > kDestinationBytes / kPcmBytesPerFrame) return false;
    const std::uint32_t length = sourceLength * kPcmBytesPerFrame;
    if (!m_decoder->Decode({source, sourceLength}, {destination, length})) return false;
    convertedLength = length;
    return true;
  }
  return false;
}

bool CAcmAudioCodec::ResetStream() {
  if (m_decoder) {
    m_decoder->Reset();
    return true;
  }
  if (!m_encoder) return false;
  // The start kind is read from the old encoder before it is reopened, so a reset keeps an aligned
  // stream aligned.
  const CAc3Encoder::EStart start = m_encoder->IsAligned() ? CAc3Encoder::EStart::kAligned : CAc3Encoder::EStart::kPrimed;
  if (m_encoder->Open(start)) return true;
  // A half-made encoder must not take the next block.
  m_encoder.reset();
  m_streamFailed = true;
  return false;
}

void CAcmAudioCodec::Close() {
  m_encoder.reset();
  m_decoder.reset();
  // Both flags are cleared, so IsAvailable stays false until a probe succeeds again.
  m_available = false;
  m_streamFailed = false;
}
