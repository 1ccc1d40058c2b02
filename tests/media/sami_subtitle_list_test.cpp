/*
 * Checks that CSubtitleList keeps captions ordered by start time whatever the order of Append.
 * Seek with GetCurrentText, and CaptionAt, must pick the latest caption starting at or before the
 * asked time, or the empty caption before the first one.
 */
#include "media/subtitle_list.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> Texts(const CSubtitleList& list) {
  std::vector<std::string> texts;
  for (const CSubtitleItem& item : list.Items()) texts.push_back(item.Text());
  return texts;
}

TEST(SubtitleList, CaptionsStayInTimeOrder) {
  CSubtitleList list("KRCC", "한국어");
  list.Append(2000, "둘", kCaptionWhite);
  list.Append(1000, "하나", kCaptionWhite);  // written out of order
  list.Append(2000, "둘 뒤", kCaptionWhite);  // same time: after the first
  list.Append(3000, "셋", kCaptionWhite);
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"하나", "둘", "둘 뒤", "셋"}));

  // At 2000 two captions share the time and the one appended later wins; any time below 1000 gives
  // the empty text.
  const std::pair<uint32_t, const char*> cases[] = {
      {0, ""}, {999, ""}, {1000, "하나"}, {1999, "하나"}, {2000, "둘 뒤"}, {2999, "둘 뒤"}, {3000, "셋"}, {UINT32_MAX, "셋"}};
  for (const auto& [time, text] : cases) {
    SCOPED_TRACE(time);
    list.Seek(time);
    EXPECT_EQ(list.GetCurrentText(), text);
    EXPECT_EQ(list.CaptionAt(time).Text(), text);
  }
}

TEST(SubtitleList, ResetLeavesOnlyTheEmptyCaption) {
  CSubtitleList list("A", "");
  list.Append(0, "처음", SCaptionColor{255, 0, 0});
  list.Seek(10);
  EXPECT_EQ(list.GetCurrentColor(), (SCaptionColor{255, 0, 0}));
  list.Reset();
  EXPECT_TRUE(list.Items().empty());
  EXPECT_EQ(list.GetCurrentText(), "");
  EXPECT_EQ(list.GetCurrentColor(), kCaptionWhite);
  // With no items left, Seek and CaptionAt must still work and give the empty caption.
  list.Seek(10);
  EXPECT_EQ(list.CaptionAt(10).Text(), "");
}

}  // namespace
