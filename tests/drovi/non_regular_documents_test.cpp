// Drovi's documents (a movie-list project, a board) given /dev/zero, a named
// pipe or a folder: refused promptly with the reader's Korean message, memory
// flat, and what was open stays as it was.
#include <gtest/gtest.h>

#include <string>

#include "drovi/editing/movie_list_model.h"
#include "drovi/editing/movie_list_project_files.h"
#include "drovi/editing/project_file.h"
#include "drovi/whiteboard/board_file.h"
#include "drovi/whiteboard/board_model.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/non_regular_files.h"
#include "tests/support/temp_dir.h"

namespace {

// The suite runs once for each kind in kNonRegularFiles. Make creates a file of the current kind
// under the given name in the test's temporary folder.
class DroviNonRegularDocument : public ::testing::TestWithParam<ENonRegularFile> {
 protected:
  std::string Make(const char* name) {
    const std::string path = m_dir.File(name);
    MakeNonRegularFile(path, GetParam());
    return path;
  }

  CTempDir m_dir;
  CMessageBoxRecorder m_boxes;
};

TEST_P(DroviNonRegularDocument, ProjectFileIsRefused) {
  const std::string path = Make("list.orv");
  CMovieListProjectFiles files(m_dir.File("recovery.qmb"), false);
  CMovieListModel list;
  list.SetFiles(&files);
  bool read = true;
  // The reader must return within ExpectReadEndsWithFlatMemory's limits; the label names it in any
  // failure message.
  ExpectReadEndsWithFlatMemory([&] {
    // The item factory returns nullptr, and the list must still end with no items.
    read = files.ReadProjectFile(path, list, [](const std::string&, const std::string&) { return nullptr; });
  }, "the project reader");
  EXPECT_FALSE(read);
  EXPECT_EQ(list.Count(), 0);
  // Exactly one box must appear, and its text must carry the reader's damaged-project message.
  ASSERT_EQ(m_boxes.Boxes().size(), 1u);
  EXPECT_NE(m_boxes.Boxes()[0].text.find(kProjectDamagedText), std::string::npos);
}

TEST_P(DroviNonRegularDocument, BoardFileIsRefused) {
  const std::string path = Make("board.qmr");
  CBoardModel model;
  bool loaded = true;
  ExpectReadEndsWithFlatMemory([&] { loaded = LoadBoardFile(model, path); }, "the board reader");
  EXPECT_FALSE(loaded);
  ASSERT_EQ(m_boxes.Boxes().size(), 1u);
  EXPECT_NE(m_boxes.Boxes()[0].text.find(kBoardFileCannotOpenText), std::string::npos);
}

// Each instance is named after its file kind, so a failure shows which kind was refused wrongly.
INSTANTIATE_TEST_SUITE_P(Kinds, DroviNonRegularDocument, ::testing::ValuesIn(kNonRegularFiles),
                         [](const auto& info) { return NonRegularFileName(info.param); });

}  // namespace
