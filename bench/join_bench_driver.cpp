// The join bench's driver: the join of the clips on the command line as a
// whole process does it, from opening the clips to the closed movie.
//   join_bench_driver OUTPUT CLIP[:TRANSITION] ...
// Each clip may name the transition id that leads from it to the next. On
// success prints "frames blocks pictures_shown peak_rss_kib" and exits 0;
// otherwise prints the reason to stderr and exits 1.
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "drovi/editing/join_job.h"
#include "drovi/editing/source_clip.h"
#include "media/avi_writer.h"

namespace {

int Fail(const std::string& reason) {
  std::fprintf(stderr, "%s\n", reason.c_str());
  return 1;
}

long PeakResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Fail("usage: join_bench_driver OUTPUT CLIP[:TRANSITION] ...");
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The clips' thumbnails need an application object.
  QGuiApplication app(argc, argv);
  std::vector<std::unique_ptr<CSourceClip>> owned;
  std::vector<CSourceClip*> clips;
  for (int i = 2; i < argc; ++i) {
    std::string path = argv[i];
    int transition = 0;
    if (const size_t colon = path.rfind(':'); colon != std::string::npos) {
      transition = std::atoi(path.c_str() + colon + 1);
      path.resize(colon);
    }
    owned.push_back(std::make_unique<CSourceClip>());
    if (owned.back()->OpenOwnMovie(path, path) != 1) return Fail("the clip did not open: " + path);
    owned.back()->SetTransitionId(transition);
    clips.push_back(owned.back().get());
  }
  CJoinJob job(clips, argv[1]);
  if (!job.Prepare()) return Fail(job.ErrorText());
  job.Start();
  job.Wait();
  if (job.State() != EJobState::kDone) return Fail(job.ErrorText());
  std::printf("%u %u %d %ld\n", job.Writer()->VideoFrames(), job.Writer()->AudioChunks(),
              job.Progress().FramesPublished(), PeakResidentKiB());
  return 0;
}
