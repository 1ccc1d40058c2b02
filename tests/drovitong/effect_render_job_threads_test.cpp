// The rendered effects' worker: the block file it makes is whole, the
// same as the frames rendered in place and of the umask's mode, never replaces a file and leaves
// nothing behind when it fails or is stopped; through the panel, a folder
// that cannot take the block, a full disk and a cancel halfway in window
// 142 leave the document and the picture folder as they were.
#include "drovitong/panels/effect_render_job.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDialog>
#include <QPushButton>
#include <QComboBox>
#include <QTest>
#include <atomic>
#include <cstring>

#include "drovitong/dialogs/progress_wnd.h"
#include "drovitong/panels/effect_block_file.h"
#include "drovitong/panels/effect_start_block.h"
#include "drovitong/timeline/action_entry.h"
#include "drovitong/timeline/block_object.h"
#include "drovitong/timeline/frame_form.h"
#include "tests/drovitong/effect_panel_widget_fixture.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/modal_steps.h"
#include "tests/support/replaced_file_checks.h"
#include "tests/support/wait_for.h"

namespace {

constexpr int kFadeIn = 2;         // start list
constexpr int kOutAndIn = 3;       // start list, two seconds
constexpr int kCrossFadeAway = 1;  // end list

// Pictures of w × h: the object coded, the screen under it a grey.
EffectPictures CodedPictures(int w, int h) {
  // Object byte i holds 7 × i + 1, wrapping at 256 (byte 37 gives 260 → 4), so neighbouring bytes
  // differ and any shifted or dropped byte changes the block. The screen under it is a flat 90.
  EffectPictures pictures;
  pictures.width = w;
  pictures.height = h;
  pictures.object.resize(FrameFormBytes(w, h));
  for (std::size_t i = 0; i < pictures.object.size(); ++i) pictures.object[i] = static_cast<std::uint8_t>(7 * i + 1);
  pictures.under.assign(pictures.object.size(), 90);
  return pictures;
}

// The bytes a block of these frames has: the header, then frame after frame.
std::string ExpectedBlock(const EffectRenderRequest& request) {
  // The expected block is built from the public frame-count and render functions: a raw 12-byte
  // header of frame count, width and height as int32, then each rendered frame in turn. A frame
  // that fails to render is reported through EXPECT_TRUE here.
  const bool start = request.side == EEffectSide::kStart;
  const int frames = start ? StartEffectFrameCount(request.effect, request.fps)
                           : EndEffectFrameCount(request.effect, request.fps);
  const EffectPictures& p = request.pictures;
  std::string bytes(12, '\0');
  const std::int32_t header[3] = {frames, p.width, p.height};
  std::memcpy(bytes.data(), header, sizeof header);  // little-endian here
  std::vector<std::uint8_t> frame(FrameFormBytes(p.width, p.height));
  for (int k = 0; k < frames; ++k) {
    EXPECT_TRUE(start ? RenderStartEffectFrame(request.effect, k, request.fps, p, frame)
                      : RenderEndEffectFrame(request.effect, k, request.fps, p, frame));
    bytes.append(reinterpret_cast<const char*>(frame.data()), frame.size());
  }
  return bytes;
}

// Destroying this clears the write fault and the frame hook. As a fixture member it runs at
// teardown even when a test stops early, so an injected fault never reaches the next test.
class CFaultReset {
 public:
  ~CFaultReset() {
    CEffectBlockFile::SetWriteFaultForTesting(std::nullopt);
    CEffectRenderJob::SetFrameHookForTesting(nullptr);
  }
};

class EffectRenderJobThreads : public ::testing::Test {
 protected:
  EffectRenderRequest Request(EEffectSide side, int effect, int fps = 25) {
    // Every request uses 6 × 4 coded pictures and writes into the fixture's temporary folder.
    return EffectRenderRequest{side, effect, fps, CodedPictures(6, 4), m_folder.Path()};
  }
  CTempDir m_folder;
  CFaultReset m_reset;
};

TEST_F(EffectRenderJobThreads, TheBlockIsTheFramesRenderedInPlaceUnderAFreeName) {
  struct Case {
    EEffectSide side;
    int effect;
    int fps;
  };
  const Case cases[] = {{EEffectSide::kStart, kFadeIn, 25},
                        {EEffectSide::kStart, kOutAndIn, 30},
                        {EEffectSide::kEnd, kCrossFadeAway, 25},
                        {EEffectSide::kEnd, 7, 25}};
  // A new block gets the umask's mode, as every new file of the suite.
  const CUmaskScope umask(022);
  std::vector<std::string> made;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "effect " << c.effect << " at " << c.fps);
    const EffectRenderRequest request = Request(c.side, c.effect, c.fps);
    CEffectRenderJob job;
    job.Start(request);
    job.Wait();
    ASSERT_EQ(job.End(), EEffectRenderEnd::kMade);
    EXPECT_TRUE(job.Finished());
    EXPECT_EQ(job.Done(), job.Total());
    EXPECT_EQ(ReadFileBytes(job.Path()), ExpectedBlock(request));
    struct stat info {};
    ASSERT_EQ(::stat(job.Path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
    made.push_back(job.Path());
  }
  // Made within a second or two, the names meet: none replaced another.
  EXPECT_EQ(FilesIn(m_folder.Path()).size(), made.size());
  for (const std::string& path : made) EXPECT_EQ(path.rfind(m_folder.Path() + "[DroImgBlock]", 0), 0u) << path;
}

TEST_F(EffectRenderJobThreads, AFailureOrAStopLeavesNoFile) {
  {
    SCOPED_TRACE("a missing folder");
    EffectRenderRequest request = Request(EEffectSide::kStart, kFadeIn);
    // Even for a folder that does not exist, the job reports the name it tried, prefixed by that
    // folder and "[DroImgBlock]", while it ends kFailed.
    request.pictureFolder = m_folder.Path() + "없음/";
    CEffectRenderJob job;
    job.Start(request);
    job.Wait();
    EXPECT_EQ(job.End(), EEffectRenderEnd::kFailed);
    EXPECT_EQ(job.Path().rfind(request.pictureFolder + "[DroImgBlock]", 0), 0u);
  }
  {
    SCOPED_TRACE("a full disk after three pictures");
    // The fault is set at 12 header bytes + 3 × 6 × 4 × 3 = 228 bytes, so exactly three frames are
    // written before the write fails, and Done stops at 3.
    CEffectBlockFile::SetWriteFaultForTesting(12 + 3 * 6 * 4 * 3);
    CEffectRenderJob job;
    job.Start(Request(EEffectSide::kEnd, kCrossFadeAway));
    job.Wait();
    EXPECT_EQ(job.End(), EEffectRenderEnd::kFailed);
    EXPECT_EQ(job.Done(), 3);
    CEffectBlockFile::SetWriteFaultForTesting(std::nullopt);
  }
  {
    SCOPED_TRACE("stopped after the last picture, before its name");
    CEffectRenderJob job;
    // The hook runs on the worker with each frame index. Asking to stop at the last index shows
    // that a stop after every frame is rendered still ends kStopped with no path and no file.
    CEffectRenderJob::SetFrameHookForTesting([](CEffectRenderJob& running, int k) {
      if (k == running.Total() - 1) running.RequestStop();
    });
    job.Start(Request(EEffectSide::kStart, kFadeIn));
    job.Wait();
    EXPECT_EQ(job.End(), EEffectRenderEnd::kStopped);
    EXPECT_TRUE(job.Path().empty());
  }
  {
    SCOPED_TRACE("an index that renders nothing");
    CEffectRenderJob job;
    // Start effect 4 renders no frames, and the job counts that as a failure.
    job.Start(Request(EEffectSide::kStart, 4));
    job.Wait();
    EXPECT_EQ(job.End(), EEffectRenderEnd::kFailed);
  }
  // All four endings together left the folder empty: no block and no partial file.
  EXPECT_TRUE(FilesIn(m_folder.Path()).empty());
}

// The panel's side: the job runs under window 142 between taking the
// pictures and putting the block in.
class EffectRenderPanelThreads : public EffectPanelWidgetFixture {
 protected:
  // The snapshot holds the slots the object is placed in, its actions, its hidden flag at slot 30
  // and its start.
  struct Before {
    std::vector<int> placedIn;
    std::vector<ActionEntry> actions;
    int hiddenAt30 = 0;
    std::int32_t start = 0;
  };
  Before Take(const CTimelineObject* object) {
    return {SlotsOf(object), object->Actions(), At(30, object)->hidden, object->Start()};
  }
  // Unchanged means one object with the same snapshot, a document not marked modified, and no
  // block file in the picture folder.
  void ExpectUnchanged(const CTimelineObject* object, const Before& before) {
    EXPECT_EQ(Project().ObjectCount(), 1);
    EXPECT_EQ(SlotsOf(object), before.placedIn);
    EXPECT_EQ(object->Actions(), before.actions);
    EXPECT_EQ(At(30, object)->hidden, before.hiddenAt30);
    EXPECT_EQ(object->Start(), before.start);
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(BlockFiles(), 0) << "a block file was left";
  }
  // Both kinds of rendered effect through their buttons.
  void ApplyBoth() {
    Panel().StartList()->setCurrentIndex(kFadeIn);
    QTest::mouseClick(Panel().StartButton(), Qt::LeftButton);
    Panel().EndList()->setCurrentIndex(kCrossFadeAway);
    QTest::mouseClick(Panel().EndButton(), Qt::LeftButton);
  }
  CFaultReset m_reset;
};

TEST_F(EffectRenderPanelThreads, AReadOnlyPictureFolderChangesNothingAndSaysSo) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders (the full disk case covers it)";
  const std::string folder = m_pictures.Path() + "locked/";
  // Mode 0500 lets the folder be read and entered but not written, so the job cannot create its
  // block. The test makes the folder writable again (0700) after both clicks so the checks and the
  // cleanup can run.
  ASSERT_EQ(::mkdir(folder.c_str(), 0500), 0);
  Panel().SetPictureFolder(folder);
  CMessageBoxRecorder boxes;
  CTimelineObject* object = AddChosen(1, 1);
  GoTo(30);
  const Before before = Take(object);
  ApplyBoth();
  ::chmod(folder.c_str(), 0700);
  ExpectUnchanged(object, before);
  EXPECT_TRUE(FilesIn(folder).empty());
  // One message box appears for each button. The first names the block path it tried in the locked
  // folder, followed by the fixed .pbl error text.
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  EXPECT_EQ(boxes.Boxes()[0].text.rfind(folder + "[DroImgBlock]", 0), 0u);
  EXPECT_NE(boxes.Boxes()[0].text.find(".pbl 파일 에러 입니다."), std::string::npos);
}

TEST_F(EffectRenderPanelThreads, AFullDiskChangesNothingAndShowsTheWritersMessage) {
  // Twelve header bytes plus ten 4 × 2 pictures of 3 bytes a pixel come to 252 bytes; the write
  // fails there, partway through the block.
  CEffectBlockFile::SetWriteFaultForTesting(12 + 10 * 4 * 2 * 3);  // ten pictures of 4 × 2 go in
  CMessageBoxRecorder boxes;
  CTimelineObject* object = AddChosen(1, 1);
  GoTo(30);
  const Before before = Take(object);
  ApplyBoth();
  ExpectUnchanged(object, before);
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  for (const auto& box : boxes.Boxes()) {
    EXPECT_EQ(box.text.rfind(m_pictures.Path() + "[DroImgBlock]", 0), 0u) << box.text;
    EXPECT_NE(box.text.find(".pbl 파일 에러 입니다."), std::string::npos) << box.text;
  }
}

TEST_F(EffectRenderPanelThreads, ACancelHalfwayInTheProgressWindowIsSilentAndChangesNothing) {
  // The worker thread sets this flag and the dialog callback reads it on the UI thread, which is
  // why it is atomic.
  std::atomic<bool> halfway{false};
  // At frame 12 the hook holds the worker until the progress window has asked it to stop. This
  // makes the cancel land halfway through the render rather than after it.
  CEffectRenderJob::SetFrameHookForTesting([&halfway](CEffectRenderJob& job, int k) {
    if (k != 12) return;
    halfway = true;
    // Holds the worker until the window has asked it to stop.
    WaitFor([&job] { return job.StopRequested(); }, std::chrono::seconds(20), "the stop");
  });
  CMessageBoxRecorder boxes;
  CTimelineObject* object = AddChosen(1, 1);
  GoTo(30);
  const Before before = Take(object);
  for (int round = 0; round < 2; ++round) {
    halfway = false;
    bool progressShown = false;
    // When the modal opens, the callback records whether it is the progress window, pumps events
    // until the worker reaches frame 12, and then rejects the dialog, which is the cancel.
    RunWhenModal([&](QWidget* dialog) {
      progressShown = dynamic_cast<CProgressWnd*>(dialog) != nullptr;
      ProcessEventsUntil([&] { return halfway.load(); });
      static_cast<QDialog*>(dialog)->reject();
    });
    if (round == 0) {
      Panel().StartList()->setCurrentIndex(kFadeIn);
      QTest::mouseClick(Panel().StartButton(), Qt::LeftButton);
    } else {
      Panel().EndList()->setCurrentIndex(kCrossFadeAway);
      QTest::mouseClick(Panel().EndButton(), Qt::LeftButton);
    }
    EXPECT_TRUE(progressShown) << "round " << round;
    EXPECT_TRUE(halfway.load()) << "round " << round;
  }
  ExpectUnchanged(object, before);
  // Neither cancelled round showed a message box.
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(EffectRenderPanelThreads, TheMadeBlockGoesInWithTheFramesOfThePicturesTaken) {
  CTimelineObject* object = AddChosen(7, 1, 4, 2, "글");
  // The pictures are taken separately before the click so the expected block bytes can be built
  // from them.
  auto pictures = TakeStartEffectPictures(Project(), *object);
  ASSERT_TRUE(pictures.has_value());
  const EffectRenderRequest expected{EEffectSide::kStart, kFadeIn, 25, *pictures, m_pictures.Path()};
  Panel().StartList()->setCurrentIndex(kFadeIn);
  QTest::mouseClick(Panel().StartButton(), Qt::LeftButton);
  // The made block is appended as the second object. It holds its file open, and the folder has
  // only that one file.
  ASSERT_EQ(Project().ObjectCount(), 2);
  auto* block = dynamic_cast<CBlockObject*>(Project().Objects().back().get());
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(block->IsFileOpen());
  EXPECT_EQ(FilesIn(m_pictures.Path()).size(), 1u) << "a temporary file was left";
  EXPECT_EQ(ReadFileBytes(block->SourcePath()), ExpectedBlock(expected));
  // The block takes the first slot, and the object's first slot becomes 26.
  EXPECT_EQ(SlotsOf(block).front(), 1);
  EXPECT_EQ(SlotsOf(object).front(), 26);
  EXPECT_TRUE(m_doc.IsModified());
}

}  // namespace
