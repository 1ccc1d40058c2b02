#pragma once
// Fixtures of DroviTong's object tests: movies of the suite's writer with
// tagged video chunks (the first four bytes hold the frame number) for a
// decoder stand-in that records what it was given and paints a picture that
// tells its frame and pixel apart; PBL files; and pictures in the frame
// form.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <QImage>

#include "media/acm_audio_codec.h"
#include "media/avi_video_decoder.h"
#include "media/avi_writer.h"
#include "media/little_endian.h"
#include "platform/ac3_format.h"
#include "tests/media/avi_writer_stand_ins.h"
#include "tests/support/temp_dir.h"

// The chunks a stand-in decoder was handed, as their frame numbers.
struct DecodeLog {
  std::mutex mutex;
  std::vector<int> frames;
  int opened = 0;

  std::vector<int> Take() {
    std::lock_guard lock(mutex);
    std::vector<int> taken;
    taken.swap(frames);
    return taken;
  }
};

// The byte a stand-in picture holds at (x, y) of frame n, y counted from the
// bottom row: it tells frame, row and column apart.
inline std::uint8_t TaggedPixel(int frame, int x, int y, int channel) {
  return static_cast<std::uint8_t>(frame * 7 + x * 3 + y * 5 + channel);
}

// Decodes a tagged chunk into a DIB (rows padded to four bytes); a chunk
// shorter than the tag (a recorder's placeholder) leaves the picture alone.
class CRecordingDecoder : public IAviVideoDecoder {
 public:
  explicit CRecordingDecoder(std::shared_ptr<DecodeLog> log) : m_log(std::move(log)) {}
  bool Open(const BitmapInfoHeader& raw) override {
    m_raw = raw;
    std::lock_guard lock(m_log->mutex);
    ++m_log->opened;
    return true;
  }
  bool Decode(std::span<const uint8_t> chunk, std::span<uint8_t> picture, uint32_t) override {
    if (chunk.size() < 4) return false;
    const int frame = static_cast<int>(GetLe32(chunk.data()));
    {
      std::lock_guard lock(m_log->mutex);
      m_log->frames.push_back(frame);
    }
    const std::size_t stride = DibStride(m_raw.width, 24);
    for (int y = 0; y < m_raw.height; ++y) {
      for (int x = 0; x < m_raw.width; ++x)
        for (int c = 0; c < 3; ++c) picture[y * stride + x * 3 + c] = TaggedPixel(frame, x, y, c);
      // The padding is garbage a reader must drop.
      for (std::size_t p = static_cast<std::size_t>(m_raw.width) * 3; p < stride; ++p) picture[y * stride + p] = 0xEE;
    }
    return true;
  }

 private:
  std::shared_ptr<DecodeLog> m_log;
  BitmapInfoHeader m_raw;
};

inline AviVideoDecoderMaker RecordingDecoderMaker(std::shared_ptr<DecodeLog> log) {
  return [log] { return std::unique_ptr<IAviVideoDecoder>(new CRecordingDecoder(log)); };
}

inline AviVideoDecoderMaker MissingDecoderMaker() {
  return [] { return std::unique_ptr<IAviVideoDecoder>(); };
}

inline void PutStringU32(std::string& bytes, std::size_t offset, std::uint32_t value) {
  PutLe32(reinterpret_cast<std::uint8_t*>(bytes.data() + offset), value);
}

// A movie of tagged chunks: frame i is a key frame when keys[i] is set;
// one 12000-byte sound chunk comes before every framesPerBlock frames. A
// frame listed in placeholders is a 1-byte chunk, as the lecture recorder
// writes for a frame it missed. The movie is 64 × 48 unless a size is given
// (an odd size is patched into the header afterwards: the writer takes even
// sizes only).
struct TaggedMovie {
  TaggedMovie(std::vector<bool> keyFrames) : keys(std::move(keyFrames)) {}

  std::vector<bool> keys;
  int framesPerBlock = 6;
  std::vector<int> placeholders;
  int width = 64;
  int height = 48;
  // Sound chunks (AC-3 bytes) to write instead of the stand-in's 12000
  // zero bytes a block; they go one before every framesPerBlock frames.
  std::vector<std::vector<std::uint8_t>> soundChunks;
  bool withSound = true;
};

inline bool WriteTaggedMovie(const std::string& path, const TaggedMovie& movie) {
  const int evenWidth = movie.width & ~1;
  const int evenHeight = movie.height & ~1;
  bool written = true;
  {
    CAviWriter writer(Rgb24Format(evenWidth, evenHeight), 40000, 25000, StandInCodecs());
    if (!writer.OpenFile(path)) return false;
    const std::vector<std::uint8_t> silence(12000, 0);
    std::size_t sound = 0;
    const int frames = static_cast<int>(movie.keys.size());
    for (int frame = 0; frame < frames || sound < movie.soundChunks.size(); ++frame) {
      if (frame % movie.framesPerBlock == 0) {
        if (!movie.soundChunks.empty()) {
          if (sound < movie.soundChunks.size()) {
            const auto& chunk = movie.soundChunks[sound++];
            written = writer.WriteEncodedAudio(chunk.data(), static_cast<uint32_t>(chunk.size())) && written;
          }
        } else if (frame < frames && movie.withSound) {
          written = writer.WriteEncodedAudio(silence.data(), 12000) && written;
        }
      }
      if (frame >= frames) continue;
      std::uint8_t chunk[64] = {};
      PutLe32(chunk, static_cast<uint32_t>(frame));
      const bool placeholder =
          std::find(movie.placeholders.begin(), movie.placeholders.end(), frame) != movie.placeholders.end();
      written = writer.WriteCompressedFrame(chunk, placeholder ? 1 : sizeof chunk,
                                            movie.keys[frame] ? kAviIndexKeyFrame : 0) &&
                written;
    }
    written = writer.Close() && written;
  }
  if (!written) return false;
  if (evenWidth != movie.width || evenHeight != movie.height) {
    std::string bytes = ReadFileBytes(path);
    PutStringU32(bytes, 64, static_cast<uint32_t>(movie.width));
    PutStringU32(bytes, 68, static_cast<uint32_t>(movie.height));
    WriteFileBytes(path, bytes);
  }
  return true;
}

// Key frames every `every` frames from `first` (none before it).
inline std::vector<bool> KeysEvery(int frames, int every, int first = 0) {
  std::vector<bool> keys(static_cast<std::size_t>(frames), false);
  for (int i = first; i < frames; i += every) keys[static_cast<std::size_t>(i)] = true;
  return keys;
}

// A PBL file: N, W, H and the pictures as given (raw bytes appended).
inline std::string PblBytes(int32_t frames, int32_t width, int32_t height, const std::string& pictures) {
  std::string bytes(12, '\0');
  PutStringU32(bytes, 0, static_cast<uint32_t>(frames));
  PutStringU32(bytes, 4, static_cast<uint32_t>(width));
  PutStringU32(bytes, 8, static_cast<uint32_t>(height));
  return bytes + pictures;
}

// A frame-form picture (bottom-up BGR, no padding) as a top-down QImage.
inline QImage FrameFormImage(std::span<const std::uint8_t> pixels, int width, int height) {
  QImage image(width, height, QImage::Format_BGR888);
  const std::size_t row = static_cast<std::size_t>(width) * 3;
  for (int y = 0; y < height; ++y)
    std::memcpy(image.scanLine(height - 1 - y), pixels.data() + row * static_cast<std::size_t>(y), row);
  return image;
}

// The tone as the suite's AC-3 encoder writes it: one AC-3 byte per PCM
// frame, as one stream cut where the caller says.
inline std::vector<std::uint8_t> EncodeAc3(const std::vector<std::uint8_t>& pcm) {
  CAcmAudioCodec codec;
  std::vector<std::uint8_t> ac3;
  if (!codec.OpenEncoder()) return ac3;
  std::vector<std::uint8_t> out(CAcmAudioCodec::kDestinationBytes);
  for (std::size_t at = 0; at < pcm.size(); at += 48000) {
    const auto size = static_cast<std::uint32_t>(std::min<std::size_t>(48000, pcm.size() - at));
    std::uint32_t converted = 0;
    if (!codec.Convert(pcm.data() + at, out.data(), size, converted)) return {};
    ac3.insert(ac3.end(), out.begin(), out.begin() + converted);
  }
  return ac3;
}

// The PCM of an AC-3 stream decoded in one piece after another, as a
// reader that starts at its first byte hears it: without the decoder's
// priming silence, to the stream's last frame (pushed out by a frame's worth
// of bytes that hold none).
inline std::vector<std::int16_t> DecodeAc3(const std::vector<std::uint8_t>& ac3) {
  CAcmAudioCodec codec;
  std::vector<std::int16_t> pcm;
  if (!codec.OpenDecoder()) return pcm;
  std::vector<std::uint8_t> stream = ac3;
  stream.resize(ac3.size() + kAc3FrameBytes, 0);
  std::vector<std::uint8_t> out(CAcmAudioCodec::kDestinationBytes);
  for (std::size_t at = 0; at < stream.size(); at += 12000) {
    const auto size = static_cast<std::uint32_t>(std::min<std::size_t>(12000, stream.size() - at));
    std::uint32_t converted = 0;
    if (!codec.Convert(stream.data() + at, out.data(), size, converted)) return {};
    const std::size_t from = pcm.size();
    pcm.resize(from + converted / 2);
    std::memcpy(pcm.data() + from, out.data(), converted);
  }
  pcm.erase(pcm.begin(), pcm.begin() + 2 * kAc3DecoderDelay);
  return pcm;
}
