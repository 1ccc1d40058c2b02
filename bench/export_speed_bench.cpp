// The export's and the web movie conversion's speed against the obvious
// ffmpeg and cp commands.
//
// BM_ExportVersusFfmpeg: a 60 s, 640 × 480 document (a full-stage movie, a
// picture over it with black as transparent, a QVO) exported through the
// installed XviD and AC-3, side by side with one ffmpeg command making XviD
// and AC-3 at 384 kbit/s from the same sources with colorkey + overlay and
// amix. Counters: export_s, ffmpeg_s and ratio (export ÷ ffmpeg).
//
// BM_QmvVersusCp: the same minute of 640 × 480 own movie turned into a QMV,
// in MB/s of source read, against cp copying the file. Counters: qmv_MBps,
// cp_MBps and ratio (QMV ÷ cp).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "bench/gradient_picture.h"
#include "drovitong/document/tong_project.h"
#include "drovitong/export/export_job.h"
#include "drovitong/export/export_timing.h"
#include "drovitong/export/qmv_converter.h"
#include "drovitong/timeline/audio_object.h"
#include "drovitong/timeline/picture_object.h"
#include "drovitong/timeline/time_slot.h"
#include "drovitong/timeline/video_object.h"
#include "media/avi_writer.h"
#include "media/dib_image.h"
#include "platform/video_codec.h"
#include "platform/video_format.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kSeconds = 60;
constexpr int kBlocks = kSeconds * 4;
constexpr int kFrames = kSeconds * 25;
constexpr std::uint32_t kFramePeriodUs = 40000;

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A 48000 Hz stereo tone, blocks × 250 ms, as raw 16-bit bytes.
std::vector<std::uint8_t> Tone(double hz, int amplitude) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kBlocks) * 48000);
  for (std::size_t i = 0; i < bytes.size() / 4; ++i) {
    const auto sample = static_cast<std::int16_t>(amplitude * std::sin(2 * M_PI * hz * static_cast<double>(i) / 48000));
    for (int channel = 0; channel < 2; ++channel) {
      bytes[4 * i + 2 * channel] = static_cast<std::uint8_t>(sample);
      bytes[4 * i + 2 * channel + 1] = static_cast<std::uint8_t>(sample >> 8);
    }
  }
  return bytes;
}

// The sources, made once: movie.avi (a moving gradient with a 440 Hz tone,
// written by the suite's writer), picture.jpg (a frame on black) and
// sound.qvo (a 1000 Hz tone), removed at exit. Empty when a source could
// not be made.
struct SourceFolder {
  std::string path;
  ~SourceFolder() {
    if (!path.empty()) std::filesystem::remove_all(path);
  }
};

std::string Sources() {
  static const SourceFolder folder{[] {
    const std::string dir = (std::filesystem::temp_directory_path() / "export_speed_bench/").string();
    std::filesystem::create_directories(dir);
    CAviWriter writer(Rgb24Format(kWidth, kHeight), kFramePeriodUs, 25000);
    if (!writer.OpenFile(dir + "movie.avi")) return std::string{};
    const std::vector<std::uint8_t> sound = Tone(440, 8000);
    std::vector<std::uint8_t> picture(static_cast<std::size_t>(kWidth) * kHeight * 3);
    for (int block = 0, frame = 0; block < kBlocks; ++block) {
      if (!writer.WriteAudioBlock(sound.data() + static_cast<std::size_t>(block) * 48000, 48000)) return std::string{};
      for (; frame < (block + 1) * kFrames / kBlocks; ++frame) {
        PaintGradientPicture(picture, kWidth, kHeight, frame);
        if (!writer.WriteVideoFrame(picture.data(), static_cast<std::uint32_t>(picture.size()))) return std::string{};
      }
    }
    if (!writer.WriteIndex() || !writer.Close()) return std::string{};

    CDibImage frame(kWidth, kHeight, 24, 0);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (x < 40 || x >= kWidth - 40 || y < 40 || y >= kHeight - 40)
          std::fill_n(frame.Bits() + static_cast<std::size_t>(y) * frame.Stride() + x * 3, 3, std::uint8_t{0xE0});
    if (frame.SaveFile(dir + "picture.jpg") != 1) return std::string{};

    const std::vector<std::uint8_t> qvo = Tone(1000, 6000);
    std::ofstream(dir + "sound.qvo", std::ios::binary)
        .write(reinterpret_cast<const char*>(qvo.data()), static_cast<std::streamsize>(qvo.size()));
    return dir;
  }()};
  return folder.path;
}

// The document over the sources; false when an object would not open.
bool BuildDocument(CTongProject& project, const std::string& dir) {
  TongProjectSettings settings;
  settings.length = kBlocks;
  settings.width = kWidth;
  settings.height = kHeight;
  project.SetUp(settings);
  auto movie = std::make_unique<CVideoObject>();
  if (!movie->Open(dir + "movie.avi") || project.AddMovie(std::move(movie), 0) == nullptr) return false;
  auto picture = std::make_unique<CPictureObject>();
  picture->SetSourcePath(dir + "picture.jpg");
  if (!picture->Open(dir + "picture.jpg")) return false;
  CTimelineObject* placed = project.AddPicture(std::move(picture));
  if (placed == nullptr) return false;
  for (std::int32_t n = 1; n <= project.SlotCount(); ++n)
    if (CActionNode* node = project.Slots().Slot(n)->FindPlacement(placed)) node->transparent = 1;
  auto sound = std::make_unique<CAudioObject>();
  return sound->Open(dir + "sound.qvo") && project.AddAudio(std::move(sound), kBlocks) != nullptr;
}

bool ExportWithFfmpeg(const std::string& dir) {
  const std::string command =
      "ffmpeg -y -v error -i '" + dir + "movie.avi' -loop 1 -framerate 25 -i '" + dir +
      "picture.jpg' -f s16le -ar 48000 -ac 2 -i '" + dir +
      "sound.qvo' -filter_complex "
      "'[1:v]colorkey=black:0.05[k];[0:v][k]overlay=shortest=1[v];[0:a][2:a]amix=inputs=2[a]' "
      "-map '[v]' -map '[a]' -t " + std::to_string(kSeconds) + " -c:v libxvid -b:v " +
      std::to_string(DefaultVideoBitRate(kWidth, kHeight, kFramePeriodUs)) +
      " -g 10 -bf 0 -c:a ac3 -b:a 384000 -ar 48000 '" + dir + "ffmpeg.avi'";
  return std::system(command.c_str()) == 0;
}

void BM_ExportVersusFfmpeg(benchmark::State& state) {
  const std::string dir = Sources();
  CTongProject project;
  if (dir.empty() || !BuildDocument(project, dir)) {
    state.SkipWithError("the sources could not be made (XviD or AC-3 missing?)");
    return;
  }
  double exportSeconds = 0, ffmpegSeconds = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    CExportJob job(project);
    std::promise<void> ended;
    job.Start(dir + "export.avi", kDefaultAudioSync, [&ended] { ended.set_value(); });
    ended.get_future().wait();
    const double exported = Seconds(std::chrono::steady_clock::now() - start);
    if (!job.Succeeded()) {
      state.SkipWithError(job.FinishText().c_str());
      break;
    }
    start = std::chrono::steady_clock::now();
    if (!ExportWithFfmpeg(dir)) {
      state.SkipWithError("ffmpeg failed");
      break;
    }
    const double ffmpeg = Seconds(std::chrono::steady_clock::now() - start);
    state.SetIterationTime(exported);
    exportSeconds += exported;
    ffmpegSeconds += ffmpeg;
  }
  const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["export_s"] = exportSeconds / runs;
  state.counters["ffmpeg_s"] = ffmpegSeconds / runs;
  state.counters["ratio"] = ffmpegSeconds > 0 ? exportSeconds / ffmpegSeconds : 0;
}

void BM_QmvVersusCp(benchmark::State& state) {
  const std::string dir = Sources();
  if (dir.empty()) {
    state.SkipWithError("the movie could not be made (XviD or AC-3 missing?)");
    return;
  }
  const double megabytes = static_cast<double>(std::filesystem::file_size(dir + "movie.avi")) / 1e6;
  double qmvSeconds = 0, cpSeconds = 0;
  for (auto _ : state) {
    const std::atomic<bool> cancel{false};
    QmvConversionProgress progress;
    auto start = std::chrono::steady_clock::now();
    if (ConvertToQmv(dir + "movie.avi", dir + "movie.qmv", cancel, progress) != EQmvConversion::kDone) {
      state.SkipWithError("the conversion failed");
      break;
    }
    const double qmv = Seconds(std::chrono::steady_clock::now() - start);
    start = std::chrono::steady_clock::now();
    if (std::system(("cp '" + dir + "movie.avi' '" + dir + "copy.avi'").c_str()) != 0) {
      state.SkipWithError("cp failed");
      break;
    }
    const double cp = Seconds(std::chrono::steady_clock::now() - start);
    state.SetIterationTime(qmv);
    qmvSeconds += qmv;
    cpSeconds += cp;
  }
  const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["source_MB"] = megabytes;
  state.counters["qmv_MBps"] = qmvSeconds > 0 ? megabytes * runs / qmvSeconds : 0;
  state.counters["cp_MBps"] = cpSeconds > 0 ? megabytes * runs / cpSeconds : 0;
  state.counters["ratio"] = cpSeconds > 0 ? cpSeconds / qmvSeconds : 0;
}

}  // namespace

BENCHMARK(BM_ExportVersusFfmpeg)->UseManualTime()->Iterations(2)->Unit(benchmark::kSecond);
BENCHMARK(BM_QmvVersusCp)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
