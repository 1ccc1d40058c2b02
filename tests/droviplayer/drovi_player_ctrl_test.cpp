// The control without an engine: its size, the decoder check, the install
// check's text and timers, and the script methods with nothing to play.
#include "droviplayer/drovi_player_ctrl.h"

#include <gtest/gtest.h>

#include <QImage>
#include <memory>

#include "droviplayer/player_ctrl_texts.h"
#include "tests/droviplayer/drovi_player_ctrl_fixtures.h"

namespace {

// Returns the default services with only the decoder check replaced by a fixed answer, so these
// tests do not depend on the machine's decoders.
PlayerCtrlServices WithDecoders(bool installed) {
  PlayerCtrlServices services = DefaultPlayerCtrlServices();
  services.decodersInstalled = [installed] { return installed; };
  return services;
}

TEST(DroviPlayerCtrl, IsTheMovieWideAndTheBarTallerThanIt) {
  struct Case {
    const char* width;
    const char* height;
    QSize size;
  };
  // The expected sizes add 12 rows of bar to the movie's height, so 400 becomes 412. A width of 0,
  // a width above 4096 or a width that is not a number becomes 1, as does a height of -3, while a
  // width of 4096 and a height of 1 are kept.
  const std::vector<Case> cases = {
      {"640", "400", QSize(640, 412)}, {"0", "400", QSize(1, 412)},  {"4097", "5", QSize(1, 17)},
      {"4096", "1", QSize(4096, 13)},  {"x", "-3", QSize(1, 13)},
  };
  const CPlayerHome home;
  for (const Case& c : cases) {
    CPlayerParams params{{"Width", c.width}, {"Height", c.height}, {"Protect", "0"}};
    CDroviPlayerCtrl control(nullptr, params, nullptr, WithDecoders(true));
    EXPECT_EQ(control.size(), c.size) << c.width << " × " << c.height;
  }
}

TEST(DroviPlayerCtrl, WithoutTheDecodersItFailsWithItsText) {
  const CPlayerHome home;
  home.Install();
  CPlayerParams params{{"Width", "320"}, {"Height", "240"}, {"Protect", "1"}, {"Src", "http://127.0.0.1:9/p"}};
  // With the decoders missing, the control fails in its constructor, before any fetch of the
  // protection page named in Src can start.
  CDroviPlayerCtrl control(nullptr, params, nullptr, WithDecoders(false));
  EXPECT_TRUE(control.Failed());
  EXPECT_FALSE(control.Fetching()) << "a failed control fetches nothing";
  EXPECT_FALSE(control.HasPlayer());
  EXPECT_EQ(control.StatusText(), kPlayerNoDecoderText);
}

// Runs the real decoder check of the default services on this machine.
TEST(DroviPlayerCtrl, TheInstalledDecodersAreFound) { EXPECT_TRUE(PlayerDecodersInstalled()); }

TEST(DroviPlayerCtrl, EveryMethodGivesZeroWithoutAPlayer) {
  const CPlayerHome home;
  CPlayerParams params{{"Width", "320"}, {"Height", "240"}, {"Protect", "0"}};
  CDroviPlayerCtrl control(nullptr, params, nullptr, WithDecoders(true));
  ASSERT_FALSE(control.HasPlayer());
  IDispatchTarget* dispatch = control.Dispatch();
  for (const char* name : {"GetTakeTotal", "Play", "Pause", "SetPos", "GetTotalTime", "GetCurrentPos",
                           "FullScreen", "ShowSubNail", "SoundOff", "SoundOn"}) {
    long id = 0;
    ASSERT_EQ(dispatch->GetIDsOfNames(name, &id), kS_OK) << name;
    std::vector<DispVariant> args;
    // SetPos is the only method given an argument, 30; a result that is not a long is not checked.
    if (std::string(name) == "SetPos") args.push_back(30L);
    DispVariant result;
    EXPECT_EQ(dispatch->Invoke(id, args, &result), kS_OK) << name;
    if (std::holds_alternative<long>(result)) {
      EXPECT_EQ(std::get<long>(result), 0) << name;
    }
  }
  EXPECT_FALSE(control.Playing());
  EXPECT_FALSE(control.FullScreenShown());
}

TEST(DroviPlayerCtrl, NotInstalledItShowsTheInstallTextAndOpensTheSetupOnce) {
  const CPlayerHome home;
  CDesktopRecorder desktop;
  CPlayerParams params{{"Width", "320"}, {"Height", "240"}, {"Protect", "0"}};
  CDroviPlayerCtrl control(nullptr, params, nullptr, WithDecoders(true));
  // The home here is never installed, so the control shows its install text instead of a player.
  EXPECT_FALSE(control.Installed());
  const QImage shown = control.grab().toImage();
  EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::black)) << "the frame of the text box";
  EXPECT_EQ(shown.pixelColor(5, 5), QColor(Qt::white));
  // The setup opens within 5 s; pumping events for 1.2 s more gives the control's timers time to
  // open it a second time, which must not happen.
  ASSERT_TRUE(ProcessEventsUntil([&] { return !desktop.Opened().empty(); }, 5000));
  ProcessEventsUntil([] { return false; }, 1200);
  EXPECT_EQ(desktop.Opened(), std::vector<std::string>{std::string(kTestProductHost) + "DroviSetup.exe"});
  EXPECT_FALSE(control.HasPlayer());
  ClickAt(&control, 10, 10);
  EXPECT_EQ(desktop.Opened().size(), 1u) << "clicks do nothing before Drovi is there";
}

}  // namespace
