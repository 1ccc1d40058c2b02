// Over a virtual hour each recording engine's frame drop keeps the picture
// with the sound: the frames kept, shown at the declared rate (frames a
// second × 1000 over 1001), end within 45 ms of the sound of the frames
// offered, with the drop steps the program starts with.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "drovi/recording/frame_drop_drift.h"
#include "drovi/recording/lecture_frame_pacer.h"
#include "drovi/recording/movie_composer_pacing.h"

namespace {

constexpr double kHourSeconds = 3600.0;
constexpr double kToleranceMs = 45.0;

struct HourCase {
  const char* name;
  bool lecture;             // the lecture engine's pacer, else the composer's pacing
  int modeOrPeriodUs;       // lecture frame-rate mode, or the movie's frame period
  std::int64_t minOffered;  // frames an hour offers at least
};

void PrintTo(const HourCase& c, std::ostream* os) { *os << c.name; }

const HourCase kHourCases[] = {
    {"LectureAt25", true, 0, 89990},
    {"LectureAt30DeclaredAt2997", true, 1, 107990},
    {"ComposerAt25", false, 40000, 90000},
    {"ComposerAt2997", false, 33367, 107890},
};

class FrameDropHour : public ::testing::TestWithParam<HourCase> {};

TEST_P(FrameDropHour, PictureEndsWithTheSoundAfterAnHour) {
  const HourCase& c = GetParam();
  const FrameDropDrift drift =
      c.lecture ? LecturePacerDrift(c.modeOrPeriodUs, CLectureFramePacer::kProgramDropStep, kHourSeconds)
                : ComposerPacingDrift(static_cast<std::uint32_t>(c.modeOrPeriodUs),
                                      CMovieComposerPacing::kDefaultDropStep, kHourSeconds);
  EXPECT_GE(drift.framesOffered, c.minOffered);
  EXPECT_NEAR(drift.soundSeconds, kHourSeconds, 1.0);
  // About one frame in 1001 is left out.
  EXPECT_NEAR(static_cast<double>(drift.framesOffered - drift.framesKept), drift.framesOffered / 1001.0, 1.5);
  EXPECT_NEAR(drift.DriftMs(), 0.0, kToleranceMs)
      << drift.framesKept << " frames kept of " << drift.framesOffered;
}

INSTANTIATE_TEST_SUITE_P(Engines, FrameDropHour, ::testing::ValuesIn(kHourCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
