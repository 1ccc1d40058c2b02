// The movie list without its page: order, top cell, current clip, count and
// scroll range after sequences of adds, removes and moves over lists of 0 to
// 6 real clips; the recovery file written once per change; the output size;
// selection and scrolling limits.
#include "drovi/editing/movie_list_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "drovi/editing/source_clip.h"
#include "drovi/editing/transition_names.h"
#include "tests/drovi/movie_list_stand_ins.h"
#include "tests/media/avi_examiner_fixtures.h"

namespace {

struct MovieSize {
  int width;
  int height;
};
// Clips "A" to "F"; the widest and the tallest are different clips.
constexpr MovieSize kSizes[] = {{160, 120}, {176, 144}, {320, 96}, {160, 120}, {128, 200}, {96, 64}};

class MovieListModelTest : public ::testing::Test {
 protected:
  // Each clip is one block long; all six are written once and shared by the suite's tests.
  static void SetUpTestSuite() {
    s_dir = new CTempDir;
    for (int i = 0; i < 6; ++i)
      ASSERT_FALSE(WriteRealMovie(MoviePath(i), 1, kSizes[i].width, kSizes[i].height).empty());
  }
  static void TearDownTestSuite() {
    delete s_dir;
    s_dir = nullptr;
  }
  // Index 0 gives A.avi and index 5 gives F.avi.
  static std::string MoviePath(int i) { return s_dir->File(std::string(1, static_cast<char>('A' + i)) + ".avi"); }

  // The list writes its recovery file through m_files; m_files is declared before m_list, so it is
  // destroyed after the list.
  MovieListModelTest() { m_list.SetFiles(&m_files); }

  // Opens clip i ("A" + i) and appends it.
  void Add(int i) {
    auto clip = std::make_unique<CSourceClip>();
    // OpenOwnMovie must return 1 for the clip to be appended; the title is the bare letter, so
    // Order() reads like "ABC".
    ASSERT_EQ(clip->OpenOwnMovie(MoviePath(i), std::string(1, static_cast<char>('A' + i))), 1);
    m_list.Append(std::move(clip));
  }
  void AddClips(int count) {
    for (int i = 0; i < count; ++i) Add(i);
  }
  std::string Order() const {
    std::string order;
    for (int i = 0; i < m_list.Count(); ++i) order += m_list.Clip(i).Title();
    return order;
  }

  static CTempDir* s_dir;
  CMovieListFilesStandIn m_files;
  CMovieListModel m_list;
};

CTempDir* MovieListModelTest::s_dir = nullptr;

enum class EOp { kAdd, kRemove, kUp, kDown, kTop, kBottom, kSelect };

struct Step {
  EOp op;
  int arg = 0;  // kAdd: clip, kSelect: index
};

// firstShown and current are -1 for an empty list; recoveryWrites counts every write since the
// fixture started, adds included.
struct ListCase {
  const char* name;
  int clips;  // "A", "B", ... appended first
  std::vector<Step> steps;
  const char* order;
  int firstShown;
  int current;
  int recoveryWrites;
};

std::ostream& operator<<(std::ostream& out, const ListCase& c) { return out << c.name; }

// The last case in steps: six clips with F current; Top gives FABCDE, Down AFBCDE, Bottom ABCDEF,
// Remove ABCDE with A current, then selecting C and Up gives ACBDE with C current. Six adds plus
// five changes make 11 writes.
const ListCase kListCases[] = {
    {"Empty", 0, {}, "", -1, -1, 0},
    {"OneClip", 1, {}, "A", 0, 0, 1},
    {"ThreeClipsShowTheFirstOnTop", 3, {}, "ABC", 0, 2, 3},
    {"TheFourthClipShowsItsPredecessorOnTop", 4, {}, "ABCD", 2, 3, 4},
    {"FiveClipsPlusOneShowTheFifthOnTop", 5, {{EOp::kAdd, 5}}, "ABCDEF", 4, 5, 6},
    {"UpOnTheFirstChangesNothing", 3, {{EOp::kSelect, 0}, {EOp::kUp}}, "ABC", 0, 0, 3},
    {"DownOnTheLastChangesNothing", 4, {{EOp::kDown}}, "ABCD", 2, 3, 4},
    {"TopOnTheFirstChangesNothing", 2, {{EOp::kSelect, 0}, {EOp::kTop}}, "AB", 0, 0, 2},
    {"BottomOnTheLastChangesNothing", 2, {{EOp::kBottom}}, "AB", 0, 1, 2},
    {"UpSwapsWithThePredecessor", 3, {{EOp::kUp}}, "ACB", 0, 1, 4},
    {"DownSwapsWithTheSuccessor", 3, {{EOp::kSelect, 0}, {EOp::kDown}}, "BAC", 0, 1, 4},
    {"TopShowsTheFirstOnTop", 4, {{EOp::kTop}}, "DABC", 0, 0, 5},
    {"BottomShowsTheFirstOnTop", 4, {{EOp::kSelect, 0}, {EOp::kBottom}}, "BCDA", 0, 3, 5},
    {"RemoveMakesTheFirstCurrent", 3, {{EOp::kSelect, 1}, {EOp::kRemove}}, "AC", 0, 0, 4},
    {"RemovingTheOnlyClipLeavesNothing", 1, {{EOp::kRemove}}, "", -1, -1, 2},
    {"RemoveOnAnEmptyListChangesNothing", 0, {{EOp::kRemove}, {EOp::kUp}, {EOp::kBottom}}, "", -1, -1, 0},
    {"AddAfterEmptyingStartsAgain", 1, {{EOp::kRemove}, {EOp::kAdd, 2}}, "C", 0, 0, 3},
    {"ASequenceOfMoves",
     6,
     {{EOp::kTop}, {EOp::kDown}, {EOp::kBottom}, {EOp::kRemove}, {EOp::kSelect, 2}, {EOp::kUp}},
     "ACBDE",
     0,
     1,
     11},
};

class MovieListSequenceTest : public MovieListModelTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(MovieListSequenceTest, GivesTheOrderTopCellAndCurrentClip) {
  const ListCase& c = GetParam();
  AddClips(c.clips);
  for (const Step& step : c.steps) {
    const int writes = m_files.recoveryWrites;
    bool changed = false;
    switch (step.op) {
      case EOp::kAdd:
        Add(step.arg);
        changed = true;
        break;
      // Each list operation returns whether it changed the list; the step check below needs
      // exactly one recovery write for a change and none otherwise, so Select must never write.
      case EOp::kRemove: changed = m_list.RemoveCurrent(); break;
      case EOp::kUp: changed = m_list.MoveCurrentUp(); break;
      case EOp::kDown: changed = m_list.MoveCurrentDown(); break;
      case EOp::kTop: changed = m_list.MoveCurrentToTop(); break;
      case EOp::kBottom: changed = m_list.MoveCurrentToBottom(); break;
      case EOp::kSelect: ASSERT_TRUE(m_list.Select(step.arg)); break;
    }
    // The pointer difference gives the failing step's index.
    EXPECT_EQ(m_files.recoveryWrites - writes, changed ? 1 : 0) << "step " << &step - c.steps.data();
  }
  EXPECT_EQ(Order(), c.order);
  EXPECT_EQ(m_list.Count(), static_cast<int>(std::string(c.order).size()));
  // In every case the scroll maximum equals the clip count.
  EXPECT_EQ(m_list.ScrollMaximum(), m_list.Count());
  EXPECT_EQ(m_list.FirstShown(), c.firstShown);
  EXPECT_EQ(m_list.Current(), c.current);
  EXPECT_EQ(m_list.CurrentClip() != nullptr, c.current >= 0);
  EXPECT_EQ(m_files.recoveryWrites, c.recoveryWrites);
  EXPECT_TRUE(m_files.recoveryWritesModified);
  // The list counts as modified exactly when at least one recovery write happened.
  EXPECT_EQ(m_list.IsModified(), c.recoveryWrites > 0);
  // The cells draw the current clip's red frame and the first clip is the base size.
  for (int i = 0; i < m_list.Count(); ++i) {
    EXPECT_EQ(m_list.Clip(i).IsSelected(), i == c.current) << i;
    // Only clip 0 carries the base-size flag, wherever the moves have left the clips.
    EXPECT_EQ(m_list.Clip(i).IsBaseSize(), i == 0) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MovieListSequenceTest, ::testing::ValuesIn(kListCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MovieListModelTest, TheOutputSizeGrowsToTheWidestAndTallestClipAndANewProjectStartsAgain) {
  Add(0);
  EXPECT_EQ(m_list.OutputWidth(), 160);
  EXPECT_EQ(m_list.OutputHeight(), 120);
  Add(2);  // 320 x 96
  Add(4);  // 128 x 200
  Add(5);  // 96 x 64
  // The width follows the widest clip, C at 320, and the height the tallest, E at 200, though
  // these are different clips.
  EXPECT_EQ(m_list.OutputWidth(), 320);
  EXPECT_EQ(m_list.OutputHeight(), 200);
  ASSERT_TRUE(m_list.Select(1));
  ASSERT_TRUE(m_list.RemoveCurrent());
  EXPECT_EQ(m_list.OutputWidth(), 320) << "the size only grows";

  m_list.SetProjectName("/tmp/a.orv");
  const int writes = m_files.recoveryWrites;
  // Clear resets count, top cell, current clip, output size and project name, clears the modified
  // flag and writes no recovery file.
  m_list.Clear();
  EXPECT_EQ(m_list.Count(), 0);
  EXPECT_EQ(m_list.FirstShown(), -1);
  EXPECT_EQ(m_list.Current(), -1);
  EXPECT_EQ(m_list.OutputWidth(), 0);
  EXPECT_EQ(m_list.OutputHeight(), 0);
  EXPECT_EQ(m_list.ProjectName(), "noname");
  EXPECT_FALSE(m_list.IsModified());
  EXPECT_EQ(m_files.recoveryWrites, writes) << "a new project writes no recovery file";
}

TEST_F(MovieListModelTest, OnlyShownCellsHoldingAClipCanBeSelected) {
  // Five clips put clip 3 on top, so shown cell 0 is clip 3 and cell 1 is clip 4; cell 2 would be
  // clip 5, which does not exist.
  AddClips(5);  // top cell: "D"
  EXPECT_TRUE(m_list.SelectShownCell(0));
  EXPECT_EQ(m_list.Current(), 3);
  EXPECT_TRUE(m_list.SelectShownCell(1));
  EXPECT_EQ(m_list.Current(), 4);
  EXPECT_FALSE(m_list.SelectShownCell(2)) << "past the last clip";
  EXPECT_FALSE(m_list.SelectShownCell(-1));
  EXPECT_EQ(m_list.Current(), 4);
  EXPECT_EQ(m_files.recoveryWrites, 5) << "selecting is no change of the list";

  // An empty list with no files object set answers both selection calls with false.
  CMovieListModel empty;
  EXPECT_FALSE(empty.SelectShownCell(0));
  EXPECT_FALSE(empty.Select(0));
}

TEST_F(MovieListModelTest, ScrollingHoldsTheTopCellBetweenTheFirstAndTheLastClip) {
  EXPECT_FALSE(m_list.ScrollBy(1)) << "an empty list shows nothing";
  EXPECT_EQ(m_list.FirstShown(), -1);
  AddClips(3);
  // With three clips the top cell moves 0, 1, 2 and then stops at 2; ScrollTo clamps -5 to 0 and
  // 99 to 2, and returns true here because each call moved the top cell.
  EXPECT_TRUE(m_list.ScrollBy(1));
  EXPECT_TRUE(m_list.ScrollBy(1));
  EXPECT_FALSE(m_list.ScrollBy(1));
  EXPECT_EQ(m_list.FirstShown(), 2);
  EXPECT_TRUE(m_list.ScrollTo(-5));
  EXPECT_EQ(m_list.FirstShown(), 0);
  EXPECT_FALSE(m_list.ScrollBy(-1));
  EXPECT_TRUE(m_list.ScrollTo(99));
  EXPECT_EQ(m_list.FirstShown(), 2);
}

TEST_F(MovieListModelTest, TheCurrentClipTakesATransitionWithOneRecoveryWrite) {
  // With no current clip the transition is refused and nothing is written.
  EXPECT_FALSE(m_list.SetCurrentTransition(1, TransitionDisplayName(1)));
  EXPECT_EQ(m_files.recoveryWrites, 0);
  AddClips(2);
  ASSERT_TRUE(m_list.Select(0));
  EXPECT_TRUE(m_list.SetCurrentTransition(2, TransitionDisplayName(2)));
  // Two adds plus the transition make three writes; only the current clip, clip 0, takes it.
  EXPECT_EQ(m_files.recoveryWrites, 3);
  EXPECT_EQ(m_list.Clip(0).TransitionId(), 2u);
  EXPECT_EQ(m_list.Clip(0).TransitionName(), "겹쳐져서 나타남");
  EXPECT_EQ(m_list.Clip(1).TransitionId(), 0u);
}

}  // namespace
