// Must show: the built host under a private X server opens a page like the
// editor's test page for a web movie served at twice its bit rate, with two
// timed links. "Play" on standard input starts it, GetCurrentPos rises, the
// links print on time, "SetPos 5" moves it, and a screenshot shows the
// picture above the bar. "Play" may come before the movie's start has arrived.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>

#include "platform/product.h"
#include "tests/droviplayer/qmv_real_movie.h"
#include "tests/playerhost/host_process.h"
#include "tests/playerhost/host_setup.h"
#include "tests/support/isolated_home.h"
#include "tests/support/local_http_server.h"
#include "tests/support/process.h"
#include "tests/support/scoped_env.h"
#include "tests/support/screenshot_run.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xvfb_server.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::string kHost = ORVANTA_PLAYER_HOST_PROGRAM;

// The editor's test page for a web movie, with links at 3 and 6 s.
std::string WebMoviePage(const std::string& src, int width, int height) {
  const std::string w = std::to_string(width), h = std::to_string(height);
  std::string page;
  for (const std::string& line : {
           "<HTML><HEAD><TITLE>" + src + "</TITLE></HEAD><BODY>",
           std::string("<OBJECT NAME=\"DroView\" "),
           std::string("codebase=\"http://www.orvanta.co.kr/DroviPlayer.ocx#version=1,0,0,0\" "),
           std::string("CLASSID=\"CLSID:") + kPlayerClassId + "\" ",
           "width=\"" + w + "\" height=\"" + std::to_string(height + 12) + "\"> ",
           "<PARAM NAME=\"Width\" value=\"" + w + "\"> ",
           "<PARAM NAME=\"Height\" value=\"" + h + "\"> ",
           "<PARAM NAME=\"Src\" value=\"" + src + "\"> ",
           std::string("<PARAM NAME=\"Web\" value=\"1\"> "),
           std::string("<PARAM NAME=\"Take\" value=\"0\"> "),
           std::string("<PARAM NAME=\"Subnail\" value=\"5\"> "),
           std::string("<PARAM NAME=\"Protect\" value=\"0\"> "),
           std::string("<PARAM NAME=\"Link\" value=\"3,6,\"> "),
           std::string("<PARAM NAME=\"LinkNum\" value=\"2\"> "),
           std::string("<PARAM NAME=\"LinkScript\" value=\"f\"> "),
           std::string("</OBJECT>"), std::string("</BODY>"), std::string("</HTML>")})
    page += line + "\r\n";
  return page;
}

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The bar's dark background in a run of at least 40 pixels, and a picture of
// many colours above it.
bool ShowsPictureAndBar(const QImage& screen, std::string* why) {
  int barRow = -1;
  for (int y = 0; y < screen.height() && barRow < 0; ++y) {
    int run = 0;
    for (int x = 0; x < screen.width(); ++x) {
      run = (screen.pixel(x, y) & 0xFFFFFF) == 0x2D2D2D ? run + 1 : 0;
      if (run >= 40) {
        barRow = y;
        break;
      }
    }
  }
  if (barRow < 0) {
    *why = "no bar background 0x2D2D2D";
    return false;
  }
  std::set<unsigned> colours;
  for (int y = std::max(0, barRow - 120); y < barRow; ++y)
    for (int x = 0; x < screen.width(); ++x) colours.insert(screen.pixel(x, y) & 0xFFFFFF);
  if (colours.size() < 50) {
    *why = "only " + std::to_string(colours.size()) + " colours above the bar";
    return false;
  }
  return true;
}

// The widest run of one colour on the screen that is not the black root.
int WidestLitRun(const QImage& screen) {
  int widest = 0;
  for (int y = 0; y < screen.height(); y += 4) {
    int run = 0;
    QRgb previous = 0;
    for (int x = 0; x < screen.width(); ++x) {
      const QRgb pixel = screen.pixel(x, y) & 0xFFFFFF;
      run = (pixel != 0 && pixel == previous) ? run + 1 : 1;
      previous = pixel;
      if (pixel != 0) widest = std::max(widest, run);
    }
  }
  return widest;
}

// The host opens the page on a real X server, the control answers its first
// script call and the window with the control at the tag's width is on the
// screen.
TEST(PlayerHostShow, OpensTheEditorsPageUnderXvfb) {
  if (!ScreenshotRunPossible()) GTEST_SKIP() << "needs Xvfb and ffmpeg";
  CIsolatedHome home;
  CTempDir dir;
  InstallDrovi(home);
  ASSERT_EQ(RegisterPlayerLibrary(), 0);
  const std::string page = dir.File("page.html");
  WriteFileBytes(page, WebMoviePage(dir.File("movie.qmv"), 640, 400));
  CXvfbServer xvfb(1024, 768);
  ASSERT_TRUE(xvfb.Running());
  CScopedEnv display("DISPLAY", xvfb.Display());
  CScopedEnv platform("QT_QPA_PLATFORM", "xcb");
  CHostProcess host(kHost, {page});
  ASSERT_TRUE(host.Started());
  ASSERT_EQ(AskCurrentPos(host), 0);
  // The window is mapped once a grab shows it.
  std::string shot;
  ASSERT_TRUE(WaitFor([&] {
    shot = GrabScreen("player_host_page.png", xvfb.Display());
    return !shot.empty() && WidestLitRun(QImage(QString::fromStdString(shot))) >= 640;
  }, std::chrono::seconds(30), "the host window on the screen"));
}

TEST(PlayerHostShow, PlaysAWebMoviePageWithTimedLinksUnderXvfb) {
  if (!ScreenshotRunPossible()) GTEST_SKIP() << "needs Xvfb and ffmpeg";
  CIsolatedHome home;
  CTempDir dir;
  InstallDrovi(home);
  ASSERT_EQ(RegisterPlayerLibrary(), 0);

  const QmvRealMovie movie = MakeQmvRealMovie(dir);
  ASSERT_FALSE(movie.qmv.empty());
  const std::string bytes = ReadFileBytes(movie.qmv);
  const double seconds = QmvRealMovie::kChunks * 0.25;
  CLocalHttpServer server;
  server.SetPage("/movie.qmv", bytes);
  CLocalHttpServer::Behaviour twice;
  twice.bytesPerSecond = static_cast<std::uint64_t>(2 * bytes.size() / seconds);
  server.SetBehaviour("/movie.qmv", twice);
  const std::string page = dir.File("page.html");
  // The editor's page size: the control scales the movie's picture into it.
  WriteFileBytes(page, WebMoviePage(server.Url("/movie.qmv"), 640, 400));

  CXvfbServer xvfb(1024, 768);
  ASSERT_TRUE(xvfb.Running());
  CScopedEnv display("DISPLAY", xvfb.Display());
  CScopedEnv platform("QT_QPA_PLATFORM", "xcb");
  CHostProcess host(kHost, {page});
  ASSERT_TRUE(host.Started());
  ASSERT_EQ(AskCurrentPos(host), 0);

  host.WriteLine("Play");
  const Clock::time_point start = Clock::now();
  long previous = 0;
  while (!host.HasLine("script: f(3)") && SecondsSince(start) < 6) {
    const long pos = AskCurrentPos(host);
    ASSERT_GE(pos, previous);
    previous = pos;
  }
  ASSERT_TRUE(host.WaitForLine("script: f(3)", std::chrono::seconds(6))) << Printed(host);
  // A link fires on the bar's 500 ms tick once the sound chunk at its
  // position (3 s: chunk 11, heard from 2.5 s) has been handed to the
  // output, which holds up to three chunks (0.75 s) ahead of what is heard.
  const double third = SecondsSince(start);
  EXPECT_GE(third, 1.5);
  EXPECT_LE(third, 4.5);
  EXPECT_GE(previous, 1);
  ASSERT_TRUE(host.WaitForLine("script: f(6)", std::chrono::seconds(8))) << Printed(host);
  const double sixth = SecondsSince(start);
  EXPECT_GE(sixth, 4.5);
  EXPECT_LE(sixth, 7.5);

  host.WriteLine("SetPos 5");
  const long moved = AskCurrentPos(host);
  EXPECT_GE(moved, 4);
  EXPECT_LE(moved, 6);

  const std::string shot = GrabScreen("player_host_show.png", xvfb.Display());
  ASSERT_FALSE(shot.empty());
  std::string why;
  EXPECT_TRUE(ShowsPictureAndBar(QImage(QString::fromStdString(shot)), &why)) << why;
}

}  // namespace
