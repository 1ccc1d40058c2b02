#pragma once
// Stand-ins around CLectureRecorder for tests that drive it headless: a
// picture source that stamps each picture with its number and can stall or
// fail, sound encoders that keep the mixed PCM or only a few bytes of it, a
// recorder wired to a virtual clock and an in-memory movie, and a watchdog.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "drovi/recording/lecture_frame_source.h"
#include "drovi/recording/lecture_recorder.h"
#include "tests/media/avi_writer_stand_ins.h"
#include "tests/support/avi_chunk_list.h"
#include "tests/support/virtual_clock.h"

// Pictures whose first four bytes hold their number (0, 1, 2 ...). The
// schedule may stall a call (moving the clock on, as a slow render would),
// make it give nothing, or give a picture of another size stamped
// kWrongSizeStamp (not numbered).
class CStampedFrameSource : public ILectureFrameSource {
 public:
  struct Call {
    std::int64_t stallMs = 0;
    bool empty = false;
    std::size_t bytes = 0;  // a picture of this many bytes instead of the frame size
  };
  static constexpr std::uint32_t kWrongSizeStamp = 0xFFFFFFFFu;

  CStampedFrameSource(int width, int height, CVirtualClock* clock = nullptr)
      : m_frame(DibImageBytes(Rgb24Format(width, height)), 0x40), m_clock(clock) {}

  void SetSchedule(std::function<Call(std::int64_t call)> schedule) { m_schedule = std::move(schedule); }

  std::span<const std::uint8_t> CaptureFrame() override {
    const std::int64_t call = m_calls++;
    const Call what = m_schedule ? m_schedule(call) : Call{};
    const std::int64_t at = m_clock != nullptr ? m_clock->NowMs() : 0;
    if (what.stallMs > 0 && m_clock != nullptr) m_clock->AdvanceMs(what.stallMs);
    if (what.empty) return {};
    if (what.bytes != 0 && what.bytes != m_frame.size()) {
      m_wrongSize.assign(what.bytes, 0x40);
      std::memcpy(m_wrongSize.data(), &kWrongSizeStamp, std::min(sizeof kWrongSizeStamp, what.bytes));
      return m_wrongSize;
    }
    const std::uint32_t number = static_cast<std::uint32_t>(m_captureTimes.size());
    std::memcpy(m_frame.data(), &number, sizeof number);
    m_captureTimes.push_back(at);
    return m_frame;
  }

  // Virtual time at the start of each call that gave a picture, by number.
  const std::vector<std::int64_t>& CaptureTimes() const { return m_captureTimes; }

 private:
  std::vector<std::uint8_t> m_frame;
  std::vector<std::uint8_t> m_wrongSize;
  CVirtualClock* m_clock;
  std::function<Call(std::int64_t)> m_schedule;
  std::int64_t m_calls = 0;
  std::vector<std::int64_t> m_captureTimes;
};

// The picture number a stand-in chunk carries (the stand-in compressor adds
// the byte position to each byte of the picture).
inline std::uint32_t StampOfChunk(const std::string& chunk) {
  std::uint8_t bytes[4];
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(static_cast<std::uint8_t>(chunk.at(i)) - i);
  std::uint32_t number;
  std::memcpy(&number, bytes, sizeof number);
  return number;
}

// A "sound encoder" that writes the PCM it gets, or only its first keep bytes.
class CPcmKeepingEncoder : public IAviAudioEncoder {
 public:
  explicit CPcmKeepingEncoder(std::uint32_t keep) : m_keep(keep) {}
  std::optional<WaveFormat> Probe() override { return StandInAc3Format(); }
  bool Open() override { return true; }
  bool Encode(const uint8_t* block, uint32_t size, uint8_t* output, uint32_t& encoded) override {
    encoded = std::min(size, m_keep);
    std::memcpy(output, block, encoded);
    return true;
  }

 private:
  std::uint32_t m_keep;
};

// Stand-in compressor with chunks of chunkBytes, and the PCM-keeping encoder.
inline AviCodecSet LectureStandInCodecs(std::uint32_t chunkBytes = 8, std::uint32_t keepPcm = 48000) {
  StandInVideoScript video;
  video.sizes = {chunkBytes};
  AviCodecSet codecs = StandInCodecs(video);
  codecs.makeAudioEncoder = [keepPcm] { return std::unique_ptr<IAviAudioEncoder>(new CPcmKeepingEncoder(keepPcm)); };
  return codecs;
}

// A music player that plays nothing: it notes what the engine asks of it in
// a log the test keeps ("open a.mp3", "run a.mp3", "pause a.mp3",
// "volume a.mp3 20", "close a.mp3"); the test hands the engine music blocks
// itself.
class CLoggingMusicPlayer : public ILectureMusicPlayer {
 public:
  explicit CLoggingMusicPlayer(std::shared_ptr<std::vector<std::string>> log) : m_log(std::move(log)) {}
  ~CLoggingMusicPlayer() override { m_log->push_back("close " + m_path); }
  bool Open(const std::string& path, ILectureEngineInput*) override {
    m_path = path;
    m_log->push_back("open " + path);
    return path.find("missing") == std::string::npos;
  }
  void Run() override { m_log->push_back("run " + m_path); }
  void Pause() override { m_log->push_back("pause " + m_path); }
  void SetVolumeLevel(int level) override { m_log->push_back("volume " + m_path + " " + std::to_string(level)); }

 private:
  std::shared_ptr<std::vector<std::string>> m_log;
  std::string m_path;
};

// A recorder on a virtual clock that writes into memory.
struct LectureRig {
  static constexpr int kWidth = 16;
  static constexpr int kHeight = 16;

  // onDisk: the movie goes to a file of the engine's file name, as a real
  // recording's does.
  explicit LectureRig(int mode = 0, AviCodecSet codecs = LectureStandInCodecs(), std::uint64_t failAfter = UINT64_MAX,
                      bool onDisk = false)
      : source(kWidth, kHeight, &clock) {
    CLectureRecorder::Parts parts;
    parts.clock = &clock;
    parts.codecs = std::move(codecs);
    if (!onDisk) {
      parts.openSink = [this, failAfter](const std::string&) {
        return std::unique_ptr<IAviFileSink>(new CMemoryAviSink(file, failAfter));
      };
    }
    parts.makeMusicPlayer = [log = musicLog] { return std::unique_ptr<ILectureMusicPlayer>(new CLoggingMusicPlayer(log)); };
    engine = std::make_unique<CLectureRecorder>(std::move(parts));
    engine->SetFrameRateMode(mode);
    engine->SetFrameSize(kWidth, kHeight);
    engine->SetFileName("lecture.avi");
    engine->SetFrameSource(&source);
    clock.SetLimitMs(0);  // time stands until the test lets it run
  }

  // Call before Start. Microphone blocks every 250 virtual ms from 250 on (block n at
  // (n + 1) × 250 ms with time n × 250), blocks of them in all; make(n)
  // gives block n. The clock waits while the writer is more than
  // maxPending blocks behind, so memory stays small however fast time runs.
  void DeliverMicBlocks(int blocks, std::function<std::vector<std::uint8_t>(int)> make = {}, int maxPending = 16) {
    auto count = std::make_shared<int>(0);
    clock.AddTimer(250, 250, [this, blocks, make, maxPending, count](std::int64_t) {
      if (*count >= blocks) return;
      const int n = (*count)++;
      const std::vector<std::uint8_t> block = make ? make(n) : std::vector<std::uint8_t>(48000, 0);
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (engine->Counters().pendingMicBlocks >= maxPending && !engine->WriterFinished()) {
        if (std::chrono::steady_clock::now() > deadline) {
          ADD_FAILURE() << "the writer did not take block " << n - maxPending;
          break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      }
      engine->OnMicBlock(static_cast<std::uint32_t>(n * 250), block.data(), static_cast<std::uint32_t>(block.size()));
      if (onBlock) onBlock(n);
    });
  }

  // Lets virtual time run to endMs and stops the engine there. The video
  // thread moves time by its sleeps; without one the test moves it itself.
  void RunUntilAndStop(std::int64_t endMs, bool videoThread = true) {
    clock.SetLimitMs(endMs);
    if (!videoThread) clock.AdvanceMs(endMs - clock.NowMs());
    // A writer that gave up ends the video thread too: time then moves on here.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!clock.WaitUntilMs(endMs, 50)) {
      if (engine->WriterFinished()) clock.AdvanceMs(endMs - clock.NowMs());
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "virtual time stuck at " << clock.NowMs();
        break;
      }
    }
    engine->Stop();
  }

  AviChunkList File() const { return ReadAviChunkList(file->bytes); }

  CVirtualClock clock;
  std::shared_ptr<std::vector<std::string>> musicLog = std::make_shared<std::vector<std::string>>();
  std::shared_ptr<CMemoryAviSink::State> file = std::make_shared<CMemoryAviSink::State>();
  CStampedFrameSource source;
  std::unique_ptr<CLectureRecorder> engine;
  std::function<void(int)> onBlock;  // after each delivered microphone block (on the delivering thread)
};

// Aborts the test program when a scope takes longer than its limit: a hang
// shows as a failure instead of stalling the run.
class CTestWatchdog {
 public:
  CTestWatchdog(const char* what, std::chrono::seconds limit)
      : m_thread([this, what, limit] {
          std::unique_lock lock(m_mutex);
          if (!m_done.wait_for(lock, limit, [&] { return m_finished; })) {
            std::fprintf(stderr, "watchdog: %s did not end within %lld s\n", what,
                         static_cast<long long>(limit.count()));
            std::abort();
          }
        }) {}
  ~CTestWatchdog() {
    {
      std::lock_guard lock(m_mutex);
      m_finished = true;
    }
    m_done.notify_all();
    m_thread.join();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_done;
  bool m_finished = false;
  std::thread m_thread;
};
