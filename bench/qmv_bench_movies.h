#pragma once
// Movies for the web movie benchmarks, written into a temp folder that goes
// at exit: a real movie of the suite's writer (a moving gradient through the
// installed XviD, a 440 Hz tone through AC-3) and its QMV, and a one-hour
// movie made cheaply from the real one's chunks repeated (the chunks are
// copied, not encoded again, so the hour costs a few seconds of writing).
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/gradient_picture.h"
#include "bench/qmv_bench_player.h"
#include "drovitong/export/qmv_converter.h"
#include "media/avi_byte_source.h"
#include "media/avi_writer.h"
#include "media/qmv_stream_walk.h"
#include "media/qmv_walker.h"
#include "platform/video_format.h"

namespace qmv_bench {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr std::uint32_t kFramePeriodUs = 40000;  // 25 frames a second, 6 or 7 to a 250 ms chunk

inline double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A folder of its own, removed when the program ends.
class CBenchFolder {
 public:
  explicit CBenchFolder(const std::string& name)
      : m_path(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(m_path);
  }
  ~CBenchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  std::string File(const std::string& name) const { return (m_path / name).string(); }

 private:
  std::filesystem::path m_path;
};

// chunks × 250 ms of a moving gradient and a 440 Hz tone, 640 × 480 at
// 25 frames a second; false when XviD or AC-3 is missing.
inline bool WriteGradientMovie(const std::string& path, int chunks) {
  CAviWriter writer(Rgb24Format(kWidth, kHeight), kFramePeriodUs, 25000);
  if (!writer.OpenFile(path) || !writer.HasVideoCompressor() || !writer.HasAudioEncoder()) return false;
  std::vector<std::uint8_t> sound(48000);
  std::vector<std::uint8_t> picture(static_cast<std::size_t>(kWidth) * kHeight * 3);
  std::size_t sample = 0;
  for (int chunk = 0, frame = 0; chunk < chunks; ++chunk) {
    for (std::size_t i = 0; i < sound.size() / 4; ++i, ++sample) {
      const auto value = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 440 * static_cast<double>(sample) / 48000));
      for (int channel = 0; channel < 2; ++channel) {
        sound[4 * i + 2 * channel] = static_cast<std::uint8_t>(value);
        sound[4 * i + 2 * channel + 1] = static_cast<std::uint8_t>(value >> 8);
      }
    }
    if (!writer.WriteAudioBlock(sound.data(), static_cast<std::uint32_t>(sound.size()))) return false;
    for (; frame < (chunk + 1) * 25 / 4; ++frame) {
      PaintGradientPicture(picture, kWidth, kHeight, frame);
      if (!writer.WriteVideoFrame(picture.data(), static_cast<std::uint32_t>(picture.size()))) return false;
    }
  }
  return writer.WriteIndex() && writer.Close();
}

inline bool ConvertMovie(const std::string& avi, const std::string& qmv) {
  const std::atomic<bool> cancel{false};
  QmvConversionProgress progress;
  return ConvertToQmv(avi, qmv, cancel, progress) == EQmvConversion::kDone;
}

struct QmvChunk {
  bool sound = false;
  std::uint32_t flags = 0;
  std::vector<std::uint8_t> payload;
};

// The records of a QMV in file order; empty when it cannot be read whole.
inline std::vector<QmvChunk> ReadQmvChunks(const std::string& qmv) {
  std::ifstream in(qmv, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto header = DecodeQmvHeader(bytes);
  if (!header) return {};
  CAviMemorySource source(bytes.data(), bytes.size());
  CQmvWalker walker(*header);
  std::vector<QmvChunk> chunks;
  EQmvStep step;
  while ((step = walker.Next(source)) == EQmvStep::kRecord) {
    const QmvRecord& record = walker.Record();
    const auto at = bytes.begin() + static_cast<std::ptrdiff_t>(record.payloadOffset);
    chunks.push_back({record.type == kQmvSoundRecord, record.flags, {at, at + record.length}});
  }
  return step == EQmvStep::kEnd ? chunks : std::vector<QmvChunk>{};
}

// seconds of movie written by repeating the chunks of a short real movie
// (whose video starts with a key frame): its pictures and sound are real
// XviD and AC-3, so ffprobe and ffmpeg take the file as they would any.
inline bool WriteRepeatedMovie(const std::string& path, const std::vector<QmvChunk>& source, int seconds) {
  std::vector<const QmvChunk*> video, sound;
  for (const QmvChunk& chunk : source) (chunk.sound ? sound : video).push_back(&chunk);
  if (video.empty() || sound.empty()) return false;
  CAviWriter writer(Rgb24Format(kWidth, kHeight), kFramePeriodUs, 25000);
  if (!writer.OpenFile(path)) return false;
  const int chunks = seconds * 4;
  for (int chunk = 0, frame = 0; chunk < chunks; ++chunk) {
    const QmvChunk& block = *sound[static_cast<std::size_t>(chunk) % sound.size()];
    if (!writer.WriteEncodedAudio(block.payload.data(), static_cast<std::uint32_t>(block.payload.size())))
      return false;
    for (; frame < (chunk + 1) * 25 / 4; ++frame) {
      const QmvChunk& picture = *video[static_cast<std::size_t>(frame) % video.size()];
      if (!writer.WriteCompressedFrame(picture.payload.data(), static_cast<std::uint32_t>(picture.payload.size()),
                                       picture.flags))
        return false;
    }
  }
  return writer.WriteIndex() && writer.Close();
}

// A walk listener that takes everything and keeps nothing.
class CNoListener final : public IQmvWalkListener {
 public:
  void OnSound(const QmvNode&) override {}
  void OnVideo(const QmvNode&) override {}
};

}  // namespace qmv_bench
