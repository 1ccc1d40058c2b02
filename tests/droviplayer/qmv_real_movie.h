#pragma once
// A real web movie for the player's tests: a 10 s movie of the suite's own
// writer (XviD pictures of the moving test scene, AC-3 sound with 440 Hz on
// the left and 660 Hz on the right) converted by the suite's QMV writer, and
// its pictures as the ffmpeg command decodes the source movie.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "drovitong/export/qmv_converter.h"
#include "tests/media/avi_examiner_fixtures.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/temp_dir.h"

struct QmvRealMovie {
  static constexpr int kWidth = 160;  // rows of 480 bytes: no padding
  static constexpr int kHeight = 120;
  static constexpr int kChunks = 40;  // 250 ms each
  std::string avi;
  std::string qmv;
  // Bottom-up BGR, as the player shows them; index 0 is frame 1.
  std::vector<std::vector<std::uint8_t>> ffmpegFrames;
};

// Empty paths when the writer, the conversion or ffmpeg failed.
inline QmvRealMovie MakeQmvRealMovie(const CTempDir& dir) {
  QmvRealMovie movie;
  const std::string avi = dir.File("source.avi");
  const std::string qmv = dir.File("movie.qmv");
  if (WriteRealMovie(avi, QmvRealMovie::kChunks, QmvRealMovie::kWidth, QmvRealMovie::kHeight).empty()) return movie;
  std::atomic<bool> cancel{false};
  QmvConversionProgress progress;
  if (ConvertToQmv(avi, qmv, cancel, progress) != EQmvConversion::kDone) return movie;
  const std::size_t row = QmvRealMovie::kWidth * 3;
  for (const auto& topDown : DecodePicturesWithFfmpeg(avi, "bgr24", QmvRealMovie::kWidth, QmvRealMovie::kHeight)) {
    std::vector<std::uint8_t> bottomUp(topDown.size());
    for (int y = 0; y < QmvRealMovie::kHeight; ++y)
      std::copy_n(topDown.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                  bottomUp.end() - static_cast<std::ptrdiff_t>((y + 1) * row));
    movie.ffmpegFrames.push_back(std::move(bottomUp));
  }
  movie.avi = avi;
  movie.qmv = qmv;
  return movie;
}
