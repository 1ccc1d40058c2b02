// Transitions: each id at 640 x 480, L = 10 s (250 frames at 25 a second;
// the fades last 1 s, 25 frames) into a sink that only counts (no encoding),
// on one thread, beside ffmpeg's xfade filter making the nearest transition
// over as many frames from the same two pictures on one thread. ffmpeg loops
// each picture in memory (the loop filter) and only the transition itself
// is timed, between its bench=start and bench=stop filters, so neither the
// process start nor reading frames counts. P and N are the last frame of one 640 x 480 clip and the first
// frame of another, both movies of the suite written through XviD and read
// back by the own-movie reader. Eleven alternated runs of each side; the row
// gives each side's minimum and median seconds for the transition and, last,
// vs_ffmpeg_xfade: xfade's time over the transition's (the minima), so 2
// means twice xfade's speed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/alternated_runs.h"
#include "drovi/editing/dib_picture.h"
#include "drovi/editing/transition_writer.h"
#include "media/avi_examiner.h"
#include "media/avi_writer.h"
#include "media/pcm_block.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr uint32_t kPeriod = 40000;
constexpr uint32_t kSeconds = 10;

// The xfade transition nearest to each id.
const char* const kXfade[19] = {"",          "fadeblack", "fade",       "squeezeh",  "squeezeh",
                                "squeezev",  "squeezev",  "horzopen",   "vertopen",  "slideright",
                                "slideleft", "slideright", "slideleft", "slidedown", "slideup",
                                "slidedown", "slideup",   "zoomin",     "zoomin"};

std::string Quote(const std::string& text) { return "'" + text + "'"; }

bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class CBenchPictures {
 public:
  CBenchPictures() {
    m_folder = (std::filesystem::temp_directory_path() / ("orvanta-transition-bench-" + std::to_string(::getpid())))
                   .string() + "/";
    std::filesystem::create_directories(m_folder);
    m_ok = Make();
  }
  ~CBenchPictures() {
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }
  bool Ok() const { return m_ok; }
  const std::vector<uint8_t>& Previous() const { return m_previous; }
  const std::vector<uint8_t>& Next() const { return m_next; }
  std::string Gbrp(const char* name) const { return m_folder + name + ".gbrp"; }

 private:
  // One second of a lavfi source written as a movie of the suite.
  bool WriteClip(const std::string& source, const std::string& movie) {
    const std::string raw = m_folder + "frames.raw";
    if (!Run("ffmpeg -nostdin -v error -y -f lavfi -i " + Quote(source) +
             " -frames:v 25 -vf vflip -pix_fmt bgr24 -f rawvideo " + Quote(raw))) {
      return false;
    }
    const std::vector<uint8_t> frames = ReadAll(raw);
    const size_t frameBytes = DibPictureBytes(kWidth, kHeight);
    if (frames.size() != 25 * frameBytes) return false;
    CAviWriter writer(Rgb24Format(kWidth, kHeight), kPeriod, 25000);
    if (!writer.OpenFile(movie)) return false;
    const std::vector<uint8_t> silence(kPcmBlockBytes, 0);
    for (int frame = 0; frame < 25; ++frame) {
      if (frame % 6 == 0 && frame < 24) writer.WriteAudioBlock(silence.data(), kPcmBlockBytes);
      writer.WriteVideoFrame(frames.data() + frame * frameBytes, static_cast<uint32_t>(frameBytes));
    }
    writer.WriteIndex();
    return writer.Close();
  }

  // A picture as one raw gbrp frame, top row first: ffmpeg's input.
  bool WriteGbrp(const std::vector<uint8_t>& picture, const char* name) {
    const std::string raw = m_folder + name + ".bgr";
    std::ofstream(raw, std::ios::binary).write(reinterpret_cast<const char*>(picture.data()),
                                               static_cast<std::streamsize>(picture.size()));
    return Run("ffmpeg -nostdin -v error -y -f rawvideo -pix_fmt bgr24 -s 640x480 -i " + Quote(raw) +
               " -vf vflip -pix_fmt gbrp -f rawvideo " + Quote(Gbrp(name)));
  }

  bool Make() {
    const std::string first = m_folder + "first.avi";
    const std::string second = m_folder + "second.avi";
    if (!WriteClip("testsrc2=size=640x480:rate=25", first) ||
        !WriteClip("mandelbrot=size=640x480:rate=25:start_scale=1.2", second)) {
      return false;
    }
    CAviInspector ending;
    if (!ending.OpenOwnMovie(first) || !ending.BeginRead()) return false;
    for (int found = ending.ReadNextChunk(); found != CAviInspector::kEndOfIndex; found = ending.ReadNextChunk()) {
      if (found == CAviInspector::kVideoChunk) m_previous.assign(ending.DecodedFrame().begin(), ending.DecodedFrame().end());
    }
    ending.EndRead();
    CAviInspector starting;
    if (!starting.OpenOwnMovie(second)) return false;
    m_next.assign(starting.FirstFrame().begin(), starting.FirstFrame().end());
    const size_t bytes = DibPictureBytes(kWidth, kHeight);
    return m_previous.size() == bytes && m_next.size() == bytes && WritePictures();
  }
  bool WritePictures() { return WriteGbrp(m_previous, "previous") && WriteGbrp(m_next, "next"); }

  std::string m_folder;
  bool m_ok = false;
  std::vector<uint8_t> m_previous;
  std::vector<uint8_t> m_next;
};

CBenchPictures* PicturesOrSkip(benchmark::State& state) {
  static CBenchPictures pictures;
  if (pictures.Ok()) return &pictures;
  state.SkipWithError("the clips could not be made");
  return nullptr;
}

class CCountingSink : public ITransitionSink {
 public:
  bool WriteVideoFrame(const uint8_t* frame, uint32_t size) override {
    ++frames;
    benchmark::DoNotOptimize(frame[size / 2]);
    return true;
  }
  bool WriteSilence() override {
    ++blocks;
    return true;
  }
  int frames = 0;
  int blocks = 0;
};

// The transition's seconds and its frame count (250, or 25 for the fades,
// which last one second whatever L is); negative seconds when refused.
double TransitionSeconds(const TransitionRequest& request, int& frames) {
  CCountingSink sink;
  const auto start = std::chrono::steady_clock::now();
  const bool written = WriteTransition(request, sink);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  frames = sink.frames;
  return written && frames > 0 ? seconds : -1;
}

// xfade's seconds for a transition of frames frames (at 25 a second): the
// sum of the per-frame times that bench=stop logs (lines of
// "[bench @ …] t:seconds avg:…"); negative when ffmpeg fails.
double XfadeSeconds(const CBenchPictures& pictures, const char* transition, int frames) {
  const std::string loop = "loop=loop=" + std::to_string(frames - 1) + ":size=1:start=0";
  const std::string input = " -f rawvideo -pix_fmt gbrp -s 640x480 -framerate 25 -i ";
  const std::string log = pictures.Gbrp("xfade") + ".log";
  const std::string command =
      "ffmpeg -nostdin -nostats -hide_banner -loglevel info -threads 1 -filter_threads 1 "
      "-filter_complex_threads 1" + input + Quote(pictures.Gbrp("previous")) + input + Quote(pictures.Gbrp("next")) +
      " -filter_complex \"[0:v]" + loop + ",bench=start[p];[1:v]" + loop + "[n];[p][n]xfade=transition=" +
      transition + ":duration=" + std::to_string(frames / 25.0) + ":offset=0,bench=stop\" -f null - 2>" + Quote(log);
  if (!Run(command)) return -1;
  std::ifstream lines(log);
  std::string line;
  double seconds = 0;
  int logged = 0;
  while (std::getline(lines, line)) {
    const size_t at = line.find("] t:");
    if (line.find("[bench @") == std::string::npos || at == std::string::npos) continue;
    seconds += std::atof(line.c_str() + at + 4);
    ++logged;
  }
  // A frame or two may come out before the log's lines settle: their mean
  // stands in for them.
  return logged > frames / 2 ? seconds * frames / logged : -1;
}

void BM_TransitionVsXfade(benchmark::State& state) {
  CBenchPictures* pictures = PicturesOrSkip(state);
  if (pictures == nullptr) return;
  TransitionRequest request;
  request.id = static_cast<uint32_t>(state.range(0));
  request.lengthSeconds = kSeconds;
  request.microSecPerFrame = kPeriod;
  request.width = kWidth;
  request.height = kHeight;
  request.previous = pictures->Previous();
  request.next = pictures->Next();
  CRunTimes own;
  CRunTimes xfade;
  for (auto _ : state) {
    int frames = 0;
    const double ownSeconds = TransitionSeconds(request, frames);
    if (ownSeconds < 0) return state.SkipWithError("the transition was refused");
    const double xfadeSeconds = XfadeSeconds(*pictures, kXfade[state.range(0)], frames);
    if (xfadeSeconds < 0) return state.SkipWithError("ffmpeg's xfade failed");
    own.Add(ownSeconds);
    xfade.Add(xfadeSeconds);
    state.SetIterationTime(ownSeconds);
  }
  ReportSide(state, "transition", own);
  ReportSide(state, "ffmpeg_xfade", xfade);
  ReportRatio(state, "ffmpeg_xfade", xfade, own);
}

}  // namespace

BENCHMARK(BM_TransitionVsXfade)->DenseRange(1, 18)->Unit(benchmark::kMillisecond)->Iterations(11)->UseManualTime();
