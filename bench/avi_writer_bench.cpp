// One minute of 640 x 480 movie at 25 frames a second with its sound, written
// through CAviWriter (XviD + AC-3), side by side with the ffmpeg command that
// encodes the same raw pictures and sound with libxvid and ac3 at the same bit
// rates into AVI (a whole process, fed the pictures through a pipe). The two
// sides run alternately, 11 runs each, and the row reports each side's
// minimum and median wall time, both sides' processor time and the ratio of
// the minima last (goal: <= 1). Row /0 writes files that do not exist yet (a
// recording's own new file; ffmpeg's output is removed as well); row /1
// writes over existing ones: the writer then writes beside the name and syncs
// the file to the disk before it replaces the old one, ffmpeg truncates and
// overwrites in place.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/alternated_runs.h"
#include "media/avi_writer.h"
#include "platform/video_codec.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kFramePeriodUs = 40000;
constexpr int kSeconds = 60;
constexpr int kFrames = kSeconds * 25;
constexpr int kBlocks = kSeconds * 4;
constexpr int kDistinctPictures = 50;
constexpr int kAc3BitRate = 384000;

// Pictures with a drifting gradient, a moving bright bar and a little grain,
// cycled through (bottom-up BGR rows, 640 x 3 bytes: no padding).
std::vector<std::vector<uint8_t>> Pictures() {
  std::vector<std::vector<uint8_t>> pictures;
  uint32_t grain = 12345;
  for (int n = 0; n < kDistinctPictures; ++n) {
    std::vector<uint8_t> picture(static_cast<size_t>(kWidth) * kHeight * 3);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        grain = grain * 1103515245u + 12345u;
        uint8_t* p = picture.data() + (static_cast<size_t>(y) * kWidth + x) * 3;
        const bool bar = (x + n * 10) % kWidth < 80;
        p[0] = bar ? 220 : static_cast<uint8_t>((x + n * 4) * 180 / kWidth + ((grain >> 16) & 7));
        p[1] = bar ? 220 : static_cast<uint8_t>(y * 180 / kHeight + ((grain >> 20) & 7));
        p[2] = static_cast<uint8_t>(40 + n);
      }
    }
    pictures.push_back(std::move(picture));
  }
  return pictures;
}

std::vector<uint8_t> Sound() {
  std::vector<uint8_t> bytes(static_cast<size_t>(kBlocks) * 48000);
  for (size_t i = 0; i < bytes.size() / 4; ++i) {
    const double t = static_cast<double>(i) / 48000.0;
    const auto left = static_cast<int16_t>(10000 * std::sin(2 * M_PI * 440 * t));
    const auto right = static_cast<int16_t>(7000 * std::sin(2 * M_PI * 660 * t));
    bytes[4 * i] = static_cast<uint8_t>(left);
    bytes[4 * i + 1] = static_cast<uint8_t>(left >> 8);
    bytes[4 * i + 2] = static_cast<uint8_t>(right);
    bytes[4 * i + 3] = static_cast<uint8_t>(right >> 8);
  }
  return bytes;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Writes the movie as the recording engines do: one sound block, then the
// frame rate's share of frames.
bool WriteWithAviWriter(const std::string& path, const std::vector<std::vector<uint8_t>>& pictures,
                        const std::vector<uint8_t>& sound) {
  CAviWriter writer(Rgb24Format(kWidth, kHeight), kFramePeriodUs, 25000);
  if (!writer.OpenFile(path)) return false;
  for (int block = 0, frame = 0; block < kBlocks; ++block) {
    if (!writer.WriteAudioBlock(sound.data() + static_cast<size_t>(block) * 48000, 48000)) return false;
    for (; frame < (block + 1) * kFrames / kBlocks; ++frame) {
      const std::vector<uint8_t>& picture = pictures[frame % pictures.size()];
      if (!writer.WriteVideoFrame(picture.data(), static_cast<uint32_t>(picture.size()))) return false;
    }
  }
  return writer.WriteIndex() && writer.Close();
}

bool WriteWithFfmpeg(const std::string& folder, const std::vector<std::vector<uint8_t>>& pictures) {
  const std::string command =
      "ffmpeg -y -v error -f rawvideo -pix_fmt bgr24 -s 640x480 -r 25 -i pipe:0 -f s16le -ar 48000 -ac 2 -i '" +
      folder + "sound.raw' -map 0:v -map 1:a -c:v libxvid -b:v " +
      std::to_string(DefaultVideoBitRate(kWidth, kHeight, kFramePeriodUs)) + " -g 10 -bf 0 -c:a ac3 -b:a " +
      std::to_string(kAc3BitRate) + " '" + folder + "ffmpeg.avi'";
  FILE* pipe = ::popen(command.c_str(), "w");
  if (pipe == nullptr) return false;
  bool ok = true;
  for (int frame = 0; frame < kFrames && ok; ++frame) {
    const std::vector<uint8_t>& picture = pictures[frame % pictures.size()];
    ok = std::fwrite(picture.data(), 1, picture.size(), pipe) == picture.size();
  }
  return ::pclose(pipe) == 0 && ok;
}

void BM_AviWriterVersusFfmpeg(benchmark::State& state) {
  const std::string folder = (std::filesystem::temp_directory_path() / "avi_writer_bench/").string();
  std::filesystem::create_directories(folder);
  const auto pictures = Pictures();
  const auto sound = Sound();
  if (FILE* file = std::fopen((folder + "sound.raw").c_str(), "wb")) {
    std::fwrite(sound.data(), 1, sound.size(), file);
    std::fclose(file);
  }
  const bool replacing = state.range(0) != 0;
  // Either no file of those names or one of each from the start.
  for (const char* name : {"writer.avi", "ffmpeg.avi"}) {
    std::filesystem::remove(folder + name);
    if (FILE* file = replacing ? std::fopen((folder + name).c_str(), "wb") : nullptr) std::fclose(file);
  }
  CRunTimes writerRuns, ffmpegRuns;
  double writerCpu = 0, ffmpegCpu = 0;
  for (auto _ : state) {
    if (!replacing) std::filesystem::remove(folder + "writer.avi");
    const RunCost writer = CostInProcess([&] {
      if (!WriteWithAviWriter(folder + "writer.avi", pictures, sound)) {
        state.SkipWithError("CAviWriter failed (XviD or AC-3 missing?)");
      }
    });
    if (state.error_occurred()) break;
    if (!replacing) std::filesystem::remove(folder + "ffmpeg.avi");
    const double childCpu = CpuSeconds(RUSAGE_CHILDREN);
    const auto start = std::chrono::steady_clock::now();
    if (!WriteWithFfmpeg(folder, pictures)) {
      state.SkipWithError("ffmpeg failed");
      break;
    }
    const double ffmpeg = Seconds(std::chrono::steady_clock::now() - start);
    state.SetIterationTime(writer.wall);
    writerRuns.Add(writer.wall);
    ffmpegRuns.Add(ffmpeg);
    writerCpu += writer.cpu;
    ffmpegCpu += CpuSeconds(RUSAGE_CHILDREN) - childCpu;
  }
  if (state.error_occurred()) return;
  const double runs = static_cast<double>(state.iterations());
  // Processor time of a run: the writer's (this process), ffmpeg's (the
  // child; the pipe's feeding by this process is not counted).
  state.counters["writer_cpu_s"] = writerCpu / runs;
  state.counters["ffmpeg_cpu_s"] = ffmpegCpu / runs;
  state.counters["writer_MB"] =
      static_cast<double>(std::filesystem::file_size(folder + "writer.avi")) / 1e6;
  state.counters["ffmpeg_MB"] =
      static_cast<double>(std::filesystem::file_size(folder + "ffmpeg.avi")) / 1e6;
  std::filesystem::remove_all(folder);
  ReportSide(state, "ffmpeg", ffmpegRuns);
  ReportSide(state, "writer", writerRuns);
  ReportRatio(state, "ffmpeg", writerRuns, ffmpegRuns);
}

}  // namespace

BENCHMARK(BM_AviWriterVersusFfmpeg)->Arg(0)->Arg(1)->UseManualTime()->Iterations(11)->Unit(benchmark::kSecond);
