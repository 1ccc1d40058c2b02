// Seconds per page of a 20-page .docx: the whole import (copy, converter with
// a fresh profile, checks, rendering) beside the converter run alone plus
// poppler's rendering alone on the same file; the difference is the import's
// own share.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "drovi/whiteboard/document_import_converter.h"
#include "drovi/whiteboard/document_import_renderer.h"
#include "drovi/whiteboard/document_importer.h"

namespace {

constexpr int kPages = 20;
namespace fs = std::filesystem;

// Makes one unique temporary folder with mkdtemp on the first call and returns it with a trailing
// slash; every later call returns that same path.
const std::string& BenchFolder() {
  static const std::string folder = [] {
    std::string pattern = fs::temp_directory_path().string() + "/import-bench-XXXXXX";
    return std::string(::mkdtemp(pattern.data())) + "/";
  }();
  return folder;
}

// Points the converter at a profile folder inside the given folder, so each new folder gives the
// converter a fresh profile.
std::string ProfileUrl(const std::string& folder) { return "-env:UserInstallation=file://" + folder + "profile"; }

// A 20-page .docx, made once from flat ODF text by the converter.
const std::string& TwentyPageDocx() {
  // Built on the first call: writes a flat ODF text with one 40 pt paragraph per page, then
  // converts it to twenty.docx in the bench folder.
  static const std::string path = [] {
    const std::string folder = BenchFolder();
    std::string body;
    for (int page = 1; page <= kPages; ++page)
      body += std::string("<text:p text:style-name=\"") + (page == 1 ? "Big" : "Break") + "\">PAGE " +
              std::to_string(page) + " TEXT</text:p>\n";
    std::ofstream(folder + "twenty.fodt")
        << R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
<office:automatic-styles>
<style:style style:name="Big" style:family="paragraph"><style:text-properties fo:font-size="40pt"/></style:style>
<style:style style:name="Break" style:family="paragraph"><style:paragraph-properties fo:break-before="page"/><style:text-properties fo:font-size="40pt"/></style:style>
</office:automatic-styles>
<office:body><office:text>
)" << body << "</office:text></office:body></office:document>\n";
    // The converter names its output after its input, so twenty.fodt becomes twenty.docx in the
    // given output folder.
    RunConverter({"soffice", {ProfileUrl(folder), "--headless", "--norestore", "--convert-to", "docx", "--outdir", folder, folder + "twenty.fodt"}, folder},
                 {});
    return folder + "twenty.docx";
  }();
  return path;
}

// Reports seconds per page: kIsRate divides the page count by the elapsed time and kInvert turns
// that around. With 3 iterations of 20 pages over 30 s, the counter reads 30 / 60 = 0.5.
void PerPage(benchmark::State& state) {
  state.counters["s_per_page"] =
      benchmark::Counter(static_cast<double>(kPages) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

static void BM_DocumentImportWhole(benchmark::State& state) {
  const std::string docx = TwentyPageDocx();
  for (auto _ : state) {
    SImportProgress progress;
    const SDocumentImportOutcome outcome =
        ImportDocument({docx, EPageFit::kDocumentWidth, false, false}, {}, progress, {});
    // Any page count other than 20 marks the run as failed.
    if (outcome.pages.size() != kPages) state.SkipWithError("the import gave the wrong page count");
  }
  PerPage(state);
}
BENCHMARK(BM_DocumentImportWhole)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

static void BM_DocumentImportConverterAndRendererAlone(benchmark::State& state) {
  const std::string docx = TwentyPageDocx();
  int run = 0;
  for (auto _ : state) {
    // Each run gets its own numbered folder, so its profile and PDF start fresh.
    const std::string folder = BenchFolder() + "alone" + std::to_string(run++) + "/";
    fs::create_directories(folder);
    // Converts the docx to PDF, then renders every page at document width, as the whole import is
    // asked to do above.
    RunConverter({"soffice", {ProfileUrl(folder), "--headless", "--norestore", "--convert-to", "pdf", "--outdir", folder, docx}, folder}, {});
    CPdfPageRenderer renderer;
    if (!renderer.Open(folder + "twenty.pdf") || renderer.PageCount() != kPages) state.SkipWithError("no PDF");
    for (int page = 0; page < renderer.PageCount(); ++page)
      benchmark::DoNotOptimize(renderer.Render(page, EPageFit::kDocumentWidth));
    // The folder is removed inside the timed loop, so the time for the deletion is counted as
    // well.
    fs::remove_all(folder);
  }
  PerPage(state);
}
BENCHMARK(BM_DocumentImportConverterAndRendererAlone)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

// A custom main, so that the shared bench folder, kept across all benchmarks, is removed once they
// have all run.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // If no benchmark ran, this call creates the folder first and then removes it.
  fs::remove_all(BenchFolder());
  return 0;
}
