#pragma once
// Stand-in encoders for the writer's tests: chunks of chosen sizes with
// predictable bytes, and a sound encoder that keeps every fourth PCM byte (the
// 4 : 1 ratio of the suite's AC-3). Also memory sinks that record the file,
// fail on request or only count.
#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <string>

#include "media/avi_codecs.h"
#include "media/avi_file_sink.h"

// Chunk sizes the stand-in compressor gives, frame after frame (the last one
// repeats); a key frame every keyInterval frames from the first.
struct StandInVideoScript {
  std::deque<uint32_t> sizes{3001};
  int keyInterval = 10;
  bool installed = true;
  uint32_t* lastFramePeriod = nullptr;
};

inline BitmapInfoHeader StandInCompressedFormat(const BitmapInfoHeader& input) {
  BitmapInfoHeader format = input;
  format.compression = kFourCCXvid;
  format.sizeImage = DibImageBytes(input);
  return format;
}

class CStandInVideoCompressor : public IAviVideoCompressor {
 public:
  explicit CStandInVideoCompressor(StandInVideoScript script) : m_script(std::move(script)) {}
  bool Open(const BitmapInfoHeader& input) override {
    if (!m_script.installed) return false;
    m_input = input;
    return true;
  }
  void SetFramePeriod(uint32_t microSecPerFrame) override {
    if (m_script.lastFramePeriod != nullptr) *m_script.lastFramePeriod = microSecPerFrame;
  }
  BitmapInfoHeader OutputFormat() const override { return StandInCompressedFormat(m_input); }
  uint32_t MaxCompressedSize() const override { return DibImageBytes(m_input) + 1024; }
  bool CompressFrame(std::span<const uint8_t> frame, std::span<uint8_t> output, uint32_t& size,
                     uint32_t& keyFlag) override {
    size = m_script.sizes.front();
    if (m_script.sizes.size() > 1) m_script.sizes.pop_front();
    if (size > output.size()) return false;
    for (uint32_t i = 0; i < size; ++i) output[i] = static_cast<uint8_t>(frame[i % frame.size()] + i);
    keyFlag = m_frames++ % m_script.keyInterval == 0 ? 0x10 : 0;
    return true;
  }

 private:
  StandInVideoScript m_script;
  BitmapInfoHeader m_input;
  int m_frames = 0;
};

inline WaveFormat StandInAc3Format() {
  WaveFormat format;
  format.formatTag = 0x2000;
  format.channels = 2;
  format.samplesPerSec = 48000;
  format.avgBytesPerSec = 48000;
  format.blockAlign = 1536;
  format.bitsPerSample = 0;
  format.extraSize = 0;
  return format;
}

class CStandInAudioEncoder : public IAviAudioEncoder {
 public:
  explicit CStandInAudioEncoder(std::optional<WaveFormat> format) : m_format(format) {}
  std::optional<WaveFormat> Probe() override { return m_format; }
  bool Open() override { return m_format.has_value(); }
  bool Encode(const uint8_t* block, uint32_t size, uint8_t* output, uint32_t& encoded) override {
    encoded = size / 4;
    for (uint32_t i = 0; i < encoded; ++i) output[i] = block[i * 4];
    return true;
  }

 private:
  std::optional<WaveFormat> m_format;
};

inline AviCodecSet StandInCodecs(StandInVideoScript video = {},
                                 std::optional<WaveFormat> audio = StandInAc3Format()) {
  return AviCodecSet{
      [video] { return std::unique_ptr<IAviVideoCompressor>(new CStandInVideoCompressor(video)); },
      [audio] { return std::unique_ptr<IAviAudioEncoder>(new CStandInAudioEncoder(audio)); },
  };
}

// Keeps the file in memory; fails every write once failAfter bytes were
// taken (the write that crosses the limit fails), or only counts when
// discard is set.
class CMemoryAviSink : public IAviFileSink {
 public:
  struct State {
    std::string bytes;
    uint64_t length = 0;
    bool closed = false;
  };
  explicit CMemoryAviSink(std::shared_ptr<State> state, uint64_t failAfter = UINT64_MAX, bool discard = false)
      : m_state(std::move(state)), m_failAfter(failAfter), m_discard(discard) {}
  bool Write(const void* data, size_t size) override {
    if (m_position + size > m_failAfter) {
      m_error = "No space left on device";
      return false;
    }
    if (!m_discard) {
      if (m_state->bytes.size() < m_position + size) m_state->bytes.resize(m_position + size);
      std::memcpy(m_state->bytes.data() + m_position, data, size);
    }
    m_position += size;
    m_state->length = std::max(m_state->length, m_position);
    return true;
  }
  bool SeekTo(uint64_t offset) override {
    m_position = offset;
    return true;
  }
  bool Close() override {
    m_state->closed = true;
    return m_error.empty();
  }
  std::string LastErrorText() const override { return m_error; }

 private:
  std::shared_ptr<State> m_state;
  uint64_t m_failAfter;
  bool m_discard;
  uint64_t m_position = 0;
  std::string m_error;
};

// Little-endian fields of a file held in a string.
inline uint32_t FileU32(const std::string& bytes, size_t offset) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes.at(offset + i));
  return value;
}
inline uint16_t FileU16(const std::string& bytes, size_t offset) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes.at(offset)) |
                               (static_cast<uint8_t>(bytes.at(offset + 1)) << 8));
}
