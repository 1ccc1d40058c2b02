/*
 * Checks the skin picture table and SkinBitmap: every row loads at its declared size and is not
 * the grey picture, each program names an id once, an unknown id gives a grey picture of the
 * requested size, and the lookup without a program follows SetSkinProgram.
 */
#include <gtest/gtest.h>

#include <QColor>

#include <set>
#include <utility>

#include "widgets/skin_bitmaps.h"
#include "widgets/skin_state_button.h"
#include "widgets/skin_table.h"

namespace {

// Alpha is masked on both sides, so only red, green and blue count; an empty image counts as one
// colour.
bool AllOneColour(const QImage& image, QRgb colour) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) != (colour & 0xFFFFFF)) return false;
  return true;
}

TEST(SkinBitmaps, EveryIdInTheTableLoadsAtItsDeclaredSize) {
  for (const SkinPicture& row : SkinTable()) {
    SCOPED_TRACE(testing::Message() << SkinProgramFolder(row.program) << " " << row.id);
    // A size the table never declares, so a grey stand-in would show.
    const QImage image = SkinBitmap(row.program, row.id, QSize(3, 3));
    EXPECT_EQ(image.size(), QSize(row.width, row.height));
    EXPECT_FALSE(AllOneColour(image, kMissingSkinGrey));
  }
  // Drovi's picture 433 comes back 8 × 8 even for an empty requested size, because the table's
  // size wins over the size asked for.
  EXPECT_EQ(SkinBitmap(ESkinProgram::kDrovi, 433, QSize()).size(), QSize(8, 8));
}

TEST(SkinBitmaps, EachProgramNamesAnIdOnce) {
  std::set<std::pair<ESkinProgram, int>> seen;
  for (const SkinPicture& row : SkinTable())
    EXPECT_TRUE(seen.emplace(row.program, row.id).second) << SkinProgramFolder(row.program) << " " << row.id;
}

TEST(SkinBitmaps, AMissingIdGivesAPlainGreyPictureOfTheSizeAsked) {
  const QImage missing = SkinBitmap(ESkinProgram::kDrovi, 123456, QSize(30, 20));
  EXPECT_EQ(missing.size(), QSize(30, 20));
  EXPECT_TRUE(AllOneColour(missing, kMissingSkinGrey));
  // Pictures are kept per program: DroviTong has no 290 of Drovi's.
  const QImage other = SkinBitmap(ESkinProgram::kDroviTong, 290, QSize(100, 30));
  EXPECT_TRUE(AllOneColour(other, kMissingSkinGrey));
  // A zero or negative size for a missing id gives a null image rather than a grey one.
  EXPECT_TRUE(SkinBitmap(ESkinProgram::kDrovi, -1, QSize(0, 5)).isNull());
  EXPECT_TRUE(SkinBitmap(ESkinProgram::kDrovi, -1, QSize(-4, -4)).isNull());
}

TEST(SkinBitmaps, LookupsFollowTheProgramsSet) {
  // The test expects Drovi to be the current program on entry and sets it back at the end, because
  // the program set is shared by every later lookup.
  ASSERT_EQ(CurrentSkinProgram(), ESkinProgram::kDrovi);
  EXPECT_EQ(SkinBitmap(433, QSize(1, 1)).size(), QSize(8, 8));
  SetSkinProgram(ESkinProgram::kDroviPlayer);
  EXPECT_TRUE(AllOneColour(SkinBitmap(433, QSize(8, 8)), kMissingSkinGrey));
  SetSkinProgram(ESkinProgram::kDrovi);
}

TEST(SkinBitmaps, AButtonWithMissingPicturesPaintsGrey) {
  CSkinStateButton button(1);
  // Ids 100001 to 100004 are not in the table, so every state's picture is a grey 40 × 20.
  button.LoadBitmaps(nullptr, 100001, 100002, 100003, 100004, 40, 20);
  const QImage shown = button.grab().toImage();
  EXPECT_EQ(shown.size(), QSize(40, 20));
  EXPECT_TRUE(AllOneColour(shown, kMissingSkinGrey));
}

}  // namespace
