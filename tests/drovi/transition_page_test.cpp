// The movie list page with its real transition previews and dialog, under Qt
// offscreen: the three previews in their places, a press on each choosing
// the current clip's transition, the effect-animation option stopping and
// restarting them, the MORE button's dialog, and preview pictures of any
// size or none at all.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "drovi/app/drovi_app.h"
#include "drovi/editing/source_clip.h"
#include "drovi/pages/movie_list/movie_list_dlg.h"
#include "drovi/pages/movie_list/transition_dlg.h"
#include "drovi/pages/movie_list/transition_preview_wnd.h"
#include "media/dib_image.h"
#include "tests/media/avi_examiner_fixtures.h"
#include "tests/support/event_loop.h"
#include "tests/support/isolated_home.h"
#include "tests/support/modal_steps.h"
#include "widgets/skin_state_button.h"

namespace {

// A preview picture file of the software folder: the shipped one, one of a
// size, or none.
struct PictureFile {
  // Only kSized reads width and height. A default PictureFile (kShipped) copies the shipped file,
  // and kNone makes Place write nothing, so that file is absent from the software folder.
  enum EKind { kShipped, kSized, kNone } kind = kShipped;
  int width = 0;
  int height = 0;
};
constexpr PictureFile kShipped{};
constexpr PictureFile Sized(int width, int height) { return {PictureFile::kSized, width, height}; }
constexpr PictureFile kNoFile{PictureFile::kNone};

class TransitionPageTest : public ::testing::Test {
 protected:
  // The two movies are written once for the whole suite and shared by every test, which adds both
  // through AddMovies. An empty path from WriteRealMovie stops the suite's setup.
  static void SetUpTestSuite() {
    s_movies = new CTempDir;
    for (const char* name : {"첫째.avi", "둘째.avi"})
      ASSERT_FALSE(WriteRealMovie(s_movies->File(name), 1).empty());
  }
  static void TearDownTestSuite() {
    delete s_movies;
    s_movies = nullptr;
  }

  // The application loads its preview pictures from the software folder,
  // then the page is made, as when Drovi starts.
  void Open(const PictureFile& a = kShipped, const PictureFile& b = kShipped) {
    // The user store names this folder as the software folder, so the pictures and the store are
    // in place before the application reads its folder settings. Those settings are loaded before
    // the pictures, and the page is made last so its previews are built from the loaded pictures.
    const std::string software = m_home.Root() + "software/";
    std::filesystem::create_directories(software);
    Place(a, "frame.jpg", software);
    Place(b, "frame2.jpg", software);
    m_home.WriteUserStore("[Software\\drovi]\ndata=" + m_home.Root() + "data\nsoftware=" + software + "\n");
    m_app = std::make_unique<CDroviApp>();
    m_app->LoadFolderSettings();
    m_app->LoadPreviewPictures();
    m_page = std::make_unique<CMovieListDlg>();
    m_page->show();
  }

  static void Place(const PictureFile& file, const char* name, const std::string& folder) {
    if (file.kind == PictureFile::kShipped) {
      // Shipped pictures come from resources/software under the directory named by
      // ORVANTA_SOURCE_DIR, so that variable must be set for any test using kShipped.
      std::filesystem::copy_file(std::string(std::getenv("ORVANTA_SOURCE_DIR")) + "/resources/software/" + name,
                                 folder + name);
    } else if (file.kind == PictureFile::kSized) {
      // A 24-bit picture whose bytes follow x * 7 + y * 3, cut to a byte, so it is never flat. For
      // example, byte x = 40 of row 0 gives 280, stored as 24.
      CDibImage picture(file.width, file.height, 24, 0);
      uint8_t** rows = picture.GetRows24();
      for (int y = 0; y < file.height; ++y)
        for (int x = 0; x < file.width * 3; ++x) rows[y][x] = static_cast<uint8_t>(x * 7 + y * 3);
      picture.Unlock();
      // Unlock comes before the save. SaveFile reports success as 1.
      ASSERT_EQ(picture.SaveFile(folder + name), 1);
    }
  }

  void AddMovies() {
    // Both movies are added in order, and later checks rely on the clip made current afterwards
    // not being clip 0.
    for (const char* name : {"첫째.avi", "둘째.avi"}) ASSERT_TRUE(m_page->AddMovieFile(s_movies->File(name), name));
  }
  // This dereferences the current clip, so it is only called after AddMovies.
  const CSourceClip& CurrentClip() const { return *m_page->List().CurrentClip(); }

  // A left press on a preview; the page takes the posted message.
  void PressPreview(int mode) { QTest::mousePress(m_page->Preview(mode), Qt::LeftButton, {}, QPoint(60, 40)); }

  static CTempDir* s_movies;
  CIsolatedHome m_home;
  std::unique_ptr<CDroviApp> m_app;
  std::unique_ptr<CMovieListDlg> m_page;
};
CTempDir* TransitionPageTest::s_movies = nullptr;

TEST_F(TransitionPageTest, ThreePreviewsSitInTheirPlacesAnimatingFromA) {
  Open();
  const CTransitionPreviewPictures pictures(m_app->PreviewPicture1(), m_app->PreviewPicture2());
  ASSERT_FALSE(pictures.IsBlank());
  const QImage page = m_page->grab().toImage().convertToFormat(QImage::Format_RGB888);
  const QImage a = TransitionPreviewImage(pictures.A()).convertToFormat(QImage::Format_RGB888);
  for (int mode = 0; mode < 3; ++mode) {
    const CFadePreviewWnd* preview = m_page->Preview(mode);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->parentWidget(), m_page.get());
    // The previews are named after their modes: "500", "501" and "502".
    EXPECT_EQ(preview->objectName().toStdString(), std::to_string(500 + mode));
    EXPECT_EQ(preview->geometry(), CMovieListDlg::kPreviewPlaces[static_cast<size_t>(mode)]);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_TRUE(preview->IsAnimating()) << mode;
    // Mode 0 steps once a second and the other two every 200 ms.
    EXPECT_EQ(preview->IntervalMs(), mode == 0 ? 1000 : 200);
    // Each preview's area of the grabbed page equals picture A, so every preview starts on A.
    EXPECT_EQ(page.copy(preview->geometry()), a) << "A on the page, mode " << mode;
  }
  // There are exactly three previews, and any other index gives null.
  EXPECT_EQ(m_page->Preview(3), nullptr);
}

TEST_F(TransitionPageTest, APressOnEachPreviewSetsTheCurrentClipsTransition) {
  Open();
  // With an empty list, a press has no clip to change, so the page must stay unmodified.
  for (int mode = 0; mode < 3; ++mode) PressPreview(mode);
  QCoreApplication::processEvents();
  EXPECT_EQ(m_page->List().Count(), 0) << "no current clip: ignored";
  EXPECT_FALSE(m_page->IsModified());

  AddMovies();
  const struct {
    int mode;
    uint32_t id;
    const char* name;
  } cases[] = {{1, 1, "어두웠다 밝아짐"}, {2, 2, "겹쳐져서 나타남"}, {0, 0, "전환효과 없음"}};
  for (const auto& c : cases) {
    PressPreview(c.mode);
    // The press is handled through a posted message, so the test waits for it, up to 5 seconds.
    ASSERT_TRUE(ProcessEventsUntil([&] { return CurrentClip().TransitionId() == c.id; }, 5000)) << c.mode;
    EXPECT_EQ(CurrentClip().TransitionName(), c.name);
  }
  // Clip 0 keeps id 0, so the presses changed only the clip made current, the second one added.
  EXPECT_EQ(m_page->List().Clip(0).TransitionId(), 0u) << "only the current clip";
}

TEST_F(TransitionPageTest, TheOptionStopsAllThreeAndRestartsThemFromTheStart) {
  Open();
  // Four ticks move every preview off its start, so the restart check below can see a reset.
  for (int mode = 0; mode < 3; ++mode)
    for (int tick = 0; tick < 4; ++tick) m_page->Preview(mode)->Tick();
  // The effect-animation option lies at (250, 410) on the page. The first click turns it off.
  QTest::mouseClick(m_page.get(), Qt::LeftButton, {}, QPoint(250, 410));
  ASSERT_EQ(m_page->EffectAnimation(), 0);
  for (int mode = 0; mode < 3; ++mode) EXPECT_FALSE(m_page->Preview(mode)->IsAnimating()) << mode;
  // After four ticks, preview 1's factor is below 1.0 and stays there once stopped.
  EXPECT_LT(m_page->Preview(1)->Preview().Factor(), 1.0f) << "stopped where it stood";

  QTest::mouseClick(m_page.get(), Qt::LeftButton, {}, QPoint(250, 410));
  ASSERT_EQ(m_page->EffectAnimation(), 1);
  const CTransitionPreviewPictures pictures(m_app->PreviewPicture1(), m_app->PreviewPicture2());
  for (int mode = 0; mode < 3; ++mode) {
    const CFadePreviewWnd& preview = *m_page->Preview(mode);
    EXPECT_TRUE(preview.IsAnimating()) << mode;
    EXPECT_EQ(preview.IntervalMs(), mode == 0 ? 1000 : 200);
    // Restarting puts each preview back at factor 1.0 showing picture A, with its interval
    // unchanged.
    EXPECT_EQ(preview.Preview().Factor(), 1.0f) << mode;
    EXPECT_TRUE(std::ranges::equal(preview.Preview().Picture(), pictures.A())) << mode;
  }
}

TEST_F(TransitionPageTest, MoreRunsTheTransitionDialog) {
  Open();
  AddMovies();
  // The clip starts on id 2, so Cancel can be told apart from OK.
  PressPreview(2);
  ASSERT_TRUE(ProcessEventsUntil([&] { return CurrentClip().TransitionId() == 2; }, 5000));
  const struct {
    const char* name;
    int row;  // -1: no change
    const char* button;
    uint32_t id;
    const char* text;
  } cases[] = {
      {"CancelLeavesTheClip", 8, "cancel", 2, "겹쳐져서 나타남"},
      {"OkWithoutAChange", -1, "ok", 3, "사각전환 좌 -> 우"},
      {"ShrinkAndOk", 15, "ok", 18, "중앙으로 축소"},
  };
  // Row r stands for id r + 3 (row 15 gives 18, row 14 gives 17). With no row chosen, OK gives id
  // 3, the first row, not the clip's id 2.
  for (const auto& c : cases) {
    std::string title;
    // The click below blocks while the dialog is modal, so the title is read and the button
    // pressed inside this callback.
    RunWhenModal([&](QWidget* modal) {
      title = modal->windowTitle().toStdString();
      // The list is the child named "1131", and the buttons are named "ok" and "cancel".
      if (c.row >= 0) modal->findChild<QListWidget*>(QStringLiteral("1131"))->setCurrentRow(c.row);
      modal->findChild<QPushButton*>(QString::fromLatin1(c.button))->click();
    });
    QTest::mouseClick(m_page->Button(CMovieListDlg::kIdMoreTransitions), Qt::LeftButton);
    EXPECT_EQ(title, "전환효과") << c.name;
    EXPECT_EQ(CurrentClip().TransitionId(), c.id) << c.name;
    EXPECT_EQ(CurrentClip().TransitionName(), c.text) << c.name;
  }
  // After each run no CTransitionDlg child remains on the page.
  EXPECT_EQ(m_page->findChild<CTransitionDlg*>(), nullptr) << "the dialog lives only while it is shown";
}

struct PictureCase {
  const char* name;
  PictureFile a;
  PictureFile b;
  // True when the previews must be blank, which is whenever either picture file is missing.
  bool blank;
};
// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

const PictureCase kPictureCases[] = {
    {"SecondMissing", Sized(146, 96), kNoFile, true},
    {"BothMissing", kNoFile, kNoFile, true},
    {"Both320x240", Sized(320, 240), Sized(320, 240), false},
    {"Small100x50AndExact146x96", Sized(100, 50), Sized(146, 96), false},
    {"Wide440x20AndTall7x300", Sized(440, 20), Sized(7, 300), false},
};

// Reuses Open, AddMovies and PressPreview with each PictureCase as the parameter.
class TransitionPagePictures : public TransitionPageTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(TransitionPagePictures, PreviewsAndDialogWorkWithAnyPictures) {
  const PictureCase& c = GetParam();
  Open(c.a, c.b);
  AddMovies();
  for (int mode = 0; mode < 3; ++mode) {
    EXPECT_EQ(m_page->Preview(mode)->Preview().IsBlank(), c.blank) << mode;
    // Thirty ticks and a repaint per preview show that painting works at any picture size and with
    // no pictures.
    for (int tick = 0; tick < 30; ++tick) m_page->Preview(mode)->Tick();
    m_page->Preview(mode)->repaint();
  }
  PressPreview(2);
  ASSERT_TRUE(ProcessEventsUntil([&] { return CurrentClip().TransitionId() == 2; }, 5000));

  // The dialog plays a whole sweep (none without pictures), then OK.
  int steps = -1;
  RunWhenModal([&](QWidget* modal) {
    auto* dialog = static_cast<CTransitionDlg*>(modal);
    dialog->List()->setCurrentRow(14);  // id 17
    // Waits up to 20 s for the sweep to finish before reading how many steps it showed.
    ProcessEventsUntil([&] { return !dialog->IsSweeping(); }, 20000);
    steps = dialog->StepsShown();
    modal->findChild<QPushButton*>(QStringLiteral("ok"))->click();
  });
  QTest::mouseClick(m_page->Button(CMovieListDlg::kIdMoreTransitions), Qt::LeftButton);
  // The pictures are always scaled to 146 x 96, so id 17 shows the same 47 positions whatever the
  // file sizes were. Blank pictures show none.
  EXPECT_EQ(steps, c.blank ? 0 : 47) << "positions of id 17 at 146 x 96: 1 .. 47";
  EXPECT_EQ(CurrentClip().TransitionId(), 17u);
  EXPECT_EQ(CurrentClip().TransitionName(), "중앙에서 확대");
}

// Each instance is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(Cases, TransitionPagePictures, ::testing::ValuesIn(kPictureCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
