// Files added through the view's own path (the 그림객체, 영화객체 and 소리객체
// commands and a drop all end there) are either added as objects that show,
// or refused with a Korean box: a format the editor does not take, a sound
// without one whole block, a block too short for one slot. A 32-bit BMP is
// a picture like any other.
#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "drovitong/document/tong_project.h"
#include "drovitong/drovitong_view.h"
#include "drovitong/timeline/timeline_object.h"
#include "drovitong/view/media_add.h"
#include "media/little_endian.h"
#include "tests/drovitong/small_project.h"
#include "tests/drovitong/tong_stand_in_objects.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_dir.h"

namespace {

std::string ThirtyTwoBitBmp(int width, int height) {
  std::string bmp(54, '\0');
  auto* p = reinterpret_cast<std::uint8_t*>(bmp.data());
  p[0] = 'B';
  p[1] = 'M';
  PutLe32(p + 2, static_cast<std::uint32_t>(54 + width * height * 4));
  PutLe32(p + 10, 54);
  PutLe32(p + 14, 40);
  PutLe32(p + 18, static_cast<std::uint32_t>(width));
  PutLe32(p + 22, static_cast<std::uint32_t>(height));
  PutLe16(p + 26, 1);
  PutLe16(p + 28, 32);
  for (int i = 0; i < width * height; ++i) bmp += std::string{'\x30', '\x60', '\x90', '\x00'};
  return bmp;
}

class MediaRefusalsTest : public ::testing::Test {
 protected:
  MediaRefusalsTest() { EXPECT_TRUE(OpenSmallProject(m_doc, m_view)); }

  // Adds the file of that name through the view's path, expects it refused
  // (no object, one box) and gives the box's text.
  std::string RefusalOf(const char* name) {
    CMessageBoxRecorder boxes;
    const std::string path = m_dir.File(name);
    m_view.AddMediaFile(path, MediaExtensionOf(path));
    EXPECT_EQ(m_doc.Project().ObjectCount(), 0);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    return boxes.Boxes().empty() ? std::string() : boxes.Boxes()[0].text;
  }

  CTempDir m_dir;
  int m_startup = 1;
  CDroviTongDoc m_doc{m_startup};
  CDroviTongView m_view;
};

TEST_F(MediaRefusalsTest, AFormatTheEditorDoesNotTakeIsRefusedWithItsName) {
  for (const char* name : {"flat.png", "tune.wav", "notes.txt"}) {
    SCOPED_TRACE(name);
    std::string expected = kUnsupportedMediaFormat;
    expected.replace(expected.find("%s"), 2, name);
    EXPECT_EQ(RefusalOf(name), expected);
  }
}

TEST_F(MediaRefusalsTest, ASoundOrBlockThatWouldShowNothingIsRefused) {
  // Stand-ins open anything and hold no sound block and no picture.
  m_doc.SetObjectMaker([](std::int32_t kind) { return StandIn(kind); });
  for (const char* name : {"empty.qvo", "empty.pbl"}) {
    SCOPED_TRACE(name);
    const std::string text = RefusalOf(name);
    EXPECT_NE(text.find("추가할 수 없습니다"), std::string::npos) << text;
  }
}

TEST_F(MediaRefusalsTest, AThirtyTwoBitBmpBecomesAPictureThatShows) {
  CMessageBoxRecorder boxes;
  const std::string path = m_dir.File("deep.bmp");
  WriteFileBytes(path, ThirtyTwoBitBmp(6, 4));
  m_view.AddMediaFile(path, MediaExtensionOf(path));
  ASSERT_EQ(m_doc.Project().ObjectCount(), 1);
  EXPECT_TRUE(boxes.Boxes().empty());
  const CTimelineObject& picture = *m_doc.Project().Objects()[0];
  EXPECT_EQ(picture.PictureHeader().width, 6);
  EXPECT_EQ(picture.PictureHeader().height, 4);
  EXPECT_NE(m_doc.Project().Slots().FirstSlotOf(&picture), 0);
}

}  // namespace
