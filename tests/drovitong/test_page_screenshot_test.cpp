// Must show: the test page DroviTong writes for a web movie, with the
// dialog's defaults and a local QMV, opens in the built droviplayer-host on
// a private X server; "Play" starts the movie, its position rises, and a
// screenshot shows the player 640 pixels wide and 412 high (the picture and
// the control's bar). The host is started through the page writer's
// replaceable start, so the test holds its standard input and ends it.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "drovitong/export/test_page.h"
#include "platform/product.h"
#include "tests/droviplayer/qmv_real_movie.h"
#include "tests/playerhost/host_process.h"
#include "tests/playerhost/host_setup.h"
#include "tests/support/isolated_home.h"
#include "tests/support/process.h"
#include "tests/support/scoped_env.h"
#include "tests/support/screenshot_run.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_for.h"
#include "tests/support/xvfb_server.h"

namespace {

using namespace std::chrono_literals;

const std::string kHost = ORVANTA_PLAYER_HOST_PROGRAM;
constexpr const char* kShot = "test_page_in_host.png";

constexpr QRgb kBarBackground = 0x2D2D2D;

// The id of this process's child that runs program; 0 when none does.
pid_t ChildRunning(const std::string& program) {
  std::ifstream children("/proc/self/task/" + std::to_string(::getpid()) + "/children");
  pid_t pid = 0;
  while (children >> pid) {
    std::error_code error;
    if (std::filesystem::equivalent("/proc/" + std::to_string(pid) + "/exe", program, error)) return pid;
  }
  return 0;
}

// The player's rectangle on the host's window: the control's bar (a run of
// its dark background), widened to the pixels around it that differ from
// the window's own background, and from there up through the picture.
QRect PlayerArea(const QImage& screen) {
  for (int y = screen.height() - 1; y >= 0; --y) {
    int run = 0;
    for (int x = 0; x < screen.width(); ++x) {
      run = (screen.pixel(x, y) & 0xFFFFFF) == kBarBackground ? run + 1 : 0;
      if (run < 40) continue;
      const QRgb window = screen.pixel(0, 0) & 0xFFFFFF;  // the host window's top left corner
      auto differs = [&](int px, int py) { return (screen.pixel(px, py) & 0xFFFFFF) != window; };
      int left = x, right = x;
      while (left > 0 && differs(left - 1, y)) --left;
      while (right + 1 < screen.width() && differs(right + 1, y)) ++right;
      const int column = left + 1;
      int top = y, bottom = y;
      while (top > 0 && differs(column, top - 1)) --top;
      while (bottom + 1 < screen.height() && differs(column, bottom + 1)) ++bottom;
      return QRect(QPoint(left, top), QPoint(right, bottom));
    }
  }
  return {};
}

TEST(TestPageScreenshot, ThePageOpensInThePlayerHostAndPlays) {
  if (!ScreenshotRunPossible()) GTEST_SKIP() << "needs Xvfb and ffmpeg";
  CIsolatedHome home;
  CTempDir dir;
  InstallDrovi(home);
  ASSERT_EQ(RegisterPlayerLibrary(), 0);

  const QmvRealMovie movie = MakeQmvRealMovie(dir);
  ASSERT_FALSE(movie.qmv.empty());
  TestPageValues values;  // the dialog's defaults: 640 × 400, five thumbnails
  values.movie = movie.qmv;
  values.local = true;
  values.page = dir.File("test.html");

  CXvfbServer xvfb(1024, 768);
  ASSERT_TRUE(xvfb.Running());
  CScopedEnv display("DISPLAY", xvfb.Display());
  CScopedEnv platform("QT_QPA_PLATFORM", "xcb");
  std::unique_ptr<CHostProcess> host;
  const PlayerHostStart previous = SetPlayerHostStart([&host](const std::string& page) -> std::optional<std::string> {
    host = std::make_unique<CHostProcess>(kHost, std::vector<std::string>{page});
    if (!host->Started()) return std::string("not started");
    return std::nullopt;
  });
  const ETestPageResult opened = WriteAndOpenTestPage(values);
  SetPlayerHostStart(previous);
  ASSERT_EQ(opened, ETestPageResult::kWritten);
  ASSERT_NE(host, nullptr);
  EXPECT_NE(ReadFileBytes(values.page).find("width=\"640\" height=\"412\"> \r\n"), std::string::npos);

  ASSERT_EQ(AskCurrentPos(*host), 0);
  host->WriteLine("Play");
  ASSERT_TRUE(WaitFor([&] { return AskCurrentPos(*host) >= 2; }, 20s, "the movie playing"));
  std::string shot;
  QRect player;
  ASSERT_TRUE(WaitFor(
      [&] {
        shot = GrabScreen(kShot, xvfb.Display());
        if (shot.empty()) return false;
        player = PlayerArea(QImage(QString::fromStdString(shot)));
        return player.width() >= 640;
      },
      30s, "the player on the screen"));
  EXPECT_EQ(player.width(), 640);
  EXPECT_EQ(player.height(), 412);
  // A moving picture above the bar, not an empty control.
  const QImage screen(QString::fromStdString(shot));
  std::set<QRgb> colours;
  for (int y = player.top(); y < player.top() + 400; y += 2)
    for (int x = player.left(); x <= player.right(); x += 2) colours.insert(screen.pixel(x, y) & 0xFFFFFF);
  EXPECT_GT(colours.size(), 50u);
  // The host's sound library catches SIGTERM once it plays: the test ends
  // its own child by its id.
  const pid_t hostPid = ChildRunning(kHost);
  ASSERT_GT(hostPid, 0);
  ::kill(hostPid, SIGKILL);
  EXPECT_EQ(host->Stop(), SIGKILL);
}

}  // namespace
