// The frame-picture export: one BMP per slot that holds the movie, each the
// picture the movie gives for that slot, numbered from 1; no more than the
// movie's run; a folder that cannot take the files stops the job with the
// message and leaves no file behind.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "drovitong/document/tong_project.h"
#include "drovitong/jobs/scene_export_job.h"
#include "drovitong/timeline/video_object.h"
#include "media/dib_image.h"
#include "tests/drovitong/tong_test_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_for.h"

namespace {

using namespace std::chrono_literals;

class SceneExportJobThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    TongProjectSettings settings;
    // The length counts quarter seconds here: 2 * 4 asks for 2 s, which gives the 50 slots the
    // comment names.
    settings.length = 2 * 4;  // 50 slots
    m_project.SetUp(settings);
    const std::string path = m_dir.File("movie.avi");
    // The movie is written to the same temporary folder the tests later count, so it is the one
    // extra file in the whole-folder counts below.
    ASSERT_TRUE(WriteTaggedMovie(path, TaggedMovie(KeysEvery(12, 4))));
    auto movie = std::make_unique<CVideoObject>(RecordingDecoderMaker(std::make_shared<DecodeLog>()));
    ASSERT_TRUE(movie->Open(path));
    // The movie is placed from slot 0, and the tests export from slot 1. m_movie must not be null
    // because every test dereferences it.
    m_movie = m_project.AddMovie(std::move(movie), 0);
    ASSERT_NE(m_movie, nullptr);
  }

  // Exports count slots starting at slot 1 and waits up to 30 s for the job to report Finished.
  // Stop comes only after that, so each test reads Done, Total, ErrorText and the files once the
  // work has ended.
  void Run(int count, const SceneExportPlace& place) {
    m_job.Start(m_project, *m_movie, 1, count, place);
    ASSERT_TRUE(WaitFor([&] { return m_job.Finished(); }, 30s, "the export ends"));
    m_job.Stop();
  }

  // Only regular files count, so a subfolder such as out/ adds nothing.
  int FilesIn(const std::string& folder) const {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files += entry.is_regular_file() ? 1 : 0;
    return files;
  }

  CTempDir m_dir;
  CTongProject m_project;
  CTimelineObject* m_movie = nullptr;
  CSceneExportJob m_job;
};

TEST_F(SceneExportJobThreads, SavesEachSlotsPictureAsANumberedBmp) {
  std::filesystem::create_directory(m_dir.File("out"));
  // The folder keeps its trailing slash and the name is the prefix, so the files are
  // out/scene001.bmp to out/scene005.bmp.
  const SceneExportPlace place{m_dir.File("out/"), "scene"};
  Run(5, place);
  EXPECT_EQ(m_job.ErrorText(), "");
  EXPECT_EQ(m_job.Done(), 5);
  EXPECT_EQ(FilesIn(place.folder), 5);
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    CDibImage saved;
    ASSERT_EQ(saved.LoadFile(SceneFileName(place, n)), 1);
    ASSERT_EQ(saved.Width(), 64);
    ASSERT_EQ(saved.Height(), 48);
    // The expected picture is what the movie gives for its own placement in slot n. The BMP must
    // match it byte for byte.
    const CActionNode* node = m_project.Slots().Slot(n)->FindPlacement(m_movie);
    ASSERT_NE(node, nullptr);
    const CPictureLease lease = m_movie->PictureFor(*node);
    ASSERT_TRUE(lease);
    const std::uint8_t* rows = saved.LockBits();
    // Saved rows are read at the bitmap's Stride, which may be padded. The lease's pixels are
    // packed at 64 * 3 bytes a row, so each row is compared on its own.
    for (int y = 0; y < 48; ++y)
      ASSERT_EQ(0, std::memcmp(rows + static_cast<std::size_t>(y) * saved.Stride(),
                               lease.Pixels().data() + static_cast<std::size_t>(y) * 64 * 3, 64 * 3))
          << "row " << y;
    saved.Unlock();
  }
}

TEST_F(SceneExportJobThreads, StopsWhereTheMoviesRunEnds) {
  const SceneExportPlace place{m_dir.File(""), "run"};
  // The run from slot 1 is shorter than the 30 pictures asked for. Done stops at the run while
  // Total keeps the 30 asked.
  const int run = m_project.Slots().RunFrom(m_movie, 1);
  ASSERT_LT(run, 30);
  Run(30, place);
  EXPECT_EQ(m_job.Done(), run);
  EXPECT_EQ(m_job.Total(), 30);
  // The count is run + 1 because movie.avi sits in the same folder as the pictures.
  EXPECT_EQ(FilesIn(m_dir.Path()), run + 1);  // the movie and its pictures
}

TEST_F(SceneExportJobThreads, AFolderThatTakesNoFileStopsWithTheMessageAndLeavesNothing) {
  const SceneExportPlace place{m_dir.File("missing/"), "scene"};
  Run(5, place);
  EXPECT_EQ(m_job.Done(), 0);
  // The first name tried, scene001.bmp, already fails. The message names that full path, and only
  // movie.avi is left in the folder.
  EXPECT_EQ(m_job.ErrorText(), m_dir.File("missing/scene001.bmp") + " 파일을 저장할 수 없습니다.");
  EXPECT_EQ(FilesIn(m_dir.Path()), 1);
}

}  // namespace
