// The transport's item through the real stage view: the selected object
// becomes a preview of its kind (a movie its file, an audio object a video
// object, a picture block a sequence at the document's rate) shown over the
// stage; an audio object sounds from its position and Pause silences it;
// an object that goes takes its preview with it; a movie that cannot be
// played says so.
#include <gtest/gtest.h>

#include <QTest>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drovitong/document/tong_project.h"
#include "drovitong/drovitong_doc.h"
#include "drovitong/drovitong_view.h"
#include "drovitong/panels/preview_item.h"
#include "drovitong/panels/preview_window.h"
#include "drovitong/panels/transport_panel.h"
#include "drovitong/panels/view_panels.h"
#include "drovitong/stage/stage_widget.h"
#include "drovitong/timeline/audio_object.h"
#include "drovitong/timeline/block_object.h"
#include "drovitong/timeline/frame_form.h"
#include "drovitong/timeline/video_object.h"
#include "drovitong/tong_folders.h"
#include "media/pcm_block.h"
#include "tests/drovitong/small_project.h"
#include "tests/media/avi_examiner_fixtures.h"
#include "tests/support/event_loop.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kBlockWidth = 32;
constexpr int kBlockHeight = 24;
// `Press` finds a transport button by its object name, which is the decimal text of one of these
// ids. Each id must equal the name the transport panel gives that button.
constexpr int kPlay = 1032;
constexpr int kPause = 1033;
constexpr int kStop = 1034;
constexpr int kNext = 1036;

class ViewPreviewItemsThreads : public ::testing::Test {
 protected:
  ViewPreviewItemsThreads() {
    m_view.resize(700, 500);
    // Four slots a second turn the length of 400 into the 100 s noted here. The 160 by 120 stage
    // is what `CoversTheStage` measures.
    EXPECT_TRUE(OpenProject(m_doc, m_view, 160, 120, 400));  // 100 s
    // Anything the panels write under `imgdata` goes into the test's own temporary folder.
    m_folders.imgdata = m_dir.Path();
    // The panels are installed before the view is shown. `m_panels` keeps the pointers that
    // `Press`, `Preview` and `CoversTheStage` use.
    m_panels = InstallViewPanels(m_view, m_folders);
    m_view.show();
  }

  CTongProject& Project() { return m_doc.Project(); }
  CPreviewWindow& Preview() { return *m_panels.preview; }

  // An ASSERT inside this helper ends only `Press`, not the calling test. The click at (15, 15)
  // must fall inside the button.
  void Press(int id) {
    auto* button = m_panels.transport->findChild<QWidget*>(QString::number(id));
    ASSERT_NE(button, nullptr) << id;
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(15, 15));
  }

  // The file holds exactly `blocks` raw PCM blocks of one constant byte. The counter makes each
  // call write a new file name. Returns null when the file won't open.
  CAudioObject* AddAudio(int blocks) {
    const std::string path = m_dir.File("sound" + std::to_string(++m_files) + ".qvo");
    WriteFileBytes(path, std::string(static_cast<std::size_t>(blocks) * kPcmBlockBytes, '\x08'));
    auto audio = std::make_unique<CAudioObject>();
    if (!audio->Open(path)) return nullptr;
    return static_cast<CAudioObject*>(Project().AddAudio(std::move(audio), blocks));
  }

  // A block of frames pictures, picture n all of colour n (blue, green, red).
  CBlockObject* AddBlock(const std::vector<QColor>& colours) {
    auto block = std::make_unique<CBlockObject>();
    const int frames = static_cast<int>(colours.size());
    if (!block->CreateBlock(m_dir.Path(), frames, kBlockWidth, kBlockHeight)) return nullptr;
    for (int n = 0; n < frames; ++n) {
      // Every byte triple gets colour n, blue byte first, so each frame is one flat colour.
      std::vector<std::uint8_t> pixels(FrameFormBytes(kBlockWidth, kBlockHeight));
      for (std::size_t i = 0; i < pixels.size(); i += 3) {
        pixels[i] = static_cast<std::uint8_t>(colours[n].blue());
        pixels[i + 1] = static_cast<std::uint8_t>(colours[n].green());
        pixels[i + 2] = static_cast<std::uint8_t>(colours[n].red());
      }
      if (!block->WriteFrame(n, pixels)) return nullptr;
    }
    // The block is added at the project's own rate. The rate test checks the preview's sequence
    // rate against this.
    return static_cast<CBlockObject*>(Project().AddBlock(std::move(block), frames, Project().Fps()));
  }

  CTimelineObject* AddMovie() {
    const std::string path = m_dir.File("movie" + std::to_string(++m_files) + ".avi");
    // An empty path from `WriteRealMovie` means the movie could not be written.
    if (WriteRealMovie(path, 16).empty()) return nullptr;  // 4 s
    auto movie = std::make_unique<CVideoObject>();
    if (!movie->Open(path)) return nullptr;
    return Project().AddMovie(std::move(movie), 0);
  }

  // The preview lies on the stage's picture and leaves the transport free
  // to be clicked.
  bool CoversTheStage() {
    // The stage origin is mapped from the stage widget into view coordinates. The preview must
    // match that rectangle exactly and miss the transport, or later clicks would land on the
    // preview.
    const StageGeometry& stage = m_view.Geometry();
    const QRect picture(m_view.Stage()->mapTo(&m_view, QPoint(stage.Origin().x, stage.Origin().y)),
                        QSize(stage.width, stage.height));
    const QRect transport(m_panels.transport->mapTo(&m_view, QPoint(0, 0)), m_panels.transport->size());
    return Preview().isVisible() && Preview().geometry() == picture && !Preview().geometry().intersects(transport);
  }

  // Members are destroyed in reverse order, so the temporary folder outlives the document and view
  // that hold files from it.
  CTempDir m_dir;
  int m_files = 0;
  int m_startup = 1;
  // Members are initialised in declaration order, so `m_startup` already holds 1 when the document
  // is built from it.
  CDroviTongDoc m_doc{m_startup};
  CDroviTongView m_view;
  WorkFolders m_folders;
  ViewPanels m_panels;
};

TEST_F(ViewPreviewItemsThreads, TheSelectedObjectIsPreviewedAsItsKindOverTheStage) {
  struct Case {
    const char* name;
    std::function<CTimelineObject*()> add;
    EPreviewKind kind;
    std::int64_t length;  // 0: any length above 0
  };
  // The expected lengths follow the sources: 30 audio blocks give a video object of 30, and three
  // pictures give a sequence of 3. A movie's length is only required to be above 0.
  const Case cases[] = {
      {"audio object", [this] { return AddAudio(30); }, EPreviewKind::kVideoObject, 30},
      {"picture block", [this] { return AddBlock({Qt::red, Qt::green, Qt::blue}); }, EPreviewKind::kSequence, 3},
      {"movie object", [this] { return AddMovie(); }, EPreviewKind::kMovieFile, 0},
  };
  // All cases share one fixture, so objects pile up in the project. Each add selects its own
  // object, so Play previews the newest one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTimelineObject* object = c.add();
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(Project().Selected(), object);  // an add selects its object
    Press(kPlay);
    EXPECT_EQ(Preview().Kind(), c.kind);
    if (c.length > 0) EXPECT_EQ(Preview().Length(), c.length);
    EXPECT_GT(Preview().Length(), 0);
    EXPECT_TRUE(CoversTheStage());
    EXPECT_EQ(m_view.Busy(), EViewBusy::kPreviewing);
    EXPECT_TRUE(m_view.CommandState().previewing);
    // Stop both hides the preview and returns the view to idle. The next case therefore starts
    // from the same state.
    Press(kStop);
    EXPECT_FALSE(Preview().isVisible());
    EXPECT_EQ(m_view.Busy(), EViewBusy::kIdle);
  }
}

TEST_F(ViewPreviewItemsThreads, APictureBlockPlaysAtTheDocumentsRateFromItsFirstPicture) {
  // Both pictures share one colour, so the centre check holds whichever picture is showing when
  // the wait ends.
  ASSERT_NE(AddBlock({QColor(0x20, 0xA0, 0x40), QColor(0x20, 0xA0, 0x40)}), nullptr);
  Press(kPlay);
  EXPECT_EQ(Preview().SequenceFps(), Project().Fps());
  // Drawing happens asynchronously, so the test pumps events until the centre pixel shows the
  // block's colour.
  ASSERT_TRUE(ProcessEventsUntil([&] {
    return Preview().grab().toImage().pixelColor(kBlockWidth / 2, kBlockHeight / 2) == QColor(0x20, 0xA0, 0x40);
  }));
  // Past the block's lower-right corner the preview shows black. The block is drawn at its own
  // size, not stretched over the stage.
  EXPECT_EQ(Preview().grab().toImage().pixelColor(kBlockWidth + 5, kBlockHeight + 5), QColor(Qt::black));
  Press(kStop);
}

TEST_F(ViewPreviewItemsThreads, AnAudioObjectSoundsFromItsPositionAndPauseSilencesIt) {
  CAudioObject* audio = AddAudio(100);
  ASSERT_NE(audio, nullptr);
  Press(kNext);  // held, not shown: 40 blocks on
  EXPECT_EQ(Preview().Position(), 40);
  EXPECT_FALSE(Preview().isVisible());
  Press(kPlay);
  ASSERT_TRUE(Preview().IsRunning());
  EXPECT_TRUE(audio->IsSoundStarted());
  // Sound starts from the held position, not from the object's start.
  EXPECT_GE(audio->NextBlockIndex(), 40);
  Press(kPause);
  EXPECT_FALSE(Preview().IsRunning());
  EXPECT_TRUE(audio->IsSoundStopped());
  const std::int64_t paused = Preview().Position();
  EXPECT_GE(paused, 40);
  // The pause can land a little past 40. The bound allows the blocks the sound output may hold
  // queued, plus one more.
  EXPECT_LE(paused, 40 + CPreviewSoundOutput::kMaxQueuedBlocks + 1);
  EXPECT_TRUE(CoversTheStage());  // a pause keeps the preview shown
  Press(kNext);
  // Next counts from the paused position: exactly 40 blocks on, with nothing lost to the queue.
  EXPECT_EQ(Preview().Position(), paused + 40);
  Press(kPlay);
  EXPECT_GE(audio->NextBlockIndex(), paused + 40);
  Press(kStop);
  // Stop rewinds the preview to 0, unlike Pause.
  EXPECT_EQ(Preview().Position(), 0);
  EXPECT_TRUE(audio->IsSoundStopped());
  EXPECT_FALSE(Preview().isVisible());
}

TEST_F(ViewPreviewItemsThreads, AnObjectThatGoesTakesItsPreviewWithIt) {
  struct Case {
    const char* name;
    std::function<void()> remove;
  };
  // The recorder supplies the answers to message boxes. It also keeps the boxes for inspection.
  CMessageBoxRecorder boxes;
  const Case cases[] = {
      {"deleted",
       [&] {
         // The answer is queued before the command, so the delete confirmation gets Yes.
         boxes.AddAnswer(IDYES);
         m_view.OnCommand(kCmdDeleteObject);
       }},
      {"a new document", [&] { EXPECT_TRUE(m_doc.OnNewDocument()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(AddAudio(100), nullptr);
    // Next makes the preview hold the new audio object, which gives it a length of 100, without
    // showing it.
    Press(kNext);
    ASSERT_EQ(Preview().Length(), 100);
    c.remove();
    EXPECT_EQ(Preview().Length(), 0);
    // With nothing left to preview, Play neither shows the preview nor makes the view busy.
    Press(kPlay);
    EXPECT_FALSE(Preview().isVisible());
    EXPECT_EQ(m_view.Busy(), EViewBusy::kIdle);
  }
}

TEST_F(ViewPreviewItemsThreads, AMovieThatCannotBePlayedSaysSoAndStaysHidden) {
  CMessageBoxRecorder boxes;
  CTimelineObject* movie = AddMovie();
  ASSERT_NE(movie, nullptr);
  // The file is removed after the object opened it, so opening it for the preview fails.
  std::filesystem::remove(movie->SourcePath());
  Press(kPlay);
  EXPECT_FALSE(Preview().isVisible());
  EXPECT_EQ(m_view.Busy(), EViewBusy::kIdle);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  // The message is the missing file's path followed by the fixed cannot-preview text.
  EXPECT_EQ(boxes.Boxes()[0].text, movie->SourcePath() + " 파일을 미리보기 할 수 없습니다.");
}

}  // namespace
