// Camera pictures: ConvertYuy2ToRgb24 at 640 × 480 in frames a second, beside
// libswscale doing the same conversion in process and the ffmpeg command on
// the same frames; and what the capture path allocates per frame with two
// lavfi cameras at 30 frames a second.
//
// Every allocation of the process goes through the counting malloc below;
// each thread counts its own, so the capture readers' share is read on the
// readers themselves (in the frame callback).
#include <benchmark/benchmark.h>

extern "C" {
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "media/camera_capture.h"
#include "media/yuy2_converter.h"
#include "platform/capture_input.h"

// ---- counting allocator ----------------------------------------------------

extern "C" {
// glibc's own allocator entry points; the overrides below forward to them, since calling malloc
// from inside malloc would recurse.
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {
// One counter per thread, so it needs no atomics and holds only that thread's allocations; a
// reader's count has to be read on that reader.
thread_local std::uint64_t t_allocations = 0;
}  // namespace

extern "C" {
// Replaces malloc for the whole process; every call counts one allocation, whatever the size, zero
// included.
void* malloc(size_t size) {
  ++t_allocations;
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  ++t_allocations;
  return __libc_calloc(count, size);
}
// A realloc counts as an allocation even when it shrinks, grows in place or gets a null pointer.
void* realloc(void* pointer, size_t size) {
  ++t_allocations;
  return __libc_realloc(pointer, size);
}
void* memalign(size_t alignment, size_t size) {
  ++t_allocations;
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
  ++t_allocations;
  return __libc_memalign(alignment, size);
}
// On failure it returns ENOMEM and leaves *pointer untouched, as posix_memalign reports errors by
// its result rather than errno.
int posix_memalign(void** pointer, size_t alignment, size_t size) {
  ++t_allocations;
  void* memory = __libc_memalign(alignment, size);
  if (memory == nullptr) return ENOMEM;
  *pointer = memory;
  return 0;
}
// Frees are not counted: the figure is allocations made, not blocks still live.
void free(void* pointer) { __libc_free(pointer); }
}

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kFrames = 100;

// kFrames of testsrc2 as raw YUYV, made once by ffmpeg.
const std::string& FramesPath() {
  // The lambda runs once per process; later calls return the same path, or the same empty string
  // after a failure.
  static const std::string path = [] {
    const auto folder = std::filesystem::temp_directory_path() / "orvanta_yuy2_bench";
    std::filesystem::create_directories(folder);
    const std::string frames = (folder / "frames.yuv").string();
    const std::string command = "ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc2=size=640x480:rate=25 -frames:v " +
                                std::to_string(kFrames) + " -pix_fmt yuyv422 -f rawvideo '" + frames + "'";
    // A file left by an earlier run is reused without running ffmpeg; if ffmpeg fails the path is
    // empty.
    if (!std::filesystem::exists(frames) && std::system(command.c_str()) != 0) return std::string();
    return frames;
  }();
  return path;
}

std::vector<uint8_t> LoadFrames() {
  std::vector<uint8_t> bytes(Yuy2FrameBytes(kWidth, kHeight) * kFrames);
  std::ifstream file(FramesPath(), std::ios::binary);
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A missing file, or one shorter than kFrames frames, fails the read, and the empty result makes
  // each benchmark skip.
  if (!file) bytes.clear();
  return bytes;
}

void BM_ConvertYuy2ToRgb24_640x480(benchmark::State& state) {
  const std::vector<uint8_t> frames = LoadFrames();
  if (frames.empty()) return state.SkipWithError("ffmpeg could not make the frames");
  std::vector<uint8_t> picture(Rgb24FrameBytes(kWidth, kHeight));
  const size_t frameBytes = Yuy2FrameBytes(kWidth, kHeight);
  size_t next = 0;
  for (auto _ : state) {
    ConvertYuy2ToRgb24(frames.data() + next * frameBytes, picture.data(), kWidth, kHeight);
    benchmark::DoNotOptimize(picture.data());
    // next runs 0 to 99 and wraps, so successive iterations convert different frames.
    next = (next + 1) % kFrames;
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The same conversion by libswscale, bottom-up through a negative stride.
void BM_SwscaleYuyvToBgr24_640x480(benchmark::State& state) {
  const std::vector<uint8_t> frames = LoadFrames();
  if (frames.empty()) return state.SkipWithError("ffmpeg could not make the frames");
  // Source and destination are the same size, so only the pixel format changes.
  SwsContext* scaler = sws_getContext(kWidth, kHeight, AV_PIX_FMT_YUYV422, kWidth, kHeight, AV_PIX_FMT_BGR24,
                                      SWS_POINT, nullptr, nullptr, nullptr);
  std::vector<uint8_t> picture(Rgb24FrameBytes(kWidth, kHeight));
  const size_t frameBytes = Yuy2FrameBytes(kWidth, kHeight);
  // YUYV holds two bytes a pixel: 1280 bytes a row at 640 wide.
  const int sourceStride[1] = {kWidth * 2};
  // Writing starts at the last row, (480 − 1) × 1920 = 919680 bytes in, and the negative stride
  // steps upward, giving a bottom-up picture.
  uint8_t* destination[1] = {picture.data() + (kHeight - 1) * kWidth * 3};
  const int destinationStride[1] = {-kWidth * 3};
  size_t next = 0;
  for (auto _ : state) {
    const uint8_t* source[1] = {frames.data() + next * frameBytes};
    sws_scale(scaler, source, sourceStride, 0, kHeight, destination, destinationStride);
    benchmark::DoNotOptimize(picture.data());
    next = (next + 1) % kFrames;
  }
  sws_freeContext(scaler);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The ffmpeg command on the same file, process start and file reading included.
void BM_FfmpegCommandYuyvToBgr24_640x480(benchmark::State& state) {
  if (FramesPath().empty()) return state.SkipWithError("ffmpeg could not make the frames");
  const std::string command = "ffmpeg -nostdin -loglevel error -f rawvideo -pix_fmt yuyv422 -video_size 640x480 -i '" +
                              FramesPath() + "' -pix_fmt bgr24 -f null -";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) return state.SkipWithError("ffmpeg failed");
  }
  // Each command converts all kFrames frames, so the rate counts kFrames per iteration: 5 runs
  // taking 10 s in all give 500 / 10 = 50 fps.
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kFrames, benchmark::Counter::kIsRate);
}

// ---- allocations on the capture path ----------------------------------------

// What one reader thread allocated between its first and its latest frame.
struct SReaderCount {
  // The mutex guards the counts, since Frame runs on the reader thread while PerFrame and Frames
  // run on the benchmark thread.
  std::mutex mutex;
  std::uint64_t frames = 0;
  std::uint64_t first = 0;
  std::uint64_t latest = 0;

  void Frame() {
    const std::uint64_t now = t_allocations;  // the reader's own count
    std::lock_guard lock(mutex);
    // The count at the first frame is the baseline, so what opening and starting the reader
    // allocated is left out.
    if (frames++ == 0) first = now;
    latest = now;
  }
  double PerFrame() {
    std::lock_guard lock(mutex);
    // E.g. 91 frames with counts 10 then 910 give 900 / 90 = 10 allocations a frame; fewer than
    // two frames give −1.
    return frames > 1 ? static_cast<double>(latest - first) / static_cast<double>(frames - 1) : -1.0;
  }
  std::uint64_t Frames() {
    std::lock_guard lock(mutex);
    return frames;
  }
};

void WaitSeconds(int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

// Two cameras through CCameraCapture: read, convert, hand to the callback.
void BM_TwoLavfiCamerasCapturePath(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = width * 3 / 4;
  double perFrame[2] = {0, 0};
  std::uint64_t frames = 0;
  for (auto _ : state) {
    // The counts are declared before the cameras, so on any return the cameras are destroyed first
    // while their callbacks still refer to live counts.
    SReaderCount counts[2];
    CCameraCapture cameras[2] = {
        CCameraCapture(FixedCaptureDevices({LavfiCaptureDevice("one", "testsrc2=rate=30")})),
        CCameraCapture(FixedCaptureDevices({LavfiCaptureDevice("two", "color=c=0x3060C0:rate=30")}))};
    for (int i = 0; i < 2; ++i) {
      // Each callback counts on the thread that delivers the frame, so t_allocations read there is
      // the reader's own.
      cameras[i].SetFrameCallback([&count = counts[i]](const uint8_t* picture, size_t, int, int) {
        benchmark::DoNotOptimize(picture[0]);
        count.Frame();
      });
      // Frames reach the callback only while shown, so showing is turned on before Open.
      cameras[i].ShowFrames();
      // Open returns how many devices the lister has; each lister holds exactly one, so any other
      // result means the camera did not open.
      if (cameras[i].Open(width, height, 1) != 1) return state.SkipWithError("a lavfi camera did not open");
    }
    WaitSeconds(3);
    for (int i = 0; i < 2; ++i) {
      cameras[i].Close();
      perFrame[i] = counts[i].PerFrame();
      // frames sums both cameras over every iteration, while perFrame keeps only the last
      // iteration's figures.
      frames += counts[i].Frames();
    }
  }
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["allocs_per_frame_cam1"] = perFrame[0];
  state.counters["allocs_per_frame_cam2"] = perFrame[1];
}

// The same sources read by the capture layer alone, with a sink that does
// nothing: what libavformat's lavfi input allocates per frame by itself.
class CCountingSink final : public IMediaSink {
 public:
  explicit CCountingSink(SReaderCount& count) : m_count(count) {}
  HRESULT CheckMediaType(const MediaType&) override { return S_OK; }
  HRESULT DoRenderSample(const MediaSample&) override {
    m_count.Frame();
    return S_OK;
  }

 private:
  SReaderCount& m_count;
};

void BM_TwoLavfiInputsAlone(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const CaptureFrameFormat format{ECapturePixels::kYuyv, width, width * 3 / 4};
  double perFrame[2] = {0, 0};
  for (auto _ : state) {
    SReaderCount counts[2];
    // The sinks are declared before the inputs, so the inputs are destroyed first and never
    // outlive the sinks they write to.
    CCountingSink sinks[2] = {CCountingSink(counts[0]), CCountingSink(counts[1])};
    CCaptureInput inputs[2];
    if (!inputs[0].Start(LavfiCaptureDevice("one", "testsrc2=rate=30"), format, &sinks[0]) ||
        !inputs[1].Start(LavfiCaptureDevice("two", "color=c=0x3060C0:rate=30"), format, &sinks[1]))
      return state.SkipWithError("a lavfi input did not open");
    WaitSeconds(3);
    for (int i = 0; i < 2; ++i) {
      // Each input is stopped before its count is read, so the figure covers the whole run.
      inputs[i].Stop();
      perFrame[i] = counts[i].PerFrame();
    }
  }
  state.counters["allocs_per_frame_cam1"] = perFrame[0];
  state.counters["allocs_per_frame_cam2"] = perFrame[1];
}

}  // namespace

BENCHMARK(BM_ConvertYuy2ToRgb24_640x480);
BENCHMARK(BM_SwscaleYuyvToBgr24_640x480);
BENCHMARK(BM_FfmpegCommandYuyvToBgr24_640x480)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_TwoLavfiCamerasCapturePath)->Arg(320)->Arg(640)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_TwoLavfiInputsAlone)->Arg(320)->Arg(640)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
