// DroviTong's movie object over a 640 x 480 movie of the suite (XviD and
// AC-3, 25 frames a second, 20 s, a key frame every 10 frames as the
// installed encoder chooses): pictures decoded at random frames (each from
// its key frame, as the stage's redraw asks), pictures decoded in order (as
// the preview and the export ask), and sound blocks (AC-3 decoded into 250 ms
// blocks), beside the ffmpeg command that decodes the whole movie:
// ffmpeg -i movie.avi -f null -. Figures are frames (or blocks) a second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "drovitong/timeline/video_object.h"
#include "media/avi_writer.h"
#include "media/pcm_block.h"
#include "platform/message_box.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// At 25 frames a second, 80 blocks hold 500 frames, 25 for every 4 blocks.
constexpr int kBlocks = 80;  // 20 s

// Writes the movie once into a folder named with the process id and counts the frames it wrote in
// m_frames. The folder is removed with the object.
class CBenchMovie {
 public:
  CBenchMovie() {
    m_folder = std::filesystem::temp_directory_path() / ("tong_video_object_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_folder);
    m_path = (m_folder / "movie.avi").string();
    m_ok = Write();
  }
  ~CBenchMovie() {
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }
  const std::string& Path() const { return m_path; }
  bool Ok() const { return m_ok; }
  int Frames() const { return m_frames; }

 private:
  bool Write() {
    CAviWriter writer(Rgb24Format(kWidth, kHeight), 40000, 25000);
    if (!writer.OpenFile(m_path)) return false;
    std::vector<std::uint8_t> picture(static_cast<std::size_t>(kWidth) * kHeight * 3);
    std::vector<std::int16_t> pcm(kPcmBlockSamples);
    for (int block = 0; block < kBlocks; ++block) {
      for (std::size_t i = 0; i < pcm.size(); i += 2)
        pcm[i] = pcm[i + 1] = static_cast<std::int16_t>(8000 * ((block * 12000 + i / 2) % 109 < 55 ? 1 : -1));
      writer.WriteAudioBlock(reinterpret_cast<const std::uint8_t*>(pcm.data()), kPcmBlockBytes);
      // With integer division the targets are 6, 12, 18 and 25, so blocks 0 to 3 get 6, 6, 6 and 7
      // frames. This repeats to give 500 frames after block 79.
      for (; m_frames < (block + 1) * 25 / 4; ++m_frames) {
        // A moving gradient with a square, enough detail for real chunks.
        for (int y = 0; y < kHeight; ++y)
          for (int x = 0; x < kWidth; ++x) {
            std::uint8_t* p = picture.data() + (static_cast<std::size_t>(y) * kWidth + x) * 3;
            // The 80 × 80 square sits at y = 240 and moves 5 pixels a frame, wrapping after x
            // reaches 639.
            const bool square = std::abs(x - (m_frames * 5) % kWidth) < 40 && std::abs(y - 240) < 40;
            // The uint8_t casts wrap, so the gradient cycles rather than saturating.
            p[0] = static_cast<std::uint8_t>(square ? 250 : x / 3 + m_frames);
            p[1] = static_cast<std::uint8_t>(square ? 250 : y / 2);
            p[2] = static_cast<std::uint8_t>(square ? 250 : (x + y + m_frames * 3) / 5);
          }
        writer.WriteVideoFrame(picture.data(), static_cast<std::uint32_t>(picture.size()));
      }
    }
    // The index is written after the last chunk and before Close, whose result decides Ok().
    writer.WriteIndex();
    return writer.Close();
  }

  std::filesystem::path m_folder;
  std::string m_path;
  bool m_ok = false;
  int m_frames = 0;
};

// The movie is written on the first call only. If writing failed, every later benchmark skips with
// the same error.
CBenchMovie* MovieOrSkip(benchmark::State& state) {
  static CBenchMovie movie;
  if (movie.Ok()) return &movie;
  state.SkipWithError("the movie could not be written");
  return nullptr;
}

bool OpenOrSkip(CVideoObject& object, const CBenchMovie& movie, benchmark::State& state) {
  // Every message box raised while opening is answered with IDOK at once.
  SetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; });
  if (object.Open(movie.Path())) return true;
  state.SkipWithError("the movie object did not open");
  return false;
}

void BM_RandomFrames(benchmark::State& state) {
  CBenchMovie* movie = MovieOrSkip(state);
  if (movie == nullptr) return;
  CVideoObject object;
  if (!OpenOrSkip(object, *movie, state)) return;
  // The fixed seed makes every run ask for the same frame sequence. The distribution covers 0 to
  // FrameCount() - 1 inclusive.
  std::mt19937 random(11);
  std::uniform_int_distribution<int> frames(0, object.FrameCount() - 1);
  CActionNode node;
  for (auto _ : state) {
    node.movieFrame = frames(random);
    benchmark::DoNotOptimize(object.PictureFor(node).Pixels().data());
  }
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SequentialFrames(benchmark::State& state) {
  CBenchMovie* movie = MovieOrSkip(state);
  if (movie == nullptr) return;
  CVideoObject object;
  if (!OpenOrSkip(object, *movie, state)) return;
  CActionNode node;
  std::int64_t frames = 0;
  for (auto _ : state) {
    // Each pass restarts with SetFirstFrame and then asks for every frame in order on the
    // kSequential road.
    object.SetFirstFrame();
    for (node.movieFrame = 0; node.movieFrame < object.FrameCount(); ++node.movieFrame)
      benchmark::DoNotOptimize(object.PictureFor(node, EPictureRoad::kSequential).Pixels().data());
    // frames totals the pictures over all passes, and kIsRate divides it by the elapsed time.
    frames += object.FrameCount();
  }
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

void BM_SoundBlocks(benchmark::State& state) {
  CBenchMovie* movie = MovieOrSkip(state);
  if (movie == nullptr) return;
  CVideoObject object;
  if (!OpenOrSkip(object, *movie, state)) return;
  std::vector<std::int16_t> block(kPcmBlockSamples);
  std::int64_t blocks = 0;
  for (auto _ : state) {
    // ResetSound before each pass makes every pass decode the sound from its start. blocks counts
    // every block NextSoundBlock reports.
    object.ResetSound();
    while (object.NextSoundBlock(block.data())) ++blocks;
  }
  state.counters["blocks_per_s"] = benchmark::Counter(static_cast<double>(blocks), benchmark::Counter::kIsRate);
}

// The whole movie, pictures and sound, decoded by the ffmpeg command.
void BM_FfmpegDecodesTheMovie(benchmark::State& state) {
  CBenchMovie* movie = MovieOrSkip(state);
  if (movie == nullptr) return;
  const std::string command = "ffmpeg -nostdin -v error -i '" + movie->Path() + "' -f null - >/dev/null 2>&1";
  std::int64_t frames = 0;
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("ffmpeg failed");
    // Each run counts the movie's 500 frames, so frames_per_s matches the frame benchmarks' units.
    frames += movie->Frames();
  }
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  // Scales frames back to blocks. Three runs give 1500 × 80 / 500 = 240 blocks.
  state.counters["blocks_per_s"] = benchmark::Counter(static_cast<double>(frames) * kBlocks / movie->Frames(),
                                                      benchmark::Counter::kIsRate);
}

}  // namespace

// All four benchmarks use wall time, so the ffmpeg child process's work counts on the same footing
// as the in-process decoding.
BENCHMARK(BM_RandomFrames)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SequentialFrames)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SoundBlocks)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FfmpegDecodesTheMovie)->Unit(benchmark::kMillisecond)->UseRealTime();
