// CPU time the lecture engine spends per recorded second in mode 0 (640 × 480,
// 25 frames a second), with a stand-in picture source and microphone, on the
// steady clock in real time; against XviD and AC-3 alone (CAviWriter
// compressing the same pictures and encoding the same blocks, nothing else).
// Both write into a sink that only counts bytes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "drovi/recording/lecture_frame_pacer.h"
#include "drovi/recording/lecture_recorder.h"
#include "media/avi_writer.h"
#include "media/pcm_block.h"
#include "platform/message_box.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// Each timed run records this many seconds, which is 40 microphone blocks at four a second, and
// the per-second CPU counter divides by it.
constexpr int kSeconds = 10;

// Processor time of the whole process with every thread included, so the engine's and the codecs'
// worker threads count while sleeps and waits do not.
double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Moving pictures (bottom-up BGR) and a tone, cycled through.
std::vector<std::vector<std::uint8_t>> Scene(int count = 16) {
  std::vector<std::vector<std::uint8_t>> pictures;
  // Each row takes DibStride(kWidth, 24) bytes and every picture starts all white (255).
  const std::uint32_t stride = DibStride(kWidth, 24);
  for (int frame = 0; frame < count; ++frame) {
    std::vector<std::uint8_t> picture(stride * kHeight, 255);
    // The rectangle is 160 × 120 and starts a third of the way down; it moves 12 pixels right per
    // picture, so picture 15 covers x 180 to 339, inside the 640-pixel row.
    for (int y = kHeight / 3; y < kHeight / 3 + 120; ++y) {
      for (int x = frame * 12; x < frame * 12 + 160; ++x) {
        std::uint8_t* p = picture.data() + y * stride + x * 3;
        // Byte 0 is blue in BGR order; green and red follow x and y, wrapping at 256.
        p[0] = 40;
        p[1] = static_cast<std::uint8_t>(x);
        p[2] = static_cast<std::uint8_t>(y);
      }
    }
    pictures.push_back(std::move(picture));
  }
  return pictures;
}

// The sawtooth has a period of 110 samples and runs from -55 × 300 to 54 × 300 (-16500 to 16200,
// inside int16), shifted 7 samples per block so the eight blocks differ.
std::vector<std::uint8_t> ToneBlock(int block) {
  std::vector<std::uint8_t> pcm(kPcmBlockBytes);
  for (int i = 0; i < kPcmBlockSamples; ++i) {
    const auto sample = static_cast<std::int16_t>(((i + block * 7) % 110 - 55) * 300);
    // Little-endian 16-bit samples, low byte first.
    pcm[2 * i] = static_cast<std::uint8_t>(sample);
    pcm[2 * i + 1] = static_cast<std::uint8_t>(sample >> 8);
  }
  return pcm;
}

// Adds the size of every write to a counter that the caller owns and reports success for every
// call, so no file is touched and the count outlives the sink.
class CCountingSink : public IAviFileSink {
 public:
  explicit CCountingSink(std::uint64_t* bytes) : m_bytes(bytes) {}
  bool Write(const void*, size_t size) override {
    *m_bytes += size;
    return true;
  }
  bool SeekTo(uint64_t) override { return true; }
  bool Close() override { return true; }
  std::string LastErrorText() const override { return {}; }

 private:
  std::uint64_t* m_bytes;
};

// Hands out the scene's pictures in turn and wraps after the last; it holds a reference, so the
// scene must outlive it.
class CScenePictures : public ILectureFrameSource {
 public:
  explicit CScenePictures(const std::vector<std::vector<std::uint8_t>>& scene) : m_scene(scene) {}
  std::span<const std::uint8_t> CaptureFrame() override { return m_scene[m_next++ % m_scene.size()]; }

 private:
  const std::vector<std::vector<std::uint8_t>>& m_scene;
  size_t m_next = 0;
};

void BM_LectureEngineMode0(benchmark::State& state) {
  // Any message box the engine raises is answered OK at once, so a run never stops on a dialog.
  SetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; });
  const auto scene = Scene();
  std::vector<std::vector<std::uint8_t>> blocks;
  for (int n = 0; n < 8; ++n) blocks.push_back(ToneBlock(n));
  for (auto _ : state) {
    std::uint64_t bytes = 0;
    CLectureRecorder::Parts parts;
    // The engine gets its output through this factory, so it writes into the counting sink and the
    // name bench.avi is ignored.
    parts.openSink = [&bytes](const std::string&) { return std::make_unique<CCountingSink>(&bytes); };
    CLectureRecorder engine(std::move(parts));
    CScenePictures source(scene);
    engine.SetDropStep(CLectureFramePacer::kProgramDropStep);
    engine.SetFrameRateMode(0);
    engine.SetFrameSource(&source);
    engine.SetFileName("bench.avi");
    engine.SetFrameSize(kWidth, kHeight);
    if (!engine.OpenOutput()) {
      state.SkipWithError("no XviD or AC-3");
      return;
    }
    // The CPU clock starts after OpenOutput, so codec setup is left out of the count.
    const double cpuStart = ProcessCpuSeconds();
    engine.Start();
    // The microphone: a block every 250 ms of the steady clock.
    const auto start = std::chrono::steady_clock::now();
    // 40 blocks at 250 ms each with timestamps 0, 250, … 9750 ms; sleeping until absolute
    // deadlines from start keeps late wake-ups from piling up.
    for (int n = 0; n < kSeconds * 4; ++n) {
      std::this_thread::sleep_until(start + std::chrono::milliseconds(250 * (n + 1)));
      engine.OnMicBlock(static_cast<std::uint32_t>(n * 250), blocks[n % blocks.size()].data(), kPcmBlockBytes);
    }
    // Stop comes before the CPU reading, so whatever Stop does is counted.
    engine.Stop();
    const double cpu = ProcessCpuSeconds() - cpuStart;
    const LectureRecorderCounters counters = engine.Counters();
    // For example, 1.5 s of CPU over 10 recorded seconds gives 150.
    state.counters["cpu_ms_per_recorded_s"] = cpu * 1000 / kSeconds;
    state.counters["video_chunks"] = static_cast<double>(counters.videoChunks);
    state.counters["frames_taken"] = static_cast<double>(counters.framesCaptured);
    state.counters["wrong_size_frames"] = static_cast<double>(counters.wrongSizeFrames);  // 0 expected
    state.counters["sound_chunks"] = counters.audioChunks;
    state.counters["MB_written"] = static_cast<double>(bytes) / 1e6;
  }
  // Clears the handler set above.
  SetMessageBoxHandler({});
}

// XviD and AC-3 alone: back to back (paced false), or at the recording's
// pace on the steady clock, a frame every 40 ms and a block every 250 ms, so
// that the codecs meet the same cold caches as in a recording.
void XvidAndAc3Alone(benchmark::State& state, bool paced) {
  const auto scene = Scene();
  std::vector<std::vector<std::uint8_t>> blocks;
  for (int n = 0; n < 8; ++n) blocks.push_back(ToneBlock(n));
  for (auto _ : state) {
    std::uint64_t bytes = 0;
    CAviWriter writer(Rgb24Format(kWidth, kHeight), nullptr, 0);
    if (!writer.OpenSink(std::make_unique<CCountingSink>(&bytes))) {
      state.SkipWithError("no XviD or AC-3");
      return;
    }
    // The codec opening in OpenSink is left out here as well, so both sides start counting at the
    // same point.
    const double cpuStart = ProcessCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    // frame runs on across blocks up to (n + 1) × 25 / 4, so the blocks get 6, 6, 6 and 7 frames
    // in turn (totals 6, 12, 18, 25) and 250 frames in all.
    for (int n = 0, frame = 0; n < kSeconds * 4; ++n) {
      writer.WriteAudioBlock(blocks[n % blocks.size()].data(), kPcmBlockBytes);
      for (; frame < (n + 1) * 25 / 4; ++frame) {
        // Frame k waits until 40 × k ms after start, which is 25 a second; frame 0 is not delayed.
        if (paced) std::this_thread::sleep_until(start + std::chrono::milliseconds(40 * frame));
        const std::vector<std::uint8_t>& picture = scene[frame % scene.size()];
        writer.WriteVideoFrame(picture.data(), static_cast<std::uint32_t>(picture.size()));
      }
    }
    // Close comes before the CPU reading, so finishing the file is counted.
    writer.Close();
    const double cpu = ProcessCpuSeconds() - cpuStart;
    state.counters["cpu_ms_per_recorded_s"] = cpu * 1000 / kSeconds;
    state.counters["MB_written"] = static_cast<double>(bytes) / 1e6;
  }
}

void BM_XvidAndAc3Alone(benchmark::State& state) { XvidAndAc3Alone(state, false); }
void BM_XvidAndAc3AloneAtThePace(benchmark::State& state) { XvidAndAc3Alone(state, true); }

}  // namespace

// The engine runs sleep on the clock, so real time is used; each of the three iterations lasts
// about ten seconds.
BENCHMARK(BM_LectureEngineMode0)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_XvidAndAc3Alone)->Iterations(3)->Unit(benchmark::kMillisecond);
// The paced run sleeps through about ten seconds, so it takes one iteration on real time.
BENCHMARK(BM_XvidAndAc3AloneAtThePace)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
