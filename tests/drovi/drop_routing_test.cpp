/*
 * Checks RouteDroppedFiles against a table of cases. Each case gives a mode, a list of dropped
 * paths and a busy flag, and expects an action. For any action other than kNone it also expects
 * the first path and that path's file name; with kNone the returned path stays empty.
 */
#include <gtest/gtest.h>

#include "drovi/pages/drop_routing.h"

namespace {

struct DropCase {
  int mode;
  std::vector<std::string> files;
  bool busy;
  EDropAction action;
};

// Extensions match whatever their case (CLIP.Avi, clip.MPG, song.WAV), each busy case gives kNone,
// and only the first path counts. The same extension routes differently by mode: mp4 adds a movie
// in mode 0 but does nothing in mode 2, and mode 3 routes nothing here.
const DropCase kDropCases[] = {
    {0, {"/m/clip.mpeg"}, false, EDropAction::kNone},
    {0, {"/m/CLIP.Avi"}, false, EDropAction::kAddMovie},
    {0, {"/m/clip.mp4"}, false, EDropAction::kAddMovie},
    {0, {"/m/list.orv"}, false, EDropAction::kOpenProject},
    {0, {"/m/clip.avi"}, true, EDropAction::kNone},
    {0, {"/m/README"}, false, EDropAction::kNone},
    {0, {"/m.d/README"}, false, EDropAction::kNone},  // the dot is in a folder name
    {0, {"/m/clip."}, false, EDropAction::kNone},
    {0, {"/m/a.song.wav", "/m/b.avi"}, false, EDropAction::kNone},  // only the first counts
    {0, {"/m/b.avi", "/m/a.orv"}, false, EDropAction::kAddMovie},
    {0, {}, false, EDropAction::kNone},
    {1, {"/m/clip.MPG"}, false, EDropAction::kRecordLoadMovie},
    {1, {"/m/song.mp3"}, false, EDropAction::kRecordSetMusic},
    {1, {"/m/list.orv"}, false, EDropAction::kNone},
    {1, {"/m/song.wav"}, true, EDropAction::kNone},
    {2, {"/m/clip.mpg"}, false, EDropAction::kNone},
    {2, {"/m/clip.mp4"}, false, EDropAction::kNone},
    {2, {"/m/clip.asf"}, false, EDropAction::kLectureLoadMovie},
    {2, {"/m/song.WAV"}, false, EDropAction::kLectureSetMusic},
    {2, {"/m/p.jpg"}, false, EDropAction::kInsertPicture},
    {2, {"/m/p.jpeg"}, false, EDropAction::kNone},
    {2, {"/m/d.hwp"}, false, EDropAction::kImportHwp},
    {2, {"/m/d.pptx"}, false, EDropAction::kImportPowerPoint},
    {2, {"/m/d.Doc"}, false, EDropAction::kImportWord},
    {2, {"/m/d.xlsx"}, false, EDropAction::kImportExcel},
    {2, {"/m/b.qmr"}, false, EDropAction::kLoadBoard},
    {2, {"/m/b.qmr"}, true, EDropAction::kNone},
    {3, {"/m/b.avi"}, false, EDropAction::kNone},
};

class DropRoutingTest : public ::testing::TestWithParam<DropCase> {};

TEST_P(DropRoutingTest, FirstFileGoesToThePageOfTheMode) {
  const DropCase& c = GetParam();
  const DropRoute route = RouteDroppedFiles(c.mode, c.files, c.busy);
  EXPECT_EQ(route.action, c.action);
  if (c.action != EDropAction::kNone) {
    EXPECT_EQ(route.path, c.files.front());
    // The expected name is what follows the last slash, so /m/b.avi gives b.avi.
    EXPECT_EQ(route.fileName, c.files.front().substr(c.files.front().rfind('/') + 1));
  } else {
    EXPECT_TRUE(route.path.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DropRoutingTest, ::testing::ValuesIn(kDropCases));

}  // namespace
