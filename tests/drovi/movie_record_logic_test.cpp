// The movie-recording page's rules without its window: names, the output
// size combo, the stall check, how a recording's end is reported, the meters,
// the status texts, and the silent sound of a movie that has none.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "drovi/recording/movie_record_meter.h"
#include "drovi/recording/movie_record_names.h"
#include "drovi/recording/movie_record_outcome.h"
#include "drovi/recording/movie_record_output_size.h"
#include "drovi/recording/movie_record_stall.h"
#include "drovi/recording/movie_record_status.h"
#include "drovi/recording/movie_silent_sound.h"
#include "media/pcm_block.h"

namespace {

// ---- names -------------------------------------------------------------------

TEST(MovieRecordNames, TheDefaultNameCarriesTheLocalTime) {
  // The time is built by hand rather than read from the clock so the expected name is exact; every
  // field not set here stays zero.
  std::tm time{};
  // tm_year counts from 1900 and tm_mon from 0, so 2024 - 1900 = 124 prints as 2024 and month 2
  // prints as 3월 in the name.
  time.tm_year = 2024 - 1900;
  time.tm_mon = 2;  // March
  time.tm_mday = 5;
  time.tm_hour = 9;
  time.tm_min = 7;
  time.tm_sec = 3;
  // The expected name shows that fields are written without zero padding (9시7분3초, not 09시07분03초)
  // and that [DROVI] follows the folder with no separator added, so the folder passed in must end
  // with its slash.
  EXPECT_EQ(DefaultOutputName("/home/user/avidata/", time), "/home/user/avidata/[DROVI]2024년3월5일9시7분3초.avi");
  // The second case sets every field to its two-digit maximum, with month 11 printing as 12월, to
  // show that wider values are neither padded nor cut.
  time.tm_mon = 11;
  time.tm_mday = 31;
  time.tm_hour = 23;
  time.tm_min = 59;
  time.tm_sec = 59;
  EXPECT_EQ(DefaultOutputName("/a/", time), "/a/[DROVI]2024년12월31일23시59분59초.avi");
}

// One row of the subtitle table: a movie path and the path its subtitles are expected at.
struct SubtitleCase {
  const char* movie;
  const char* subtitles;
};
// gtest calls this to name a failing parameter, so a failure shows the movie path instead of raw
// struct bytes.
void PrintTo(const SubtitleCase& c, std::ostream* os) { *os << c.movie; }

// By these rows, only the text after the last dot of the file name is replaced, whatever its case
// or length: clip.tar.wmv keeps .tar. A dot in a folder name is not taken for an extension, a name
// with no extension simply gains .smi, and spaces, Hangul and a bare relative name pass through
// unchanged.
const SubtitleCase kSubtitleCases[] = {
    {"/m/clip.avi", "/m/clip.smi"},
    {"/m/clip.mpeg", "/m/clip.smi"},
    {"/m/clip.MP4", "/m/clip.smi"},
    {"/m/clip.tar.wmv", "/m/clip.tar.smi"},
    {"/m/clip", "/m/clip.smi"},
    {"/m.d/clip", "/m.d/clip.smi"},
    {"/m/시험 영화.asf", "/m/시험 영화.smi"},
    {"clip.mpg", "clip.smi"},
};

// An empty fixture, needed only so TEST_P can receive SubtitleCase parameters.
class MovieRecordSubtitlePath : public ::testing::TestWithParam<SubtitleCase> {};

TEST_P(MovieRecordSubtitlePath, ReplacesTheExtensionAfterTheLastDot) {
  EXPECT_EQ(SubtitlePathFor(GetParam().movie), GetParam().subtitles);
}

// ValuesIn makes one test instance per row. No name generator is given, so the instances are
// numbered by their index.
INSTANTIATE_TEST_SUITE_P(Cases, MovieRecordSubtitlePath, ::testing::ValuesIn(kSubtitleCases));

// ---- output size -------------------------------------------------------------

struct SizeCase {
  // The name becomes the instance name through the generator on the INSTANTIATE line, so it must
  // be a valid gtest name and unique in the table.
  const char* name;
  // The combo index the user picked.
  int selection;
  // The loaded movie's own size; {0, 0} is the no-movie row.
  RecordingSize source;
  // What the custom-size prompt returned; nullopt is the prompt being cancelled.
  std::optional<RecordingSize> custom;
  // The whole choice is compared with ==. Odd sizes are clipped down to even ones: 161 x 121 gives
  // 160 x 120 and a custom 321 x 239 gives 320 x 238. A custom 1 x 480 would clip to 0 wide, so it
  // is refused like a cancel. Every refused row expects the combo back at 5.
  OutputSizeChoice expected;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

// Remembered selection before each: 5 ("영상크기").
const SizeCase kSizeCases[] = {
    {"Fixed320", 0, {352, 288}, std::nullopt, {true, 0, {320, 240}, false, true}},
    {"Fixed640", 1, {352, 288}, std::nullopt, {true, 1, {640, 480}, false, true}},
    {"Fixed640x400", 2, {352, 288}, std::nullopt, {true, 2, {640, 400}, false, true}},
    {"Fixed700x480", 3, {352, 288}, std::nullopt, {true, 3, {700, 480}, false, true}},
    {"Fixed700x400", 4, {352, 288}, std::nullopt, {true, 4, {700, 400}, false, true}},
    {"TheMoviesOwnSizeFills", 5, {352, 288}, std::nullopt, {true, 5, {352, 288}, true, false}},
    {"AnOddMovieIsClippedToEven", 5, {161, 121}, std::nullopt, {true, 5, {160, 120}, false, false}},
    {"NoMovieChangesNothing", 5, {0, 0}, std::nullopt, {false, 5, {}, false, false}},
    {"CustomSize", 6, {352, 288}, RecordingSize{800, 600}, {true, 6, {800, 600}, false, true}},
    {"CustomOddSize", 6, {352, 288}, RecordingSize{321, 239}, {true, 6, {320, 238}, false, true}},
    {"CustomCancelledReturns", 6, {352, 288}, std::nullopt, {false, 5, {}, false, false}},
    {"CustomEmptyReturns", 6, {352, 288}, RecordingSize{1, 480}, {false, 5, {}, false, false}},
    {"UnknownItemReturns", 9, {352, 288}, std::nullopt, {false, 5, {}, false, false}},
};

class MovieRecordOutputSize : public ::testing::TestWithParam<SizeCase> {};

// Each row passes kOutputSizeMovie as the remembered selection. That is the selection the refused
// rows fall back to, as the comment above the table says.
TEST_P(MovieRecordOutputSize, GivesTheComposerItsFrameSize) {
  const SizeCase& c = GetParam();
  EXPECT_EQ(ChooseOutputSize(c.selection, kOutputSizeMovie, c.source, c.custom), c.expected);
}

// The lambda uses each row's name for its instance, so a failure reads
// Cases/MovieRecordOutputSize.GivesTheComposerItsFrameSize/CustomOddSize rather than an index.
INSTANTIATE_TEST_SUITE_P(Cases, MovieRecordOutputSize, ::testing::ValuesIn(kSizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- stall check -------------------------------------------------------------

TEST(MovieRecordStall, TwentyTicksKeepRecordingTheTwentyFirstStops) {
  // Tick takes the writer's current block count. A count equal to the last one adds a stalled
  // tick, and the check reports a stall once 21 such ticks have built up.
  CRecordingStallCheck stall;
  stall.Reset();
  // The streamed tick number says which of the twenty calls stopped too early.
  for (int tick = 1; tick <= 20; ++tick) EXPECT_FALSE(stall.Tick(0)) << tick;
  EXPECT_TRUE(stall.Tick(0));
}

// There is no Reset here: a freshly constructed check already lets twenty equal counts of 3 pass.
TEST(MovieRecordStall, ANewBlockStartsTheCountAfresh) {
  CRecordingStallCheck stall;
  for (int tick = 1; tick <= 20; ++tick) EXPECT_FALSE(stall.Tick(3));
  EXPECT_FALSE(stall.Tick(4));  // the writer moved on at the last moment
  // A changed count sets the stall count to 0, not 1. So the following twenty ticks at 4 bring it
  // to exactly 20, and only the 21st stops.
  EXPECT_EQ(stall.StalledTicks(), 0);
  for (int tick = 1; tick <= 20; ++tick) EXPECT_FALSE(stall.Tick(4)) << tick;
  EXPECT_TRUE(stall.Tick(4));
  // Reset makes the check compare against 0 blocks.
  stall.Reset();
  EXPECT_FALSE(stall.Tick(0));
  // A writer still at 0 right after Reset is therefore stalled from its first tick (count 1), not
  // given one free tick.
  EXPECT_EQ(stall.StalledTicks(), 1);
}

// ---- how a recording ended ---------------------------------------------------

struct OutcomeCase {
  const char* name;
  RecordingSummary summary;
  ERecordingOutcome outcome;
  const char* line;
};
void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

// The rows show that kConverted needs a composer, no failure and non-zero values in all three
// counters: 12 queued, 5 written and 0 blocks is still kNoFrames. The failure flag decides even
// when frames exist. Only a converted outcome gives the path in the hand-over line; every other
// outcome gives a bare newline.
const OutcomeCase kOutcomes[] = {
    {"Converted", {true, false, "", 131, 131, 21}, ERecordingOutcome::kConverted, "/a/movie.avi\n"},
    {"NoComposer", {false, false, "", 0, 0, 0}, ERecordingOutcome::kNoFrames, "\n"},
    {"NoFrameQueued", {true, false, "", 0, 0, 0}, ERecordingOutcome::kNoFrames, "\n"},
    {"QueuedButNoneWritten", {true, false, "", 12, 0, 0}, ERecordingOutcome::kNoFrames, "\n"},
    {"FramesButNoSoundBlock", {true, false, "", 12, 5, 0}, ERecordingOutcome::kNoFrames, "\n"},
    {"AWriterFailure", {true, true, "디스크가 가득 찼습니다.", 131, 100, 16}, ERecordingOutcome::kFailed, "\n"},
    {"AFailureBeforeAnyFrame", {true, true, "x", 0, 0, 0}, ERecordingOutcome::kFailed, "\n"},
};

class MovieRecordOutcome : public ::testing::TestWithParam<OutcomeCase> {};

// The same outcome is fed to HandOverResultLine. This ties the result text to the decision rather
// than to the summary.
TEST_P(MovieRecordOutcome, OnlyAWrittenMovieIsReportedConverted) {
  const OutcomeCase& c = GetParam();
  const ERecordingOutcome outcome = DecideRecordingOutcome(c.summary);
  EXPECT_EQ(outcome, c.outcome);
  EXPECT_EQ(HandOverResultLine(outcome, "/a/movie.avi"), c.line);
}

INSTANTIATE_TEST_SUITE_P(Cases, MovieRecordOutcome, ::testing::ValuesIn(kOutcomes),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- meters and status texts -------------------------------------------------

std::vector<std::uint8_t> StereoBlock(const std::vector<std::pair<std::int16_t, std::int16_t>>& frames) {
  // The block is always a full kPcmBlockBytes filled with zeros, so every frame not listed is
  // silence.
  std::vector<std::uint8_t> block(kPcmBlockBytes, 0);
  for (size_t i = 0; i < frames.size(); ++i) {
    // Each stereo frame takes 4 bytes: the left 16-bit sample at i * 4 and the right at i * 4 + 2.
    // They are copied with memcpy in host byte order.
    std::memcpy(block.data() + i * 4, &frames[i].first, 2);
    std::memcpy(block.data() + i * 4 + 2, &frames[i].second, 2);
  }
  return block;
}

TEST(MovieRecordMeter, ABarRisesToItsLargestChannelMean) {
  // There are 12000 frames for 120 bars. The placements below (frame 150 in bar 1, 250 in bar 2,
  // 399 in bar 3) fit 100 frames per bar.
  std::vector<std::pair<std::int16_t, std::int16_t>> frames(12000, {0, 0});
  frames[5] = {16384, 16384};     // bar 0: half scale, 29 rows
  frames[150] = {-32768, -32768};  // bar 1: full scale, 58 rows
  frames[250] = {32767, -32767};   // bar 2: the channels cancel
  // The scale is 58 rows for 32768. The frame mean (8192 + 0) / 2 = 4096 gives 4096 * 58 / 32768 =
  // 7.25, cut to 7. Half scale 16384 gives exactly 29, and -32768 counts by size, giving 58.
  frames[399] = {8192, 0};         // bar 3: mean 4096, 7 rows
  const std::vector<std::uint8_t> block = StereoBlock(frames);
  // Each bar takes the largest size of the per-frame mean of the two channels, so opposite
  // channels such as 32767 and -32767 add nothing.
  const SoundMeterBars bars = SoundMeterBarsOf(block.data(), block.size());
  EXPECT_EQ(bars[0], 29);
  EXPECT_EQ(bars[1], 58);
  EXPECT_EQ(bars[2], 0);
  EXPECT_EQ(bars[3], 7);
  EXPECT_EQ(bars[119], 0);
  // A short block and no block give silent bars.
  EXPECT_EQ(SoundMeterBarsOf(block.data(), 600)[1], 0);
  EXPECT_EQ(SoundMeterBarsOf(nullptr, 0)[0], 0);
}

TEST(MovieRecordMeter, DrawsYellowBarsOnEverySecondColumnUnderBlackLines) {
  SoundMeterBars bars{};
  bars[0] = 58;
  bars[1] = 58;  // an odd column is not drawn
  bars[10] = 4;
  // The meter image is 120 columns by 60 rows, one column per bar.
  const QImage meter = DrawSoundMeter(bars);
  ASSERT_EQ(meter.size(), QSize(120, 60));
  const QColor yellow(0xFF, 0xFF, 0x00);
  // A full 58 bar reaches from row 58 up to row 0. Row 1 being black inside it shows black lines
  // drawn across the yellow.
  EXPECT_EQ(meter.pixelColor(0, 58), yellow);
  EXPECT_EQ(meter.pixelColor(0, 0), yellow);
  EXPECT_EQ(meter.pixelColor(0, 1), QColor(Qt::black));  // a black row
  EXPECT_EQ(meter.pixelColor(1, 58), QColor(Qt::black));
  // Bar 10, only 4 high, is yellow at row 54 but not at row 52, so bars grow up from the bottom.
  // Row 59 stays black below every bar.
  EXPECT_EQ(meter.pixelColor(10, 54), yellow);
  EXPECT_EQ(meter.pixelColor(10, 52), QColor(Qt::black));
  EXPECT_EQ(meter.pixelColor(10, 59), QColor(Qt::black));
}

TEST(MovieRecordStatus, CountersBecomeTextsAtTheirPlaces) {
  // Blocks are 250 ms and the text is minutes:seconds:hundredths. For example, 21 blocks = 5.25 s
  // gives 00:05:25.
  EXPECT_EQ(BlockClockText(0), "00:00:00");
  EXPECT_EQ(BlockClockText(21), "00:05:25");
  // 4 * 61 + 3 = 247 blocks = 61.75 s, which carries into the minutes: 01:01:75.
  EXPECT_EQ(BlockClockText(4 * 61 + 3), "01:01:75");
  // Each entry is an x, a y and a text. The frame count 131 is zero-padded to eight digits. 23
  // blocks gives 00:05:75 and 5 blocks gives 00:01:25. The last counter, 21, is shown at two
  // places.
  EXPECT_EQ(MovieStatusTexts({131, 23, 5, 21}),
            (std::vector<MovieStatusText>{{80, 287, "00000131"},
                                          {85, 311, "00:05:75"},
                                          {85, 334, "00:01:25"},
                                          {197, 324, "00:05:25"},
                                          {323, 324, "00:05:25"}}));
}

// ---- the silent sound --------------------------------------------------------

class CInputLog : public IMovieComposerInput {
 public:
  // Every call logs a letter and its time and returns 1, so the wrapper under test always sees
  // success.
  int OnVideoFrame(std::uint32_t timeMs, const std::uint8_t*, std::uint32_t) override {
    log.push_back("v" + std::to_string(timeMs));
    return 1;
  }
  int OnAudioBlock(std::uint32_t timeMs, const std::uint8_t* block, std::uint32_t size) override {
    // A block is logged as s only if it has the full block size and every byte is zero; any other
    // audio block is logged as a.
    bool silent = size == static_cast<std::uint32_t>(kPcmBlockBytes);
    for (std::uint32_t i = 0; silent && i < size; ++i) silent = block[i] == 0;
    log.push_back((silent ? "s" : "a") + std::to_string(timeMs));
    return 1;
  }
  int OnMusicBlock(std::uint32_t timeMs, const std::uint8_t*, std::uint32_t) override {
    log.push_back("m" + std::to_string(timeMs));
    return 1;
  }
  std::vector<std::string> log;
};

// The wrapper forwards frames to the composer it is given and adds silent blocks of its own.
TEST(MovieSilentSound, EachQuarterSecondGetsASilentBlockBeforeItsFirstFrame) {
  CInputLog composer;
  CMovieSilentSound silence(&composer);
  const std::uint8_t frame[4] = {};
  // From a seek to 1000 ms, at 10 frames a second, one frame lost at 1500.
  for (std::uint32_t t : {1000u, 1100u, 1200u, 1300u, 1400u, 1600u, 1700u})
    silence.OnVideoFrame(t, frame, sizeof frame);
  // Tracing the log: the first frame at 1000 starts the clock, so s1000 comes before v1000. The
  // frame at 1300 is the first past 1250, so s1250 is sent before it. The frame at 1600 passes
  // 1500, and that block is stamped 1500, the boundary, not 1600. The frame at 1700 is before
  // 1750, so nothing is added.
  EXPECT_EQ(composer.log, (std::vector<std::string>{"s1000", "v1000", "v1100", "v1200", "s1250", "v1300", "v1400",
                                                     "s1500", "v1600", "v1700"}));
  // Three silent blocks, one for each boundary reached: 1000, 1250 and 1500.
  EXPECT_EQ(silence.BlocksDelivered(), 3);
}

TEST(MovieSilentSound, AJumpAheadDeliversEveryBlockItPassedAndNothingWithoutATarget) {
  CInputLog composer;
  // This one is built without a composer; SetTarget supplies it later.
  CMovieSilentSound silence;
  const std::uint8_t frame[4] = {};
  silence.OnVideoFrame(0, frame, sizeof frame);  // no target yet: nothing, and the clock has not started
  silence.SetTarget(&composer);
  // The clock starts at this first frame with a target, so the first silent block is stamped 40,
  // not 0.
  silence.OnVideoFrame(40, frame, sizeof frame);
  // The jump from 40 to 800 passes 290, 540 and 790, and all three blocks are delivered, in order,
  // before v800.
  silence.OnVideoFrame(800, frame, sizeof frame);
  // A music block is passed through with its own time and does not touch the silence clock.
  silence.OnMusicBlock(7, frame, sizeof frame);
  EXPECT_EQ(composer.log, (std::vector<std::string>{"s40", "v40", "s290", "s540", "s790", "v800", "m7"}));
}

}  // namespace
