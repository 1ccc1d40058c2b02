// Video timing of the written movies: the frame-rate codes, the period-based
// rate, and the header fields they end up in.
#include <gtest/gtest.h>

#include "media/avi_frame_rate.h"
#include "media/avi_writer.h"
#include "tests/media/avi_writer_stand_ins.h"

// Codes 0 to 5 each name a fixed period and rate pair; any code outside that range, here -1 and
// 99, gets the same pair as code 5, 250000 and 4000.
TEST(AviWriterRate, RateCodes) {
  const struct {
    int code;
    AviFrameRate rate;
  } cases[] = {
      {0, {40000, 25000}}, {1, {33367, 30000}}, {2, {50000, 20000}}, {3, {83333, 12000}},
      {4, {125000, 8000}}, {5, {250000, 4000}}, {-1, {250000, 4000}}, {99, {250000, 4000}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AviFrameRateForCode(c.code), c.rate) << c.code;
  }
}

// The compressor is timed by the frames a second the stream rate names: the
// header's period for every code but 1, whose header keeps 33367.
TEST(AviWriterRate, CompressorPeriodFollowsTheStreamRate) {
  const struct {
    const char* name;
    AviFrameRate timing;
    uint32_t period;
  } cases[] = {
      {"code 0", AviFrameRateForCode(0), 40000},     {"code 1", AviFrameRateForCode(1), 33333},
      {"code 2", AviFrameRateForCode(2), 50000},     {"code 3", AviFrameRateForCode(3), 83333},
      {"code 4", AviFrameRateForCode(4), 125000},    {"code 5", AviFrameRateForCode(5), 250000},
      {"a 29.97 movie", AviFrameRateForPeriod(33367), 33367}, {"no rate", {40000, 0}, 40000},
  };
  for (const auto& c : cases) {
    // The "no rate" case has a rate of 0, and the compressor then gets the header period 40000
    // unchanged.
    EXPECT_EQ(AviCompressorFramePeriod(c.timing), c.period) << c.name;
  }
}

// The rate is 10^9 divided by the period, rounded to the nearest integer. For example, 33367 gives
// 29969.9, so 29970, and 66733 gives 14985.09, so 14985. A period of 0 gives a rate of 0 instead
// of a division by zero.
TEST(AviWriterRate, PeriodGivesTheRateToTheNearestInteger) {
  const struct {
    uint32_t period;
    uint32_t rate;
  } cases[] = {{40000, 25000}, {33367, 29970}, {41708, 23976}, {66733, 14985}, {1, 1000000000}, {0, 0}};
  for (const auto& c : cases) {
    // The period is kept as given, so the whole pair is compared at once.
    EXPECT_EQ(AviFrameRateForPeriod(c.period), (AviFrameRate{c.period, c.rate})) << c.period;
  }
}

// Each case writes only the headers into memory and closes at once, then reads the period at byte
// 32, the constant 1001 at byte 128 and the rate at byte 132.
TEST(AviWriterRate, HeaderTakesTheTimingOfEitherConstructorAndOfARetime) {
  uint32_t compressorPeriod = 0;
  StandInVideoScript video;
  video.lastFramePeriod = &compressorPeriod;
  const struct {
    const char* name;
    std::function<std::unique_ptr<CAviWriter>()> make;
    uint32_t period;
    uint32_t rate;
  } cases[] = {
      {"period and rate", [&] { return std::make_unique<CAviWriter>(Rgb24Format(32, 16), 41708, 23976, StandInCodecs(video)); },
       41708, 23976},
      {"rate code 3", [&] { return std::make_unique<CAviWriter>(Rgb24Format(32, 16), nullptr, 3, StandInCodecs(video)); },
       83333, 12000},
      {"retimed", [&] {
         auto writer = std::make_unique<CAviWriter>(Rgb24Format(32, 16), 40000, 25000, StandInCodecs(video));
         // The retime comes after construction but before OpenSink; its rate 29970 comes from the
         // same rounding as 33367 in the period test.
         writer->SetFramePeriod(33367);
         return writer;
       },
       33367, 29970},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh shared state, so no bytes carry over from the case before, and the
    // test can still read the file after the sink is closed.
    auto state = std::make_shared<CMemoryAviSink::State>();
    std::unique_ptr<CAviWriter> writer = c.make();
    ASSERT_TRUE(writer->OpenSink(std::make_unique<CMemoryAviSink>(state)));
    ASSERT_TRUE(writer->Close());
    EXPECT_EQ(FileU32(state->bytes, 32), c.period);
    EXPECT_EQ(FileU32(state->bytes, 128), 1001u);
    EXPECT_EQ(FileU32(state->bytes, 132), c.rate);
    EXPECT_EQ(compressorPeriod, c.period);
  }
}
