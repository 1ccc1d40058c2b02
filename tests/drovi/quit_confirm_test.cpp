/*
 * Checks ConfirmQuit's decisions. While busy, it refuses to quit without asking. With an
 * unmodified project, it quits without asking. With a modified one, it asks once with yes, no and
 * cancel: yes saves and quits only if the save succeeds, no quits unsaved, and cancel stays. Each
 * row's answers are queued in a message-box recorder, and the row's quit result, question count
 * and save count are compared with what actually happened.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "drovi/pages/movie_list/quit_confirm.h"
#include "tests/support/message_box_recorder.h"

namespace {

// answers are the replies the recorder gives to boxes in order; questions and saves are the
// expected counts.
struct QuitCase {
  const char* name;
  bool busy;
  bool modified;
  std::deque<int> answers;
  bool saveSucceeds;
  bool quits;
  int questions;
  int saves;
};

// Test names in ctest output, rather than the case's bytes.
void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.name; }

const QuitCase kQuitCases[] = {
    {"BusyIsIgnoredWithoutAQuestion", true, true, {}, true, false, 0, 0},
    {"BusyUnmodifiedIsIgnored", true, false, {}, true, false, 0, 0},
    {"UnmodifiedQuitsWithoutAQuestion", false, false, {}, true, true, 0, 0},
    {"YesSavesThenQuits", false, true, {IDYES}, true, true, 1, 1},
    {"YesWithCancelledSaveStays", false, true, {IDYES}, false, false, 1, 1},
    {"NoQuitsWithoutSaving", false, true, {IDNO}, true, true, 1, 0},
    {"CancelStays", false, true, {IDCANCEL}, true, false, 1, 0},
};

class QuitConfirmTest : public ::testing::TestWithParam<QuitCase> {};

TEST_P(QuitConfirmTest, QuitsOnlyWhenNothingIsLost) {
  const QuitCase& c = GetParam();
  CMessageBoxRecorder boxes(c.answers);
  int saves = 0;
  // The three callbacks are busy, modified and save, in that order; save counts its calls and
  // returns the row's saveSucceeds.
  const bool quits = ConfirmQuit({[&] { return c.busy; }, [&] { return c.modified; },
                                  [&] {
                                    ++saves;
                                    return c.saveSucceeds;
                                  }});
  EXPECT_EQ(quits, c.quits);
  EXPECT_EQ(saves, c.saves);
  const auto asked = boxes.Boxes();
  ASSERT_EQ(static_cast<int>(asked.size()), c.questions);
  if (!asked.empty()) {
    EXPECT_EQ(asked[0].text, "프로젝트 파일이 저장되지 않았습니다.\r\n저장할까요");
    EXPECT_EQ(asked[0].title, "Orvanta 메시지");
    // Only the low four bits of the style hold the button set, so the other flags are masked off
    // before comparing.
    EXPECT_EQ(asked[0].style & 0xF, MB_YESNOCANCEL);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, QuitConfirmTest, ::testing::ValuesIn(kQuitCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
