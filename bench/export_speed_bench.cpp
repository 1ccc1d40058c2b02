// The export's and the web movie conversion's speed against the equivalent
// ffmpeg commands, each side a whole job timed alone, alternated.
//
// BM_ExportVersusFfmpeg: a 60 s, 640 × 480 document as a user's project has
// it: a full-stage movie, a frame picture over it with black as transparent,
// a second picture in the middle, a picture block fading in from black
// (2 s, 320 × 240 at 160, 120, from 4 s on) and a QVO, exported through the
// installed XviD and AC-3, beside one ffmpeg command making XviD and AC-3
// at 384 kbit/s from the same sources with colorkey, overlay, fade and amix.
// Eleven alternated runs; each side's min and median seconds and, last,
// vs_ffmpeg: the export's time over ffmpeg's (the minima).
//
// BM_QmvVersusRemux: the same minute of 640 × 480 own movie turned into a
// QMV, beside ffmpeg remuxing it into a web container (mp4 with the index
// in front: -c copy -movflags +faststart). Eleven alternated runs; each
// side's min and median seconds and, last, vs_remux: the conversion's time
// over the remux's (the minima).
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

#include "bench/alternated_runs.h"
#include "bench/gradient_picture.h"
#include "drovitong/document/tong_project.h"
#include "drovitong/export/export_job.h"
#include "drovitong/export/export_timing.h"
#include "drovitong/export/qmv_converter.h"
#include "drovitong/timeline/audio_object.h"
#include "drovitong/timeline/block_object.h"
#include "drovitong/timeline/picture_object.h"
#include "drovitong/timeline/time_slot.h"
#include "drovitong/timeline/video_object.h"
#include "drovitong/timeline/frame_form.h"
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
// The fading picture block: its size, place, first slot and frames.
constexpr int kBlockWidth = 320;
constexpr int kBlockHeight = 240;
constexpr int kBlockX = 160;
constexpr int kBlockY = 120;
constexpr int kBlockStartSeconds = 4;
constexpr int kBlockFrames = 50;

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

// The block's picture at full strength (blue-green across, red down; the
// same either way up), a pixel of the frame form or of a DIB row.
void PaintBlockPixel(std::uint8_t* pixel, int x, int y, double strength) {
  pixel[0] = static_cast<std::uint8_t>(strength * (60 + 180 * x / kBlockWidth));
  pixel[1] = static_cast<std::uint8_t>(strength * (220 - 120 * x / kBlockWidth));
  pixel[2] = static_cast<std::uint8_t>(strength * (80 + 100 * std::abs(2 * y - kBlockHeight) / kBlockHeight));
}

// A picture of width × height in one colour with a darker square in the
// middle, saved as a JPEG; false when it cannot be saved.
bool SavePlainPicture(const std::string& path, int width, int height, std::uint8_t shade) {
  CDibImage picture(width, height, 24, shade);
  for (int y = height / 4; y < height * 3 / 4; ++y)
    std::fill_n(picture.Bits() + static_cast<std::size_t>(y) * picture.Stride() + width / 4 * 3, width / 2 * 3,
                static_cast<std::uint8_t>(shade / 2));
  return picture.SaveFile(path) == 1;
}

// The block's full picture as a JPEG, ffmpeg's source for the fade.
bool SaveBlockPicture(const std::string& path) {
  CDibImage picture(kBlockWidth, kBlockHeight, 24, 0);
  for (int y = 0; y < kBlockHeight; ++y)
    for (int x = 0; x < kBlockWidth; ++x)
      PaintBlockPixel(picture.Bits() + static_cast<std::size_t>(y) * picture.Stride() + x * 3, x, y, 1.0);
  return picture.SaveFile(path) == 1;
}

// The sources, made once: movie.avi (a moving gradient with a 440 Hz tone,
// written by the suite's writer), picture.jpg (a frame on black),
// logo.jpg (a 160 × 120 picture), block.jpg (the block's picture) and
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
    if (!SavePlainPicture(dir + "logo.jpg", 160, 120, 0xC8) || !SaveBlockPicture(dir + "block.jpg"))
      return std::string{};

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
  auto logo = std::make_unique<CPictureObject>();
  logo->SetSourcePath(dir + "logo.jpg");
  if (!logo->Open(dir + "logo.jpg") || project.AddPicture(std::move(logo)) == nullptr) return false;
  // The block fades in from black over its frames.
  auto block = std::make_unique<CBlockObject>();
  if (!block->CreateBlock(dir, kBlockFrames, kBlockWidth, kBlockHeight)) return false;
  std::vector<std::uint8_t> pixels(FrameFormBytes(kBlockWidth, kBlockHeight));
  for (int n = 0; n < kBlockFrames; ++n) {
    for (int y = 0; y < kBlockHeight; ++y)
      for (int x = 0; x < kBlockWidth; ++x)
        PaintBlockPixel(pixels.data() + (static_cast<std::size_t>(y) * kBlockWidth + x) * 3, x, y,
                        static_cast<double>(n) / (kBlockFrames - 1));
    if (!block->WriteFrame(n, pixels)) return false;
  }
  if (project.AddEffectBlock(std::move(block), kBlockFrames, kBlockX, kBlockY, kBlockStartSeconds * 25 + 1) ==
      nullptr)
    return false;
  auto sound = std::make_unique<CAudioObject>();
  return sound->Open(dir + "sound.qvo") && project.AddAudio(std::move(sound), kBlocks) != nullptr;
}

// The same document as one ffmpeg command.
std::string FfmpegExportCommand(const std::string& dir) {
  const std::string block = "[3:v]fade=t=in:d=" + std::to_string(kBlockFrames / 25) +
                            ",setpts=PTS+" + std::to_string(kBlockStartSeconds) + "/TB[b];";
  return "ffmpeg -nostdin -y -v error -i '" + dir + "movie.avi' -loop 1 -framerate 25 -i '" + dir +
         "picture.jpg' -loop 1 -framerate 25 -i '" + dir + "logo.jpg' -loop 1 -framerate 25 -t " +
         std::to_string(kBlockFrames / 25) + " -i '" + dir + "block.jpg' -f s16le -ar 48000 -ac 2 -i '" + dir +
         "sound.qvo' -filter_complex '[1:v]colorkey=black:0.05[k];[0:v][k]overlay=shortest=1[s];"
         "[s][2:v]overlay=(W-w)/2:(H-h)/2:shortest=1[l];" + block + "[l][b]overlay=" + std::to_string(kBlockX) + ":" +
         std::to_string(kBlockY) + ":eof_action=pass[v];[0:a][4:a]amix=inputs=2[a]' "
         "-map '[v]' -map '[a]' -t " + std::to_string(kSeconds) + " -c:v libxvid -b:v " +
         std::to_string(DefaultVideoBitRate(kWidth, kHeight, kFramePeriodUs)) +
         " -g 10 -bf 0 -c:a ac3 -b:a 384000 -ar 48000 '" + dir + "ffmpeg.avi'";
}

// The export of the document into export.avi; negative seconds when it
// failed.
double ExportSeconds(CTongProject& project, const std::string& dir, std::string& failure) {
  const auto start = std::chrono::steady_clock::now();
  CExportJob job(project);
  std::promise<void> ended;
  job.Start(dir + "export.avi", kDefaultAudioSync, [&ended] { ended.set_value(); });
  ended.get_future().wait();
  const double seconds = Seconds(std::chrono::steady_clock::now() - start);
  if (job.Succeeded()) return seconds;
  failure = job.FinishText();
  return -1;
}

void BM_ExportVersusFfmpeg(benchmark::State& state) {
  const std::string dir = Sources();
  CTongProject project;
  if (dir.empty() || !BuildDocument(project, dir)) {
    state.SkipWithError("the sources could not be made (XviD or AC-3 missing?)");
    return;
  }
  const std::string ffmpegCommand = FfmpegExportCommand(dir);
  CRunTimes exported, ffmpeg;
  for (auto _ : state) {
    std::string failure;
    const double exportSeconds = ExportSeconds(project, dir, failure);
    if (exportSeconds < 0) return state.SkipWithError(failure.c_str());
    const RunCost peer = CostOfCommand(ffmpegCommand);
    if (peer.wall < 0) return state.SkipWithError("ffmpeg failed");
    exported.Add(exportSeconds);
    ffmpeg.Add(peer.wall);
    state.SetIterationTime(exportSeconds);
  }
  ReportSide(state, "export", exported);
  ReportSide(state, "ffmpeg", ffmpeg);
  ReportRatio(state, "ffmpeg", exported, ffmpeg);
}

void BM_QmvVersusRemux(benchmark::State& state) {
  const std::string dir = Sources();
  if (dir.empty()) {
    state.SkipWithError("the movie could not be made (XviD or AC-3 missing?)");
    return;
  }
  const std::string remux = "ffmpeg -nostdin -y -v error -i '" + dir +
                            "movie.avi' -map 0 -c copy -movflags +faststart -f mp4 '" + dir + "remux.mp4'";
  CRunTimes converted, remuxed;
  for (auto _ : state) {
    const std::atomic<bool> cancel{false};
    QmvConversionProgress progress;
    const auto start = std::chrono::steady_clock::now();
    if (ConvertToQmv(dir + "movie.avi", dir + "movie.qmv", cancel, progress) != EQmvConversion::kDone) {
      return state.SkipWithError("the conversion failed");
    }
    const double qmv = Seconds(std::chrono::steady_clock::now() - start);
    const RunCost peer = CostOfCommand(remux);
    if (peer.wall < 0) return state.SkipWithError("ffmpeg's remux failed");
    converted.Add(qmv);
    remuxed.Add(peer.wall);
    state.SetIterationTime(qmv);
  }
  state.counters["source_MB"] = static_cast<double>(std::filesystem::file_size(dir + "movie.avi")) / 1e6;
  ReportSide(state, "qmv", converted);
  ReportSide(state, "remux", remuxed);
  ReportRatio(state, "remux", converted, remuxed);
}

}  // namespace

BENCHMARK(BM_ExportVersusFfmpeg)->UseManualTime()->Iterations(11)->Unit(benchmark::kSecond);
BENCHMARK(BM_QmvVersusRemux)->UseManualTime()->Iterations(11)->Unit(benchmark::kMillisecond);
