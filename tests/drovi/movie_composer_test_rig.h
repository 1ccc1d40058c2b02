#pragma once
// A movie composer with stand-in codecs writing into a temporary folder, fed
// by the test's own producers: frames whose bytes all hold the frame number,
// sound blocks whose samples all hold the block number. The stand-in
// compressor's chunk starts with the frame's first byte and the stand-in
// sound encoder keeps every fourth byte, so each chunk names its source.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "drovi/recording/movie_composer.h"
#include "media/pcm_block.h"
#include "platform/video_format.h"
#include "tests/media/avi_writer_stand_ins.h"
#include "tests/support/avi_chunk_list.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_for.h"

class CSilentSpeaker : public IMovieComposerMonitor {
 public:
  void Play(const std::uint8_t*, std::size_t) override { ++blocks; }
  std::atomic<int> blocks{0};
};

class CComposerEventLog : public IMovieComposerEvents, public IMovieComposerDisplay {
 public:
  void OnMusicFinished() override { ++musicFinished; }
  void OnWriterFinished() override { ++writerFinished; }
  void OnFrameComposed(const QImage& picture) override {
    std::lock_guard lock(mutex);
    last = picture;
    ++pictures;
  }

  std::atomic<int> musicFinished{0};
  std::atomic<int> writerFinished{0};
  std::mutex mutex;
  QImage last;
  int pictures = 0;
};

// Aborts the test program when a test hangs past its deadline.
class CWatchdog {
 public:
  explicit CWatchdog(std::chrono::seconds limit = std::chrono::seconds(60))
      : m_thread([this, limit](std::stop_token stop) {
          std::unique_lock lock(m_mutex);
          if (!m_done.wait_for(lock, stop, limit, [] { return false; }) && !stop.stop_requested()) {
            std::fprintf(stderr, "watchdog: the test hangs\n");
            std::abort();
          }
        }) {}

 private:
  std::mutex m_mutex;
  std::condition_variable_any m_done;
  std::jthread m_thread;
};

class CComposerRig {
 public:
  static constexpr int kWidth = 32;
  static constexpr int kHeight = 16;

  explicit CComposerRig(CMovieComposer::EMode mode, std::uint32_t framePeriodUs = 40000,
                        AviCodecSet codecs = StandInCodecs())
      : framePeriodUs(framePeriodUs), composer(mode, codecs, std::make_unique<CSilentSpeaker>()) {
    composer.SetOwner(&events);
    composer.SetDisplay(&events);
    composer.SetSourceSize(kWidth, kHeight);
    composer.SetFrameSize(kWidth, kHeight, true);
    composer.SetFrameRate(framePeriodUs);
    composer.SetOutputPath(Path());
  }

  std::string Path() const { return folder.File("recording.avi"); }

  static std::vector<std::uint8_t> Frame(int number) {
    return std::vector<std::uint8_t>(DibImageBytes(Rgb24Format(kWidth, kHeight)), static_cast<std::uint8_t>(number));
  }
  static std::vector<std::uint8_t> Block(std::int16_t value) {
    std::vector<std::uint8_t> block(kPcmBlockBytes);
    for (int i = 0; i < kPcmBlockSamples; ++i) std::memcpy(block.data() + 2 * i, &value, 2);
    return block;
  }

  // Frame number at its time at the rig's frame rate, or at a time of its own.
  void SendFrame(int number) {
    SendFrameAt(number, static_cast<std::uint32_t>(static_cast<std::int64_t>(number) * framePeriodUs / 1000));
  }
  void SendFrameAt(int number, std::uint32_t timeMs) {
    const std::vector<std::uint8_t> frame = Frame(number);
    if (composer.IsCameraMode()) {
      composer.OnCamFrame(timeMs, frame.data(), static_cast<std::uint32_t>(frame.size()));
    } else {
      composer.OnVideoFrame(timeMs, frame.data(), static_cast<std::uint32_t>(frame.size()));
    }
  }
  void SendBlock(int number) { SendBlockValue(number, static_cast<std::int16_t>(number)); }
  void SendBlockValue(int number, std::int16_t value) {
    const std::vector<std::uint8_t> block = Block(value);
    composer.OnAudioBlock(static_cast<std::uint32_t>(number * 250), block.data(), kPcmBlockBytes);
  }
  void SendMusic(int number, std::int16_t value) {
    const std::vector<std::uint8_t> block = Block(value);
    composer.OnMusicBlock(static_cast<std::uint32_t>(number * 250), block.data(), kPcmBlockBytes);
  }

  // Frames 0..count-1; true once all are compressed.
  bool SendFramesAndWait(int count) {
    for (int i = 0; i < count; ++i) SendFrame(i);
    return WaitFor([&] { return composer.FramesCompressed() >= count; }, std::chrono::seconds(20),
                   "the frames to be compressed");
  }
  bool WaitForWriter() {
    return WaitFor([&] { return events.writerFinished > 0; }, std::chrono::seconds(20), "the writer to close the file");
  }

  AviChunkList File() const { return ReadAviChunkList(ReadFileBytes(Path())); }

  const std::uint32_t framePeriodUs;
  CTempDir folder;
  CComposerEventLog events;
  CMovieComposer composer;
};
