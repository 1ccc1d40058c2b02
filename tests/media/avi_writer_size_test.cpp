// Picture sizes: the writer refuses odd sides (XviD cannot take them) with a
// size message instead of sending the user to reinstall XviD, and
// EvenRecordingSize gives the size the pages record at instead.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "media/avi_writer.h"
#include "media/recording_size.h"
#include "media/tong_avi_writer.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_dir.h"

TEST(AviWriterSize, OddSidesAreRefusedWithASizeMessage) {
  struct Case {
    int width;
    int height;
    bool tong;
    const char* shown;  // the sizes the message names
  };
  const Case cases[] = {
      {161, 120, false, "(161 × 120)"}, {160, 121, false, "(160 × 121)"}, {641, 481, false, "(641 × 481)"},
      {160, -121, false, "(160 × 121)"}, {161, 120, true, "(161 × 120)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + (c.tong ? " DroviTong" : ""));
    CMessageBoxRecorder boxes;
    CTempDir folder;
    // The installed XviD and AC-3: XviD itself refuses these sizes.
    std::unique_ptr<CAviWriter> writer;
    if (c.tong) {
      writer = std::make_unique<CTongAviWriter>(c.width, c.height, 40000, 25000);
    } else {
      writer = std::make_unique<CAviWriter>(Rgb24Format(c.width, c.height), 40000, 25000);
    }
    EXPECT_FALSE(writer->OpenFile(folder.File("movie.avi")));
    const std::string expected = std::string("영상 크기는 가로와 세로가 짝수여야 합니다 ") + c.shown + ".";
    EXPECT_EQ(writer->ErrorText(), expected);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, expected);
    EXPECT_FALSE(std::filesystem::exists(folder.File("movie.avi")));
    const std::vector<uint8_t> block(48000);
    EXPECT_FALSE(writer->WriteAudioBlock(block.data(), 48000));
    EXPECT_FALSE(writer->Close());
  }
}

TEST(AviWriterSize, EvenRecordingSizeRoundsOddSidesDown) {
  struct Case {
    int width;
    int height;
    RecordingSize even;
  };
  const Case cases[] = {
      {640, 480, {640, 480}}, {641, 481, {640, 480}}, {161, 120, {160, 120}},
      {160, 121, {160, 120}}, {1, 3, {0, 2}},         {0, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const RecordingSize even = EvenRecordingSize(c.width, c.height);
    EXPECT_EQ(even, c.even);
    EXPECT_TRUE(IsEvenRecordingSize(even.width, even.height));
    EXPECT_EQ(IsEvenRecordingSize(c.width, c.height), (even == RecordingSize{c.width, c.height}));
  }
}

// A size rounded down is one the installed XviD records.
TEST(AviWriterSize, RoundedSizeIsRecorded) {
  CMessageBoxRecorder boxes;
  CTempDir folder;
  const RecordingSize size = EvenRecordingSize(161, 121);
  CAviWriter writer(Rgb24Format(size.width, size.height), 40000, 25000);
  ASSERT_TRUE(writer.OpenFile(folder.File("movie.avi"))) << writer.ErrorText();
  const std::vector<uint8_t> frame(DibImageBytes(Rgb24Format(size.width, size.height)), 90);
  EXPECT_TRUE(writer.WriteVideoFrame(frame.data(), static_cast<uint32_t>(frame.size())));
  EXPECT_TRUE(writer.Close());
  EXPECT_TRUE(boxes.Boxes().empty());
}
