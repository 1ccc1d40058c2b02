// The make-movie page inside the main window, offscreen: its controls, the
// three buttons that lead on (to the movie list, to recording a chosen
// movie, to the whiteboard), the locked ones, and what it paints.
#include "drovi/pages/make_movie/make_movie_dlg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QTabBar>
#include <QTest>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "drovi/app/capture_devices.h"
#include "drovi/app/drovi_app.h"
#include "drovi/app/main_dlg.h"
#include "drovi/pages/movie_list/movie_list_dlg.h"
#include "drovi/pages/movie_record/movie_record_dlg.h"
#include "drovi/pages/movie_record/record_dlg.h"
#include "drovi/recording/movie_composer.h"
#include "drovi/recording/movie_record_session.h"
#include "drovi/pages/whiteboard/whiteboard_dlg.h"
#include "tests/drovi/movie_composer_player_rig.h"
#include "tests/support/file_dialog_recorder.h"
#include "tests/support/isolated_home.h"
#include "tests/support/media_fixture_test.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/mouse_events.h"
#include "widgets/skin_bitmaps.h"
#include "widgets/skin_button_states.h"
#include "widgets/skin_state_button.h"

namespace {

using Page = CMakeMovieDlg;

// One page button: its command id, the rectangle it must occupy and whether it is usable.
struct ButtonCase {
  int id;
  QRect rect;
  bool enabled;
};
// Only the test, edit-tab, movie-file and whiteboard entries are enabled; every other button must
// stay locked.
constexpr ButtonCase kButtons[] = {
    {Page::kIdTest, QRect(37, 300, 80, 30), true},
    {Page::kIdMakeMovieTab, QRect(206, 34, 100, 30), false},
    {Page::kIdEditTab, QRect(305, 34, 100, 30), true},
    {Page::kIdMovieFile, QRect(16, 56, 50, 20), true},
    {Page::kIdWhiteboard, QRect(75, 56, 60, 20), true},
    {Page::kIdCameraOn, QRect(58, 82, 50, 20), false},
    {Page::kIdMusic, QRect(113, 82, 50, 20), false},
    {Page::kIdMicrophone, QRect(195, 82, 50, 20), false},
    {Page::kIdSection, QRect(260, 84, 80, 20), false},
    {Page::kIdSettings, QRect(372, 84, 30, 20), false},
    {Page::kIdStart, QRect(37, 141, 80, 30), false},
    {Page::kIdStop, QRect(153, 141, 80, 30), false},
    {Page::kIdMovieMute, QRect(303, 319, 99, 19), false},
    {Page::kIdMusicMute, QRect(303, 299, 101, 19), false},
    {Page::kIdMicrophoneMute, QRect(303, 279, 103, 18), false},
};

// The main window with no devices, on the make-movie tab.
class MakeMoviePageTest : public CMediaFixtureTest {
 protected:
  // Composers are built with the installed AVI codecs and a silent speaker, and the empty capture
  // factory leaves the window with no devices; both previous values are kept for the destructor.
  MakeMoviePageTest()
      : m_previousMaker(SetMovieComposerMaker([](CMovieComposer::EMode mode) {
          return std::make_unique<CMovieComposer>(mode, InstalledAviCodecs(), std::make_unique<CSilentSpeaker>());
        })),
        m_previousDevices(SetCaptureDeviceFactory({})) {
    const std::string software = m_home.Root() + "software/";
    std::filesystem::create_directories(software);
    // Writes a user store that names data and software folders under the isolated home, and
    // LoadFolderSettings reads it before the main window is made.
    m_home.WriteUserStore("[Software\\drovi]\ndata=" + m_home.Root() + "data\nsoftware=" + software + "\n");
    m_app.LoadFolderSettings();
    m_main = std::make_unique<CMainDlg>();
    m_main->show();
    // Tab 0 shows the make-movie page that every test here drives.
    m_main->TabBar()->setCurrentIndex(0);
  }
  // The window is destroyed before the maker and factory are restored, so it never outlives the
  // fakes it was built with.
  ~MakeMoviePageTest() override {
    m_main.reset();
    SetMovieComposerMaker(std::move(m_previousMaker));
    SetCaptureDeviceFactory(std::move(m_previousDevices));
  }

  Page& MakeMovie() { return *m_main->MakeMoviePage(); }
  // A real mouse click goes through the button's own press handling instead of calling the command
  // directly.
  void Click(int id) { QTest::mouseClick(MakeMovie().Button(id), Qt::LeftButton); }

  CIsolatedHome m_home;
  CMessageBoxRecorder m_boxes;
  MovieComposerMaker m_previousMaker;
  CaptureDeviceFactory m_previousDevices;
  CDroviApp m_app;
  std::unique_ptr<CMainDlg> m_main;
};

TEST_F(MakeMoviePageTest, ButtonsAndCombosAreWhereTheTemplatePutsThemLockedOrNot) {
  ASSERT_FALSE(MakeMovie().isHidden());
  EXPECT_EQ(MakeMovie().size(), QSize(410, 520));
  for (const ButtonCase& c : kButtons) {
    SCOPED_TRACE(c.id);
    const CSkinStateButton* button = MakeMovie().Button(c.id);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->geometry(), c.rect);
    EXPECT_EQ(MakeMovie().IsButtonEnabled(c.id), c.enabled);
  }
  struct ComboCase {
    int id;
    QStringList items;
  };
  // Both placement combos carry the same nine entries.
  const QStringList placements = {"좌측상단", "상단중앙", "우측상단", "화면중앙", "좌측중간",
                                  "우측중간", "좌측하단", "하단중앙", "우측하단"};
  const ComboCase combos[] = {
      {Page::kIdCamSizeCombo, {"160 X 120", "320 X 240", "640 X 480"}},
      {Page::kIdCamPlacementCombo, placements},
      {Page::kIdOutputSizeCombo, {"320 X 240", "640 X 480", "640 X 400", "700 X 480", "700 X 400", "영화크기"}},
      {Page::kIdPlacementCombo, placements},
  };
  for (const ComboCase& c : combos) {
    SCOPED_TRACE(c.id);
    const QComboBox* combo = MakeMovie().Combo(c.id);
    ASSERT_NE(combo, nullptr);
    // Every combo on this page is disabled while keeping its full item list.
    EXPECT_FALSE(combo->isEnabled());
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    EXPECT_EQ(items, c.items);
  }
}

TEST_F(MakeMoviePageTest, MovieEditingLeadsToTheMovieListWithItsTab) {
  Click(Page::kIdEditTab);
  EXPECT_EQ(m_main->Mode(), CMainDlg::kModeEdit);
  EXPECT_EQ(m_main->TabBar()->currentIndex(), 1);
  EXPECT_TRUE(MakeMovie().isHidden());
  EXPECT_FALSE(m_main->MovieListPage()->isHidden());
}

TEST_F(MakeMoviePageTest, WhiteboardLeadsToTheWhiteboardMode) {
  Click(Page::kIdWhiteboard);
  EXPECT_EQ(m_main->Mode(), CMainDlg::kModeWhiteboard);
  EXPECT_FALSE(m_main->Whiteboard()->isHidden());
  EXPECT_TRUE(MakeMovie().isHidden());
}

TEST_F(MakeMoviePageTest, ACancelledMovieDialogChangesNothing) {
  // Given no answers, the recorder behaves as a cancelled file dialog while still logging the
  // request.
  CFileDialogRecorder dialogs;
  Click(Page::kIdMovieFile);
  ASSERT_EQ(dialogs.Requests().size(), 1u);
  const FileDialogRequest request = dialogs.Requests()[0];
  EXPECT_FALSE(request.save);
  // The filter uses '|' between each description and its pattern and ends with a '|'.
  EXPECT_EQ(request.filter, "AVI Files (*.avi)|*.avi|WMV Files (*.wmv)|*.wmv|ASF Files (*.asf)|*.asf|모든파일 (*.*)|*.*|");
  EXPECT_EQ(request.defaultExtension, "AVI");
  EXPECT_EQ(request.fileName, "*.avi");
  EXPECT_EQ(m_main->Mode(), CMainDlg::kModeEdit);
  EXPECT_TRUE(m_main->MovieRecordPage()->isHidden());
  EXPECT_FALSE(MakeMovie().isHidden());
  EXPECT_TRUE(m_main->MovieRecordPage()->MoviePath().empty());
}

TEST_F(MakeMoviePageTest, LockedButtonsAndTestDoNothing) {
  CFileDialogRecorder dialogs;
  for (const ButtonCase& c : kButtons) {
    // Only locked buttons and the test button are tried here; the other usable ones lead away from
    // the page.
    if (c.enabled && c.id != Page::kIdTest) continue;
    SCOPED_TRACE(c.id);
    Click(c.id);
    // Each button is tried twice, by click and by OnCommand, and neither path may change mode, tab
    // or page or enable the button.
    MakeMovie().OnCommand(c.id);
    EXPECT_EQ(m_main->Mode(), CMainDlg::kModeEdit);
    EXPECT_EQ(m_main->TabBar()->currentIndex(), 0);
    EXPECT_FALSE(MakeMovie().isHidden());
    EXPECT_TRUE(m_main->MovieRecordPage()->isHidden());
    EXPECT_EQ(MakeMovie().IsButtonEnabled(c.id), c.enabled);
  }
  // None of them may open a file dialog or a message box.
  EXPECT_TRUE(dialogs.Requests().empty());
  EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(MakeMoviePageTest, AMoveOverThePageReturnsEveryButtonToNormal) {
  for (int id : {Page::kIdMovieFile, Page::kIdEditTab}) {
    SendMouseMove(MakeMovie().Button(id), QPoint(5, 5));
    ASSERT_EQ(MakeMovie().Button(id)->State(), kSkinHover) << id;
  }
  // A locked button takes no hover state; the move over it checks that it stays disabled.
  SendMouseMove(MakeMovie().Button(Page::kIdStart), QPoint(5, 5));  // locked: no hover
  // A move to a point of the page outside any button returns every button to its resting state:
  // normal if enabled, disabled if locked.
  SendMouseMove(&MakeMovie(), QPoint(200, 450));
  for (const ButtonCase& c : kButtons)
    EXPECT_EQ(MakeMovie().Button(c.id)->State(), c.enabled ? kSkinNormal : kSkinDisabled) << c.id;
}

TEST_F(MakeMoviePageTest, TheGrabShowsEachSmallPictureAtItsRectangle) {
  // Both images are converted to RGB32 so their pixel values compare directly.
  const QImage grab = MakeMovie().grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(grab.size(), QSize(410, 520));
  const QImage background = SkinBitmap(Page::kBackgroundId, QSize(410, 520)).convertToFormat(QImage::Format_RGB32);
  for (const Page::Picture& picture : Page::kPictures) {
    SCOPED_TRACE(picture.id);
    const QImage art = SkinBitmap(picture.id, picture.rect.size()).convertToFormat(QImage::Format_RGB32);
    // Every pixel of the rectangle that no control covers (the camera
    // button covers two columns of 351) is the picture's.
    int shown = 0;
    int differing = 0;
    for (int y = 0; y < picture.rect.height(); ++y) {
      for (int x = 0; x < picture.rect.width(); ++x) {
        const QPoint at = picture.rect.topLeft() + QPoint(x, y);
        // Pixels under a child control are neither counted nor compared.
        if (MakeMovie().childAt(at) != nullptr) continue;
        ++shown;
        differing += grab.pixel(at) != art.pixel(x, y);
      }
    }
    // At least nine tenths of the rectangle must be uncovered: for a 20 × 20 picture, 400 × 9 / 10
    // = 360 pixels.
    EXPECT_GE(shown, picture.rect.width() * picture.rect.height() * 9 / 10);
    EXPECT_EQ(differing, 0);
    // The art must differ from the background beneath it, or a missing picture would still pass.
    EXPECT_NE(art, background.copy(picture.rect));
    // Left of it and above it lies the background.
    for (const QPoint outside : {picture.rect.topLeft() - QPoint(1, 0), picture.rect.topLeft() - QPoint(0, 1)})
      EXPECT_EQ(grab.pixel(outside), background.pixel(outside));
  }
}

// Choosing a movie loads it on the movie-recording page: the player's threads run.
class MakeMoviePlayerThreads : public MakeMoviePageTest {};

TEST_F(MakeMoviePlayerThreads, AChosenMovieIsLoadedOnTheMovieRecordingPage) {
  MediaFixtureOptions options;
  options.seconds = 2.0;
  options.width = 160;
  options.height = 120;
  // The fixture makes a two-second 160 × 120 AVI of the AviXvidOnly kind.
  const std::string movie = Make(MediaFixture::AviXvidOnly, options);
  // The recorder answers the open dialog with that movie.
  CFileDialogRecorder dialogs({movie});
  Click(Page::kIdMovieFile);
  EXPECT_EQ(m_main->Mode(), CMainDlg::kModeRecord);
  CMovieRecordDlg& record = *m_main->MovieRecordPage();
  EXPECT_FALSE(record.isHidden());
  EXPECT_EQ(record.MoviePath(), movie);
  ASSERT_NE(record.Player(), nullptr);
  // A freshly loaded movie sits at position 0.
  EXPECT_EQ(record.Player()->GetPosition(), 0);
  EXPECT_TRUE(m_main->RecordWindow()->isVisible());
  EXPECT_TRUE(m_boxes.Boxes().empty());
}

}  // namespace
