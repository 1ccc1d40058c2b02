// The installed encoders behind the writer's interfaces.
#include <algorithm>
#include <string>
#include <vector>

#include "media/acm_audio_codec.h"
#include "media/avi_codecs.h"
#include "media/pcm_block.h"
#include "media/vfw_codec.h"

namespace {

// XviD found the way every user finds it: the first listed compressor whose
// FOURCC is "XVID".
class CVfwAviVideoCompressor : public IAviVideoCompressor {
 public:
  // Open succeeds only when XviD is installed, opens for the input format and reports a compressed
  // format; without one, OutputFormat gives an empty BitmapInfoHeader.
  bool Open(const BitmapInfoHeader& input) override {
    return CVfwCodec::IsInstalled(kFourCCXvid) && m_codec.OpenCompressor(kFourCCXvid, input) &&
           m_codec.CompressedFormat().has_value();
  }
  void SetFramePeriod(uint32_t microSecPerFrame) override { m_codec.SetFramePeriod(microSecPerFrame); }
  BitmapInfoHeader OutputFormat() const override { return m_codec.CompressedFormat().value_or(BitmapInfoHeader{}); }
  uint32_t MaxCompressedSize() const override { return m_codec.MaxCompressedSize(); }
  bool CompressFrame(std::span<const uint8_t> frame, std::span<uint8_t> output, uint32_t& size,
                     uint32_t& keyFlag) override {
    return m_codec.CompressFrame(frame, output, size, keyFlag);
  }
  // Restarting a sequence ends the codec's current one.
  void RestartSequence() override { m_codec.EndSequence(); }

 private:
  CVfwCodec m_codec;
};

// AC-3 at 48000 bytes a second from the PCM block format.
class CAcmAviAudioEncoder : public IAviAudioEncoder {
 public:
  // Probe returns the codec's AC-3 format only after the encoder probe succeeds.
  std::optional<WaveFormat> Probe() override {
    if (!m_codec.ProbeEncoder()) return std::nullopt;
    return m_codec.Ac3Format();
  }
  // The writer's stream is aligned: its first byte carries the first sample.
  bool Open() override { return m_codec.OpenAlignedEncoder(); }
  // Encode runs this class's Feed into a local vector and fails when more than kDestinationBytes
  // come out, so the caller's output must hold that many bytes.
  bool Encode(const uint8_t* block, uint32_t size, uint8_t* output, uint32_t& encoded) override {
    std::vector<uint8_t> ready;
    uint32_t chunkBytes = 0;
    if (!Feed(block, size, ready, chunkBytes) || ready.size() > CAcmAudioCodec::kDestinationBytes) return false;
    std::copy(ready.begin(), ready.end(), output);
    encoded = static_cast<uint32_t>(ready.size());
    return true;
  }
  bool RestartStream() override { return m_codec.ResetStream(); }
  bool Feed(const uint8_t* block, uint32_t size, std::vector<uint8_t>& ready, uint32_t& chunkBytes) override {
    if (size > CAcmAudioCodec::kDestinationBytes || !m_codec.Feed(block, size, ready)) return false;
    // chunkBytes is the block's size divided by kPcmBytesPerFrame; the writer holds a sound chunk
    // of that size for the block.
    chunkBytes = size / kPcmBytesPerFrame;
    return true;
  }
  bool Finish(std::vector<uint8_t>& ready) override { return m_codec.FinishStream(ready); }

 private:
  CAcmAudioCodec m_codec;
};

}  // namespace

bool IAviAudioEncoder::Feed(const uint8_t* block, uint32_t size, std::vector<uint8_t>& ready, uint32_t& chunkBytes) {
  // The default Feed encodes into a 48000-byte stack buffer, refuses a reported length beyond it,
  // appends the result to ready, and gives that length as the chunk's size.
  uint8_t encoded[48000];
  uint32_t length = 0;
  if (!Encode(block, size, encoded, length) || length > sizeof encoded) return false;
  ready.insert(ready.end(), encoded, encoded + length);
  chunkBytes = length;
  return true;
}

const AviCodecSet& InstalledAviCodecs() {
  // Built once on first use; each maker returns a new object with its own codec on every call.
  static const AviCodecSet codecs{
      [] { return std::unique_ptr<IAviVideoCompressor>(new CVfwAviVideoCompressor); },
      [] { return std::unique_ptr<IAviAudioEncoder>(new CAcmAviAudioEncoder); },
  };
  return codecs;
}
