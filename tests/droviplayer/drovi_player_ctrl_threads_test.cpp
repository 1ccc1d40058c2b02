// The control with its engine on a real local movie: clicks and the cursor
// on a 640 × 400 control, the bar it paints, the script methods, the links,
// Drovi appearing while the control waits, and destruction at every stage.
#include "droviplayer/drovi_player_ctrl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <memory>

#include "droviplayer/full_screen_dlg.h"
#include "droviplayer/object_tag_dlg.h"
#include "droviplayer/player_ctrl_bar_painter.h"
#include "droviplayer/thumbnail_dlg.h"
#include "droviplayer/player_ctrl_texts.h"
#include "droviplayer/qmv_sound_output.h"
#include "media/qmv_stream_header.h"
#include "platform/sdl_audio_output.h"
#include "tests/droviplayer/drovi_player_ctrl_fixtures.h"
#include "tests/support/modal_steps.h"

namespace {

using namespace std::chrono_literals;

// Converts one of the painter's COLORREF constants into the QColor that grab() yields, so pixels
// can be compared.
QColor Rgb(std::uint32_t colorRef) { return ColorFromColorRef(colorRef); }

// Sends a synthetic mouse move with no button held straight to the widget, so the widget chooses
// its cursor for that point before the call returns.
void MoveTo(QWidget* widget, int x, int y) {
  QMouseEvent move(QEvent::MouseMove, QPointF(x, y), widget->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &move);
}

// Looks the method up by name and invokes it through the control's dispatch, as a page script
// would; a result that is not a long, such as one from a method that returns nothing, reads as 0.
long Call(CDroviPlayerCtrl& control, const char* name, std::vector<DispVariant> args = {}) {
  long id = 0;
  EXPECT_EQ(control.Dispatch()->GetIDsOfNames(name, &id), kS_OK) << name;
  DispVariant result;
  EXPECT_EQ(control.Dispatch()->Invoke(id, args, &result), kS_OK) << name;
  return std::holds_alternative<long>(result) ? std::get<long>(result) : 0;
}

// A control on the shared movie with an SDL output of the test's own (the
// dummy driver), so the output's volume can be read.
class PlayerCtrlFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(SharedQmvMovie().qmv.empty()) << "the movie could not be made";
    // The device is opened at 48000 Hz in stereo before any control exists, and its volume is what
    // the volume tests read back.
    ASSERT_TRUE(m_sdl.Open(48000, 2)) << m_sdl.LastError();
    m_home.Install();
  }
  void TearDown() override {
    // The control is destroyed before the device closes, because m_output, which the control plays
    // through, wraps m_sdl.
    m_control.reset();
    m_sdl.Close();
  }

  PlayerCtrlServices Services() {
    PlayerCtrlServices services = DefaultPlayerCtrlServices();
    services.output = &m_output;
    return services;
  }

  // Makes the control and waits for the whole index and the first picture.
  void Open(CPlayerParams params) {
    // The recording site collects the script calls the control navigates to, and the link tests
    // read them.
    m_control = std::make_unique<CDroviPlayerCtrl>(nullptr, params, &m_site, Services());
    ASSERT_TRUE(m_control->HasPlayer());
    ASSERT_TRUE(ProcessEventsUntil(
        [&] { return m_control->PictureShown() && m_control->IndexedChunks() == QmvRealMovie::kChunks; }, 30000))
        << "the index and the first picture";
    ASSERT_EQ(m_control->TotalChunks(), static_cast<std::uint32_t>(QmvRealMovie::kChunks));
  }
  void Open() { Open(LocalMovieParams(SharedQmvMovie().qmv)); }

  CPlayerHome m_home;
  CDesktopRecorder m_desktop;
  CRecordingSite m_site;
  CSdlAudioOutput m_sdl;
  CSdlQmvSoundOutput m_output{m_sdl};
  std::unique_ptr<CDroviPlayerCtrl> m_control;
};

class DroviPlayerCtrlInputThreads : public PlayerCtrlFixture {};

// The class name of the modal dialog a step opens ("" when none opens within
// two seconds); the dialog is closed again.
template <typename Step>
std::string ModalOpenedBy(Step&& step) {
  std::string opened;
  // The timer must be running before step() is called, because a modal dialog's exec() blocks; the
  // timer's checks run inside that dialog's nested event loop, and reject() is what lets step()
  // return.
  QTimer guard;
  guard.setInterval(20);
  const auto start = std::chrono::steady_clock::now();
  QObject::connect(&guard, &QTimer::timeout, [&] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      opened = dialog->metaObject()->className();
      dialog->reject();
    } else if (std::chrono::steady_clock::now() - start > 2s) {
      guard.stop();
    }
  });
  guard.start();
  step();
  guard.stop();
  return opened;
}

TEST_F(DroviPlayerCtrlInputThreads, ClicksOnThePictureAndThePlayButtonToggle) {
  Open();
  CDroviPlayerCtrl& c = *m_control;
  struct Step {
    int x, y;
    bool playing;
  };
  // The control is 640 × 400 with its bar on rows 400 to 411. Each click on the play button at
  // (5,405), or on the picture (rows 80 to 399, right down to the corner pixels (0,399) and
  // (639,399)), flips playing.
  const std::vector<Step> steps = {
      {5, 405, true}, {5, 405, false}, {320, 200, true}, {320, 80, false}, {0, 399, true}, {639, 399, false},
  };
  for (const Step& step : steps) {
    ClickAt(&c, step.x, step.y);
    EXPECT_EQ(c.Playing(), step.playing) << step.x << "," << step.y;
  }
}

TEST_F(DroviPlayerCtrlInputThreads, TheTopBandOpensTheHomePageEvenWhilePlaying) {
  Open();
  ClickAt(m_control.get(), 5, 405);
  ASSERT_TRUE(m_control->Playing());
  // Row 79 still belongs to the top band, one row above the picture, so both clicks open the home
  // page and leave playback running.
  ClickAt(m_control.get(), 320, 79);
  ClickAt(m_control.get(), 0, 0);
  EXPECT_TRUE(m_control->Playing());
  EXPECT_EQ(m_desktop.Opened(), (std::vector<std::string>{kTestProductHost, kTestProductHost}));
}

TEST_F(DroviPlayerCtrlInputThreads, FullScreenOnlyWhilePlayingAndAnyClickOrKeyLeavesIt) {
  Open();
  CDroviPlayerCtrl& c = *m_control;
  CFullScreenDlg* window = c.FullScreenWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->IsShown()) << "made hidden at creation";
  // (634,405) is the full-screen button; pressed while paused, it does nothing.
  ClickAt(&c, 634, 405);
  EXPECT_FALSE(c.FullScreenShown()) << "not while paused";
  ClickAt(&c, 5, 405);
  ClickAt(&c, 634, 405);
  EXPECT_TRUE(c.FullScreenShown());
  EXPECT_TRUE(window->IsShown());
  ClickAt(&c, 320, 200);
  EXPECT_FALSE(c.FullScreenShown());
  EXPECT_FALSE(window->IsShown());
  EXPECT_TRUE(c.Playing()) << "the click that leaves full screen does nothing else";
  Call(c, "FullScreen");
  EXPECT_TRUE(window->IsShown());
  QTest::keyClick(&c, Qt::Key_Escape);
  EXPECT_FALSE(c.FullScreenShown());
  EXPECT_FALSE(window->IsShown());
  Call(c, "FullScreen");
  // This key goes to the full-screen window itself, not to the control.
  QTest::keyClick(window, Qt::Key_A);
  EXPECT_FALSE(c.FullScreenShown()) << "a key in the window leaves too";
  EXPECT_TRUE(c.Playing());
}

TEST_F(DroviPlayerCtrlInputThreads, TheTagButtonOpensTheTagDialogOnlyWithTake1) {
  Open();
  EXPECT_EQ(ModalOpenedBy([&] { ClickAt(m_control.get(), 530, 405); }), "CObjectTagDlg");
  CPlayerParams params = LocalMovieParams(SharedQmvMovie().qmv);
  // Take=0 turns the tag button off, so the same click opens no dialog; the second Open replaces,
  // and so destroys, the first control.
  params.Set("Take", "0");
  Open(params);
  EXPECT_EQ(ModalOpenedBy([&] { ClickAt(m_control.get(), 530, 405); }), "");
}

TEST_F(DroviPlayerCtrlInputThreads, TheThumbnailButtonAndShowSubNailOpenTheStrip) {
  Open();
  EXPECT_EQ(ModalOpenedBy([&] { ClickAt(m_control.get(), 550, 405); }), "CThumbnailDlg");
  EXPECT_EQ(ModalOpenedBy([&] { Call(*m_control, "ShowSubNail"); }), "CThumbnailDlg");
}

TEST_F(DroviPlayerCtrlInputThreads, VolumeClicksStepTheOutputDown) {
  Open();
  struct Step {
    int x;
    int level;
    std::uint32_t volume;
  };
  // Each step's volume is 2^(level+4) − 1, so level 12 gives 0xFFFF, 11 gives 0x7FFF, 6 gives
  // 0x3FF and 1 gives 0x1F. The third step goes from level 1 back up to 12, so a click sets the
  // level from its x rather than lowering it by one.
  for (const Step& step : std::vector<Step>{{597, 6, 0x3FF}, {621, 1, 0x1F}, {572, 12, 0xFFFF}, {577, 11, 0x7FFF}}) {
    ClickAt(m_control.get(), step.x, 405);
    EXPECT_EQ(m_control->VolumeLevel(), step.level) << step.x;
    // The SDL device holds hundredths of a dB, converted from the same volume value by
    // QmvVolumeHundredthsOfDb.
    EXPECT_EQ(m_sdl.Volume(), QmvVolumeHundredthsOfDb(step.volume)) << step.x;
  }
}

TEST_F(DroviPlayerCtrlInputThreads, ASeekClickMovesTheMovieAndEndsOfTheTrackAreNotSeeks) {
  Open();
  ClickAt(m_control.get(), 236, 405);  // half of 40 chunks: chunk 20
  const long position = Call(*m_control, "GetCurrentPos");
  // Chunk 20 of 0.25 s chunks starts at 5 s; the range 3 to 5 allows for how the position is
  // rounded.
  EXPECT_GE(position, 3);
  EXPECT_LE(position, 5);
  ClickAt(m_control.get(), 16, 405);  // left of the track: nothing
  EXPECT_EQ(Call(*m_control, "GetCurrentPos"), position);
  EXPECT_FALSE(m_control->Playing());
}

TEST_F(DroviPlayerCtrlInputThreads, ClicksBetweenTheButtonsAndOffTheTrackDoNothing) {
  Open();
  CDroviPlayerCtrl& c = *m_control;
  // Seeking to 4 s first gives a non-zero position, so a click that seeks by mistake would show.
  Call(c, "SetPos", {4L});
  const long position = Call(c, "GetCurrentPos");
  const int level = c.VolumeLevel();
  // Between play and the track, the track's first row, its right end, the
  // volume's top row, and right of the control.
  for (const QPoint at : {QPoint(15, 405), QPoint(18, 401), QPoint(454, 405), QPoint(572, 400), QPoint(640, 405)}) {
    SCOPED_TRACE(std::to_string(at.x()) + "," + std::to_string(at.y()));
    EXPECT_EQ(ModalOpenedBy([&] { ClickAt(&c, at.x(), at.y()); }), "");
    EXPECT_FALSE(c.Playing());
    EXPECT_FALSE(c.FullScreenShown());
    EXPECT_EQ(Call(c, "GetCurrentPos"), position);
    EXPECT_EQ(c.VolumeLevel(), level);
  }
  EXPECT_TRUE(m_desktop.Opened().empty());
  ClickAt(&c, 453, 409);  // the track's last column: the last chunk
  // The last chunk begins at 9.75 s, so any position from 8 on shows that the seek reached the
  // track's end.
  EXPECT_GE(Call(c, "GetCurrentPos"), 8);
}

TEST_F(DroviPlayerCtrlInputThreads, TheHandShowsOverTheClickableAreas) {
  Open();
  struct Case {
    int x, y;
    bool hand;
  };
  // A hand shows over the picture and over the play, thumbnail, volume, full-screen and tag
  // buttons. No hand shows over the track at x 100, over the gap at x 480, or over the top band at
  // y 20, even though a click on the top band opens the home page.
  const std::vector<Case> cases = {
      {320, 200, true}, {5, 405, true}, {550, 405, true}, {600, 405, true}, {630, 405, true},
      {530, 405, true}, {100, 405, false}, {480, 405, false}, {320, 20, false},
  };
  for (const Case& c : cases) {
    MoveTo(m_control.get(), c.x, c.y);
    EXPECT_EQ(m_control->cursor().shape() != Qt::ArrowCursor, c.hand) << c.x << "," << c.y;
  }
  ClickAt(m_control.get(), 5, 405);
  MoveTo(m_control.get(), 320, 200);
  EXPECT_EQ(m_control->cursor().shape(), Qt::ArrowCursor) << "not over the picture while playing";
}

TEST_F(DroviPlayerCtrlInputThreads, TheBarShowsProgressMarkerVolumeAndTime) {
  Open();
  ClickAt(m_control.get(), 5, 405);
  ASSERT_TRUE(m_control->Playing());
  const QImage shown = m_control->grab().toImage();
  // Row 406 lies inside the bar. The progress colour runs up to the track's last column at x 453,
  // x 455 is past the track, and x 600 sits on the volume; row 401 at x 320 shows the plain bar
  // colour.
  EXPECT_EQ(shown.pixelColor(100, 406), Rgb(kPlayerProgressColor)) << "the whole movie is indexed";
  EXPECT_EQ(shown.pixelColor(453, 406), Rgb(kPlayerProgressColor));
  EXPECT_EQ(shown.pixelColor(455, 406), Rgb(kPlayerBarColor));
  EXPECT_EQ(shown.pixelColor(600, 406), Rgb(kPlayerVolumeColor));
  EXPECT_EQ(shown.pixelColor(320, 401), Rgb(kPlayerBarColor));
  EXPECT_NE(shown.pixelColor(320, 200), QColor(Qt::black)) << "the movie's picture";
}

class DroviPlayerCtrlDispatchThreads : public PlayerCtrlFixture {};

TEST_F(DroviPlayerCtrlDispatchThreads, TheMethodsReachThePlayer) {
  Open();
  CDroviPlayerCtrl& c = *m_control;
  EXPECT_EQ(Call(c, "GetTotalTime"), 9);  // trunc(40 × 0.25 × 0.97)
  EXPECT_EQ(Call(c, "GetCurrentPos"), 0);
  // GetTakeTotal is 0 before any play. It rises as the movie plays, stays at most 100, and is
  // larger again once the movie has played to its end.
  EXPECT_EQ(Call(c, "GetTakeTotal"), 0);
  Call(c, "Play");
  EXPECT_TRUE(c.Playing());
  ASSERT_TRUE(ProcessEventsUntil([&] { return Call(c, "GetCurrentPos") >= 2; }, 15000)) << "the position rises";
  const long taken = Call(c, "GetTakeTotal");
  EXPECT_GT(taken, 0);
  EXPECT_LE(taken, 100);
  Call(c, "Pause");
  EXPECT_FALSE(c.Playing());
  for (long pos : {7L, 1L, 5L}) {
    Call(c, "SetPos", {pos});
    // Each SetPos must land within one second of the position asked for.
    EXPECT_LE(std::abs(Call(c, "GetCurrentPos") - pos), 1) << pos;
  }
  Call(c, "SoundOff");
  // SoundOff sets the device to the volume of 0 and SoundOn sets it back to the full 0xFFFF, both
  // read back from the SDL device.
  EXPECT_EQ(m_sdl.Volume(), QmvVolumeHundredthsOfDb(0));
  Call(c, "SoundOn");
  EXPECT_EQ(m_sdl.Volume(), QmvVolumeHundredthsOfDb(0xFFFF));
  Call(c, "Play");
  ASSERT_TRUE(ProcessEventsUntil([&] { return !c.Playing(); }, 20000)) << "the end clears playing";
  EXPECT_GT(Call(c, "GetTakeTotal"), taken);
  EXPECT_LE(Call(c, "GetTakeTotal"), 100);
}

TEST_F(DroviPlayerCtrlDispatchThreads, LinksCallTheScriptOnTimeAndAgainAfterASeekBack) {
  CPlayerParams params = LocalMovieParams(SharedQmvMovie().qmv);
  // Link lists the link times in seconds, each ended by a comma, LinkNum gives their count and
  // LinkScript the function, so the site sees f(1) and then f(2).
  params.Set("Link", "1,2,");
  params.Set("LinkNum", "2");
  params.Set("LinkScript", "f");
  Open(params);
  Call(*m_control, "Play");
  ASSERT_TRUE(ProcessEventsUntil([&] { return m_site.navigated.size() >= 2; }, 15000));
  EXPECT_EQ(m_site.navigated, (std::vector<std::string>{"f(1)", "f(2)"}));
  // Seeking back to 0 arms both links again, so they fire a second time in the same order.
  Call(*m_control, "SetPos", {0L});
  ASSERT_TRUE(ProcessEventsUntil([&] { return m_site.navigated.size() >= 4; }, 15000));
  EXPECT_EQ(m_site.navigated, (std::vector<std::string>{"f(1)", "f(2)", "f(1)", "f(2)"}));
}

TEST_F(DroviPlayerCtrlDispatchThreads, ADamagedMovieFailsWithItsText) {
  CTempDir dir;
  // 4096 bytes of 'x' are no movie; the failure is waited for after construction, not found in it.
  WriteFileBytes(dir.File("bad.qmv"), std::string(4096, 'x'));
  m_control = std::make_unique<CDroviPlayerCtrl>(nullptr, LocalMovieParams(dir.File("bad.qmv")), &m_site, Services());
  ASSERT_TRUE(ProcessEventsUntil([&] { return m_control->Failed(); }, 10000));
  EXPECT_EQ(m_control->StatusText(), kPlayerDamagedMovieText);
  // After the failure, the total time reads 0.
  EXPECT_EQ(Call(*m_control, "GetTotalTime"), 0);
}

TEST_F(DroviPlayerCtrlDispatchThreads, HugeHeaderCountsGiveWayToWhatTheIndexFound) {
  Open();
  // The true movie's bar is kept as the reference before its control is destroyed.
  const QImage trueBar = m_control->grab().toImage().copy(0, 400, 640, CDroviPlayerCtrl::kBarHeight);
  m_control.reset();
  // Index entries, video frames and sound chunks all claim 4294967280.
  std::string bytes = ReadFileBytes(SharedQmvMovie().qmv);
  // The 32-bit words 5 to 7, at byte offsets 20, 24 and 28, are all overwritten with the same
  // value.
  for (const std::size_t word : {5u, 6u, 7u}) bytes.replace(word * 4, 4, std::string("\xF0\xFF\xFF\xFF", 4));
  CTempDir dir;
  WriteFileBytes(dir.File("huge.qmv"), bytes);
  Open(LocalMovieParams(dir.File("huge.qmv")));  // the total is the 40 chunks found
  EXPECT_EQ(Call(*m_control, "GetTotalTime"), 9);
  const QImage bar = m_control->grab().toImage().copy(0, 400, 640, CDroviPlayerCtrl::kBarHeight);
  EXPECT_EQ(bar, trueBar) << "the bar reads as the true movie's";
}

class DroviPlayerCtrlInstallThreads : public ::testing::Test {};

TEST_F(DroviPlayerCtrlInstallThreads, ThePlayerStartsWithoutAReloadOnceDroviAppears) {
  ASSERT_FALSE(SharedQmvMovie().qmv.empty());
  const CPlayerHome home;
  CDesktopRecorder desktop;
  // With no services argument, the control uses the defaults, including the real decoder check.
  CDroviPlayerCtrl control(nullptr, LocalMovieParams(SharedQmvMovie().qmv), nullptr);
  EXPECT_FALSE(control.Installed());
  ASSERT_TRUE(ProcessEventsUntil([&] { return !desktop.Opened().empty(); }, 5000));
  // Drovi is installed only after the setup has opened; the control, still waiting, must notice
  // this and start its player by itself within 20 s, without opening the setup again.
  home.Install();
  ASSERT_TRUE(ProcessEventsUntil([&] { return control.Installed() && control.PictureShown(); }, 20000));
  EXPECT_TRUE(control.HasPlayer());
  EXPECT_FALSE(control.Failed());
  EXPECT_EQ(desktop.Opened().size(), 1u);
}

// Each stage is reached, then the control is destroyed under a watchdog.
class DroviPlayerCtrlDestructionThreads : public PlayerCtrlFixture {
 protected:
  // The watchdog ends a destruction that hangs for 20 s; limit is the time the test actually
  // requires.
  void DestroyWithin(std::chrono::milliseconds limit) {
    CWatchdog watchdog("the control's destruction", 20s);
    const auto took = Timed([&] { m_control.reset(); });
    EXPECT_LT(took, limit);
  }
};

TEST_F(DroviPlayerCtrlDestructionThreads, NotInstalled) {
  const CPlayerHome bare;
  m_control = std::make_unique<CDroviPlayerCtrl>(nullptr, LocalMovieParams(SharedQmvMovie().qmv), &m_site, Services());
  // Without Drovi the control sends the user to the install page and waits.
  ASSERT_TRUE(ProcessEventsUntil([&] { return !m_desktop.Opened().empty(); }, 5000));
  // This confirms that the control saw no installation, although SetUp installed m_home.
  ASSERT_FALSE(m_control->Installed());
  DestroyWithin(1s);
}

TEST_F(DroviPlayerCtrlDestructionThreads, Opened) {
  // The control is destroyed straight after construction, while its first picture and index may
  // still be loading.
  m_control = std::make_unique<CDroviPlayerCtrl>(nullptr, LocalMovieParams(SharedQmvMovie().qmv), &m_site, Services());
  DestroyWithin(2s);
}

TEST_F(DroviPlayerCtrlDestructionThreads, Playing) {
  Open();
  Call(*m_control, "Play");
  ASSERT_TRUE(ProcessEventsUntil([&] { return Call(*m_control, "GetCurrentPos") >= 1; }, 10000))
      << "playback moves on";
  ASSERT_TRUE(m_control->Playing());
  DestroyWithin(2s);
}

TEST_F(DroviPlayerCtrlDestructionThreads, FullScreen) {
  Open();
  Call(*m_control, "Play");
  Call(*m_control, "FullScreen");
  ASSERT_TRUE(m_control->FullScreenShown());
  DestroyWithin(2s);
}

TEST_F(DroviPlayerCtrlDestructionThreads, Ended) {
  Open();
  // SetPos 9 is close to the 9 s total, so playback runs out within the wait below.
  Call(*m_control, "SetPos", {9L});
  Call(*m_control, "Play");
  ASSERT_TRUE(ProcessEventsUntil([&] { return !m_control->Playing(); }, 10000));
  DestroyWithin(2s);
}

}  // namespace
