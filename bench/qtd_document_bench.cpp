// DroviTong's document file at its largest: 5000 s at 30 frames a second
// (150000 slots) with 3 movies (50000 frames each), 3 pictures over the
// whole length, 2 sound objects and 2 picture blocks (10 objects). The
// objects are file-less stand-ins, so the figures are the document's own:
// reading the file (parse, key tables, placements) and saving it (records,
// bytes, the atomic write with its fsync), each beside `cp` of the same file
// (x_cp = time ÷ cp's time). peak_rss_MB is the process's peak resident
// memory after the runs.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/cp_seconds.h"
#include "drovitong/drovitong_doc.h"
#include "platform/message_box.h"
#include "tests/drovitong/tong_stand_in_objects.h"

namespace {

constexpr int kMovieFrames = 50000;

// Object maker handed to both documents: kinds 1 to 4 get an object and any other kind gets null.
// Only movies get kMovieFrames frames, the rest get 0, so a file read back rebuilds the same movie
// lengths the project was built with.
std::unique_ptr<CTimelineObject> MakeStandIn(std::int32_t kind) {
  if (kind < 1 || kind > 4) return nullptr;
  return std::make_unique<CStandInObject>(kind, kind == kTimelineMovie ? kMovieFrames : 0, 30);
}

// Builds the large project once, saves it into a folder of its own and times cp of that file once.
// Both benchmarks share it through Document().
class CBenchDocument {
 public:
  // m_doc receives m_startup here, so m_startup must stay declared above m_doc; members initialise
  // in declaration order. The handler answers every message box request with IDOK.
  CBenchDocument() : m_doc(m_startup) {
    SetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; });
    // The process id in the folder name keeps two runs started at once from sharing or removing
    // each other's files.
    m_folder = std::filesystem::temp_directory_path() / ("qtd_document_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_folder);
    m_path = (m_folder / "project.qtd").string();
    m_doc.SetObjectMaker(MakeStandIn);
    TongProjectSettings settings;
    settings.thirty = 1;
    // The check below expects this length, with thirty set, to give 150000 slots.
    settings.length = 5000 * 4;
    CTongProject& project = m_doc.Project();
    project.SetUp(settings);
    for (int i = 0; i < 3; ++i)
      project.AddMovie(StandIn(kTimelineMovie, "영화" + std::to_string(i), kMovieFrames, 30), i * 4000);
    for (int i = 0; i < 3; ++i) project.AddPicture(StandIn(kTimelinePicture, "그림" + std::to_string(i)));
    for (int i = 0; i < 2; ++i) project.AddAudio(StandIn(kTimelineAudio, "소리" + std::to_string(i)), 4000);
    for (int i = 0; i < 2; ++i) project.AddBlock(StandIn(kTimelineBlock, "블록" + std::to_string(i)), 3000, 10);
    // m_ok is true only when all 10 objects (3 + 3 + 2 + 2) are in, the slot count is 150000 and
    // the first save succeeded. Otherwise both benchmarks skip.
    m_ok = project.ObjectCount() == 10 && project.SlotCount() == 150000 && m_doc.OnSaveDocument(m_path);
    // cp is timed on the freshly saved file, copying it to the same Copy() path that
    // BM_SaveDocument later overwrites.
    m_cpSeconds = BestCpSeconds(m_path, Copy());
  }
  ~CBenchDocument() {
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }

  bool Ok() const { return m_ok; }
  CDroviTongDoc& Doc() { return m_doc; }
  const std::string& Path() const { return m_path; }
  std::string Copy() const { return (m_folder / "copy.qtd").string(); }
  double CpSeconds() const { return m_cpSeconds; }

 private:
  // Passed to m_doc's constructor, which runs only after this member is initialised.
  int m_startup = 0;
  CDroviTongDoc m_doc;
  std::filesystem::path m_folder;
  std::string m_path;
  bool m_ok = false;
  double m_cpSeconds = 0;
};

// A function-local static, built on the first benchmark's call and removed with its folder at
// exit.
CBenchDocument& Document() {
  static CBenchDocument document;
  return document;
}

double PeakRssMb() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  // On Linux, ru_maxrss is in kibibytes, so dividing by 1024 gives mebibytes.
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Turns summed seconds into per-iteration figures. For example, 0.6 s over 5 iterations gives ms =
// 120; with cp at 0.04 s, x_cp = 0.12 / 0.04 = 3.
void Report(benchmark::State& state, double seconds) {
  const CBenchDocument& document = Document();
  state.counters["ms"] = seconds * 1000.0 / static_cast<double>(state.iterations());
  state.counters["cp_ms"] = document.CpSeconds() * 1000.0;
  state.counters["x_cp"] = seconds / static_cast<double>(state.iterations()) / document.CpSeconds();
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(document.Path())) / 1e6;
  state.counters["peak_rss_MB"] = PeakRssMb();
}

// Reads with a second document that has the same object maker, so the writer's document is left
// untouched. Each iteration reopens the same file.
void BM_ReadDocument(benchmark::State& state) {
  CBenchDocument& document = Document();
  if (!document.Ok()) return state.SkipWithError("the document was not written");
  int startup = 0;
  CDroviTongDoc reader(startup);
  reader.SetObjectMaker(MakeStandIn);
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    // Returning here skips Report, so a failed read leaves no counters.
    if (!reader.OnOpenDocument(document.Path())) return state.SkipWithError("the document did not read");
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  Report(state, seconds);
}
BENCHMARK(BM_ReadDocument)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveDocument(benchmark::State& state) {
  CBenchDocument& document = Document();
  if (!document.Ok()) return state.SkipWithError("the document was not written");
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    // Saves to Copy() rather than Path(), so the file the read benchmark opens never changes.
    if (!document.Doc().OnSaveDocument(document.Copy())) return state.SkipWithError("the save failed");
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  Report(state, seconds);
}
BENCHMARK(BM_SaveDocument)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
