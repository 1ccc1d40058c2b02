// Pictures: a 12-megapixel JPEG decoded and encoded by CDibImage beside
// libjpeg-turbo's own djpeg and cjpeg on the same file, and Draw of a 640 × 480
// picture stretched to 1280 × 960.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "media/byte_io.h"
#include "media/dib_image.h"
#include "media/jpeg_codec.h"

namespace {

// 4000 × 3000 is the twelve megapixels.
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// Smooth gradients with a little grain, the way a photograph compresses.
void PaintPhoto(CDibImage& picture) {
  // A linear congruential generator; its top three bits give a grain of 0 to 7.
  uint32_t seed = 1;
  for (int y = 0; y < picture.Height(); ++y) {
    uint8_t* row = picture.Bits() + static_cast<size_t>(y) * picture.Stride();
    for (int x = 0; x < picture.Width(); ++x) {
      seed = seed * 1664525u + 1013904223u;
      const int grain = static_cast<int>(seed >> 29);
      // The three bytes step every 16 columns, every 12 rows and every 28 along the diagonal, plus
      // the grain, wrapping through the 0xFF mask.
      row[x * 3 + 0] = static_cast<uint8_t>((x / 16 + grain) & 0xFF);
      row[x * 3 + 1] = static_cast<uint8_t>((y / 12 + grain) & 0xFF);
      row[x * 3 + 2] = static_cast<uint8_t>(((x + y) / 28 + grain) & 0xFF);
    }
  }
}

// The bench files: a 12-megapixel JPEG written by CDibImage and the same
// picture as PPM for cjpeg.
struct BenchFiles {
  // The folder ends in a slash, so the file paths below are made by plain string addition.
  std::string folder = (std::filesystem::temp_directory_path() / "orvanta-picture-bench/").string();
  std::string jpeg = folder + "photo.jpg";
  std::string ppm = folder + "photo.ppm";

  // Built once through Files(), so the first benchmark that calls it pays for painting, encoding
  // and writing both files.
  BenchFiles() {
    std::filesystem::create_directories(folder);
    CDibImage picture(kWidth, kHeight, 24);
    PaintPhoto(picture);
    picture.SaveFile(jpeg);
    // PPM rows run top-down in red, green, blue order.
    CFileByteWriter writer;
    writer.Create(ppm);
    const std::string header = "P6\n" + std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n255\n";
    writer.Write(header.data(), header.size());
    std::string row(static_cast<size_t>(kWidth) * 3, '\0');
    // The DIB's rows are read last to first, and each pixel's bytes are swapped from blue, green,
    // red to red, green, blue.
    for (int y = kHeight - 1; y >= 0; --y) {
      const uint8_t* in = picture.Bits() + static_cast<size_t>(y) * picture.Stride();
      for (int x = 0; x < kWidth; ++x) {
        row[x * 3 + 0] = static_cast<char>(in[x * 3 + 2]);
        row[x * 3 + 1] = static_cast<char>(in[x * 3 + 1]);
        row[x * 3 + 2] = static_cast<char>(in[x * 3 + 0]);
      }
      writer.Write(row.data(), row.size());
    }
    writer.Close();
  }
};

const BenchFiles& Files() {
  static const BenchFiles files;
  return files;
}

// Any nonzero status from the shell skips the benchmark; items are counted in pixels, so the rates
// compare with the in-process benchmarks.
void RunTool(benchmark::State& state, const std::string& command) {
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError(("failed: " + command).c_str());
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_JpegDecode12MpOurs(benchmark::State& state) {
  const std::string path = Files().jpeg;
  for (auto _ : state) {
    CDibImage picture;
    if (!picture.LoadFile(path)) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(picture.Bits());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_JpegDecode12MpDjpeg(benchmark::State& state) {
  // The output goes to /dev/null, so no file write weighs in.
  RunTool(state, "djpeg -dct float -bmp " + Files().jpeg + " > /dev/null");
}

void BM_JpegEncode12MpOurs(benchmark::State& state) {
  CDibImage picture(kWidth, kHeight, 24);
  PaintPhoto(picture);
  // Every iteration overwrites the same encoded.jpg.
  const std::string path = Files().folder + "encoded.jpg";
  for (auto _ : state) {
    if (!picture.SaveFile(path)) state.SkipWithError("encode failed");
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_JpegEncode12MpCjpeg(benchmark::State& state) {
  RunTool(state, "cjpeg -quality 100 -baseline " + Files().ppm + " > /dev/null");
}

void BM_Draw640x480To1280x960(benchmark::State& state) {
  CDibImage picture(640, 480, 24);
  PaintPhoto(picture);
  // With masked set to 1, the even rows of an 8-bit mask get 255 in their first 320 bytes.
  if (state.range(0) != 0) {
    auto mask = std::make_unique<CDibImage>(640, 480, 8, 0);
    for (int y = 0; y < 480; y += 2) std::fill_n(mask->Bits() + y * mask->Stride(), 320, 255);
    picture.SetMask(std::move(mask), 1);
  }
  QImage canvas(1280, 960, QImage::Format_RGB32);
  canvas.fill(0);
  for (auto _ : state) {
    // The painter is made per iteration, so each Draw begins and ends its own painting session on
    // the canvas.
    QPainter painter(&canvas);
    picture.Draw(0, 0, 640, 480, 0, 0, 1280, 960, painter);
  }
  state.SetItemsProcessed(state.iterations() * 1280 * 960);
}

}  // namespace

// MinTime(3) runs each benchmark for at least three seconds.
BENCHMARK(BM_JpegDecode12MpOurs)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();
BENCHMARK(BM_JpegDecode12MpDjpeg)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();
BENCHMARK(BM_JpegEncode12MpOurs)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();
BENCHMARK(BM_JpegEncode12MpCjpeg)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();
BENCHMARK(BM_Draw640x480To1280x960)->Arg(0)->Arg(1)->ArgName("masked")->Unit(benchmark::kMillisecond)->UseRealTime();
