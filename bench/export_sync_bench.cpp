// How long picture and sound of a 60 s export last, through the installed
// XviD and AC-3, at 25 and 30 frames a second with audio-sync values 0,
// 0.0213 and the default. The picture lasts until its last packet ends (the
// last pts + its duration, from ffprobe); the sound as long as its decoded
// samples (ffmpeg to 48000 Hz stereo), since the header gives no sound
// duration. Counters: picture_s, sound_s, drift_ms (picture − sound) and
// frames. A 160 × 120 document keeps each export to seconds; the sizes do
// not change the counts that decide the drift.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <future>
#include <string>

#include "drovitong/document/tong_project.h"
#include "drovitong/export/export_job.h"
#include "drovitong/export/export_timing.h"

namespace {

std::string Run(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    pclose(pipe);
  }
  return output;
}

double PictureSeconds(const std::string& path) {
  const std::string packets = Run("ffprobe -v error -select_streams v:0 -show_entries packet=pts_time,duration_time "
                                  "-of default=nw=1 '" + path + "'");
  double pts = 0;
  double duration = 0;
  for (size_t at = packets.find("pts_time="); at != std::string::npos; at = packets.find("pts_time=", at + 1)) {
    std::sscanf(packets.c_str() + at, "pts_time=%lf", &pts);
    const size_t d = packets.find("duration_time=", at);
    if (d != std::string::npos) std::sscanf(packets.c_str() + d, "duration_time=%lf", &duration);
  }
  return pts + duration;
}

double SoundSeconds(const std::string& path) {
  const std::string bytes =
      Run("ffmpeg -nostdin -v quiet -i '" + path + "' -map 0:a -f s16le -ac 2 -ar 48000 - | wc -c");
  return std::stod(bytes.empty() ? "0" : bytes) / 4 / 48000;
}

void BM_ExportSync(benchmark::State& state) {
  const bool thirty = state.range(0) == 30;
  const double values[] = {0.0, 0.0213, kDefaultAudioSync};
  const double audioSync = values[state.range(1)];
  const std::string path = "/tmp/orvanta_export_sync_bench.avi";
  CTongProject project;
  TongProjectSettings settings;
  settings.length = 240;  // 60 s
  settings.width = 160;
  settings.height = 120;
  settings.thirty = thirty ? 1 : 0;
  project.SetUp(settings);
  for (auto _ : state) {
    CExportJob job(project);
    std::promise<void> ended;
    job.Start(path, audioSync, [&ended] { ended.set_value(); });
    ended.get_future().wait();
    if (!job.Succeeded()) state.SkipWithError(job.FinishText().c_str());
    state.counters["frames"] = job.FramesWritten();
  }
  const double picture = PictureSeconds(path);
  const double sound = SoundSeconds(path);
  state.counters["audio_sync"] = audioSync;
  state.counters["picture_s"] = picture;
  state.counters["sound_s"] = sound;
  state.counters["drift_ms"] = (picture - sound) * 1000;
  std::remove(path.c_str());
}

BENCHMARK(BM_ExportSync)->ArgsProduct({{25, 30}, {0, 1, 2}})->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
