// Which format and which device a camera is opened with, over plain lists.
#include "platform/capture_format_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/capture_device.h"

namespace {

// Forwards to CaptureCapability::Discrete, giving a capability listed for one pixel code at one
// width and height, so each case below reads as a plain list of sizes in device order.
CaptureCapability At(uint32_t pixels, int width, int height) {
  return CaptureCapability::Discrete(pixels, width, height);
}

// The pixels field is checked only when the result is kChosen, so the refused cases leave it
// value-initialised with {}.
struct ChoiceCase {
  const char* name;
  std::vector<CaptureCapability> capabilities;
  EFormatChoice result;
  ECapturePixels pixels;  // when chosen
};

// Lets gtest name a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class CaptureFormatChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

// Every case asks for 320x240, and a chosen format must carry exactly that size, so the chooser
// never rounds to a nearby size.
TEST_P(CaptureFormatChoiceTest, ChoosesAtThreeHundredTwentyByTwoHundredForty) {
  const ChoiceCase& c = GetParam();
  const CaptureFormatDecision decision = ChooseCaptureFormat(c.capabilities, 320, 240);
  EXPECT_EQ(decision.result, c.result);
  if (c.result == EFormatChoice::kChosen) {
    EXPECT_EQ(decision.format.pixels, c.pixels);
    EXPECT_EQ(decision.format.width, 320);
    EXPECT_EQ(decision.format.height, 240);
  }
}

// The cases pin the order rules: YUYV is taken although MJPEG is listed first, so compressed
// entries are passed over; among uncompressed ones the first in device order wins (RGB24 before
// YUYV). kCompressedOnly means the size exists only compressed, kNoSuchSize that it is absent, an
// empty list included. The stepwise ranges read as width 160 to 1280 in steps of 16 and height 120
// to 720 in steps of 8: 160 + 10×16 reaches 320, but from 162 the widths go 306, 322 and step over
// it.
const ChoiceCase kChoiceCases[] = {
    {"yuyv_after_mjpeg_is_taken",
     {At(kPixelMjpeg, 640, 480), At(kPixelMjpeg, 320, 240), At(kPixelYuyv, 640, 480), At(kPixelYuyv, 320, 240)},
     EFormatChoice::kChosen, ECapturePixels::kYuyv},
    {"first_uncompressed_in_device_order_wins",
     {At(kPixelRgb24, 320, 240), At(kPixelYuyv, 320, 240)}, EFormatChoice::kChosen, ECapturePixels::kRgb24},
    {"bgr24", {At(kPixelH264, 320, 240), At(kPixelBgr24, 320, 240)}, EFormatChoice::kChosen,
     ECapturePixels::kBgr24},
    {"only_mjpeg_at_the_size_is_refused", {At(kPixelMjpeg, 320, 240), At(kPixelYuyv, 640, 480)},
     EFormatChoice::kCompressedOnly, {}},
    {"only_h264_at_the_size_is_refused", {At(kPixelH264, 320, 240)}, EFormatChoice::kCompressedOnly, {}},
    {"no_such_size_is_refused", {At(kPixelYuyv, 640, 480), At(kPixelMjpeg, 1280, 720)},
     EFormatChoice::kNoSuchSize, {}},
    {"nothing_listed", {}, EFormatChoice::kNoSuchSize, {}},
    {"stepwise_range_holding_the_size", {{kPixelYuyv, 160, 1280, 16, 120, 720, 8}}, EFormatChoice::kChosen,
     ECapturePixels::kYuyv},
    {"stepwise_range_stepping_over_the_size", {{kPixelYuyv, 162, 1280, 16, 120, 720, 8}},
     EFormatChoice::kNoSuchSize, {}},
};

// Case names become test names, so they must stay letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CaptureFormatChoiceTest, ::testing::ValuesIn(kChoiceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CaptureDeviceChoice, DeviceOneIsTheFirstAnyOtherTheSecond) {
  struct Case { size_t count; int device; int index; };
  // Device 1 maps to index 0 whenever any device exists; any other number, 0 and 7 included, maps
  // to index 1 and needs at least two devices, otherwise -1, as does an empty list.
  const Case cases[] = {{1, 1, 0}, {1, 2, -1}, {0, 1, -1}, {2, 1, 0}, {2, 2, 1}, {3, 7, 1}, {2, 0, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(ChooseCaptureDevice(c.count, c.device), c.index) << c.count << " devices, device " << c.device;
}

TEST(CaptureFrameFormat, WholeFramesAndFfmpegNames) {
  // YUYV takes 2 bytes a pixel: 320×240×2 = 153600.
  EXPECT_EQ((CaptureFrameFormat{ECapturePixels::kYuyv, 320, 240}.FrameBytes()), 153600u);
  // An odd width is rounded up to whole pixel pairs of 4 bytes: 321 gives 161 pairs, ×4 bytes ×2
  // rows = 1288.
  EXPECT_EQ((CaptureFrameFormat{ECapturePixels::kYuyv, 321, 2}.FrameBytes()), 161u * 4 * 2);
  // RGB24 takes 3 bytes a pixel: 640×480×3 = 921600; a zero width gives 0 on the next line.
  EXPECT_EQ((CaptureFrameFormat{ECapturePixels::kRgb24, 640, 480}.FrameBytes()), 921600u);
  EXPECT_EQ((CaptureFrameFormat{ECapturePixels::kYuyv, 0, 240}.FrameBytes()), 0u);
  EXPECT_STREQ((CaptureFrameFormat{ECapturePixels::kBgr24, 1, 1}.FfmpegPixelName()), "bgr24");
}

TEST(LavfiCamera, TheSourceGetsTheSizeAndTheChainThePixelFormat) {
  const CaptureFrameFormat format{ECapturePixels::kYuyv, 320, 240};
  // The size joins the first filter with '=' when it has no options and with ':' when it has some;
  // it never goes past the first comma, so later filters such as drawbox are left as written, and
  // the chain always ends in format= with the FFmpeg pixel name.
  EXPECT_EQ(LavfiGraph("testsrc", format), "testsrc=size=320x240,format=yuyv422");
  EXPECT_EQ(LavfiGraph("color=c=red:rate=30", format), "color=c=red:rate=30:size=320x240,format=yuyv422");
  EXPECT_EQ(LavfiGraph("color=c=red,drawbox=c=blue", {ECapturePixels::kRgb24, 640, 480}),
            "color=c=red:size=640x480,drawbox=c=blue,format=rgb24");
  const CaptureDeviceInfo camera = LavfiCaptureDevice("lavfi", "testsrc");
  // A lavfi camera lists 640x480 among its capabilities but not 800x600.
  EXPECT_EQ(ChooseCaptureFormat(camera.capabilities, 640, 480).result, EFormatChoice::kChosen);
  EXPECT_EQ(ChooseCaptureFormat(camera.capabilities, 800, 600).result, EFormatChoice::kNoSuchSize);
}

}  // namespace
