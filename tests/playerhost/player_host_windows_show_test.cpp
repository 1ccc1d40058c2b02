// Must show: the built host under a private X server at 1024 × 768 plays a
// page with a local 640 × 400 movie (Take 1, Subnail 5) and shows the
// control's three windows as a person reaches them: "FullScreen" on standard
// input gives black bands of 64 px above and below the picture; "ShowSubNail"
// opens the strip with five labelled thumbnails (four shown, scrolling shows
// the fifth) and a click on the third one seeks there; the tag button's
// dialog leaves the page's tag on the clipboard.
// Screenshots: full_screen_host.png, thumbnail_strip_host.png.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "droviplayer/object_tag_text.h"
#include "droviplayer/player_bar_layout.h"
#include "droviplayer/player_properties.h"
#include "droviplayer/qmv_player.h"
#include "droviplayer/thumbnail_dlg.h"
#include "drovitong/export/qmv_converter.h"
#include "platform/product.h"
#include "tests/droviplayer/indexed_thumbnails.h"
#include "tests/media/avi_examiner_fixtures.h"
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
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kMovieWidth = 640;
constexpr int kMovieHeight = 400;
constexpr int kMovieBlocks = 120;  // 30 s: playing lasts through every step
constexpr int kSubnail = 5;
constexpr QRgb kBarBackground = 0x2D2D2D;
constexpr int kStripEntryHeight = 60;

// The 640 × 400 movie: the suite's own writer converted to QMV. Empty when
// the encoders or the conversion failed.
std::string MakeMovie(const CTempDir& dir) {
  const std::string avi = dir.File("source.avi");
  const std::string qmv = dir.File("movie.qmv");
  if (WriteRealMovie(avi, kMovieBlocks, kMovieWidth, kMovieHeight).empty()) return {};
  std::atomic<bool> cancel{false};
  QmvConversionProgress progress;
  return ConvertToQmv(avi, qmv, cancel, progress) == EQmvConversion::kDone ? qmv : std::string();
}

PlayerProperties PageProperties(const std::string& src) {
  PlayerProperties properties;
  properties.width = kMovieWidth;
  properties.height = kMovieHeight;
  properties.src = src;
  properties.web = 0;
  properties.take = 1;
  properties.subnail = kSubnail;
  properties.protect = 0;
  properties.linkNum = 0;
  properties.link = "";
  properties.linkScript = "";
  return properties;
}

// A page with one player for the properties (no links).
std::string PlayerPage(const PlayerProperties& p) {
  auto param = [](const std::string& name, const std::string& value) {
    return "<PARAM NAME=\"" + name + "\" value=\"" + value + "\">\r\n";
  };
  return "<HTML><HEAD><TITLE>player</TITLE></HEAD><BODY>\r\n"
         "<OBJECT NAME=\"DroView\" CLASSID=\"CLSID:" + std::string(kPlayerClassId) + "\" width=\"" +
         std::to_string(p.width) + "\" height=\"" + std::to_string(p.height + kPlayerBarHeight) + "\">\r\n" +
         param("Width", std::to_string(p.width)) + param("Height", std::to_string(p.height)) +
         param("Src", p.src) + param("Web", std::to_string(p.web)) + param("Take", std::to_string(p.take)) +
         param("Subnail", std::to_string(p.subnail)) + param("Protect", std::to_string(p.protect)) +
         param("LinkNum", std::to_string(p.linkNum)) + param("Link", p.link) +
         param("LinkScript", p.linkScript) + "</OBJECT></BODY></HTML>\r\n";
}

// Runs xdotool (or another X client) on the display; its output.
CommandResult OnDisplay(const std::string& display, const std::string& command) {
  return RunCommand("DISPLAY=" + ShellQuote(display) + " timeout 10 " + command);
}

// The first window named exactly name: its id and top-left corner.
struct XWindow {
  std::string id;
  QPoint at;
  int width = 0;
};
std::optional<XWindow> FindWindow(const std::string& display, const std::string& name) {
  const CommandResult found = OnDisplay(display, "xdotool search --onlyvisible --name " + ShellQuote("^" + name + "$"));
  if (found.exitCode != 0 || found.output.empty()) return std::nullopt;
  XWindow window{found.output.substr(0, found.output.find('\n')), {}};
  const CommandResult geometry = OnDisplay(display, "xdotool getwindowgeometry --shell " + window.id);
  if (geometry.exitCode != 0) return std::nullopt;
  auto value = [&](const std::string& key) {
    const size_t at = geometry.output.find("\n" + key + "=");
    return at == std::string::npos ? -1 : std::stoi(geometry.output.substr(at + key.size() + 2));
  };
  window.at = QPoint(value("X"), value("Y"));
  window.width = value("WIDTH");
  if (window.at.x() < 0 || window.at.y() < 0) return std::nullopt;
  return window;
}

bool Click(const std::string& display, QPoint at, int times = 1) {
  return OnDisplay(display, "xdotool mousemove --sync " + std::to_string(at.x()) + " " + std::to_string(at.y()) +
                                " click --repeat " + std::to_string(times) + " --delay 150 1")
             .exitCode == 0;
}

QImage Grab(const std::string& name, const std::string& display) {
  const std::string path = GrabScreen(name, display);
  return path.empty() ? QImage() : QImage(QString::fromStdString(path));
}

bool RowsBlack(const QImage& screen, int first, int last) {
  for (int y = first; y <= last; ++y)
    for (int x = 0; x < screen.width(); ++x)
      if ((screen.pixel(x, y) & 0xFFFFFF) != 0) return false;
  return true;
}

size_t RowColours(const QImage& screen, int y) {
  std::set<QRgb> colours;
  for (int x = 0; x < screen.width(); ++x) colours.insert(screen.pixel(x, y) & 0xFFFFFF);
  return colours.size();
}

// Full screen for a 640 × 400 picture on 1024 × 768: 1024 × 640 from row 64.
bool ShowsFullScreenBands(const QImage& screen, std::string* why) {
  if (screen.size() != QSize(kScreenWidth, kScreenHeight)) {
    *why = "no screenshot of the whole screen";
    return false;
  }
  if (!RowsBlack(screen, 0, 63) || !RowsBlack(screen, 704, 767)) {
    *why = "the bands above and below the picture are not black";
    return false;
  }
  for (int y : {64, 200, 384, 560, 703})
    if (RowColours(screen, y) < 20) {
      *why = "picture row " + std::to_string(y) + " is not a picture";
      return false;
    }
  return true;
}

// The control on the screen: the first row with a run of the bar's
// background is the bar's top, and the bar's three background columns left
// of the play button start at the control's left edge.
std::optional<QPoint> ControlBarAt(const QImage& screen) {
  for (int y = 0; y < screen.height(); ++y) {
    int run = 0;
    for (int x = 0; x < screen.width(); ++x) {
      run = (screen.pixel(x, y) & 0xFFFFFF) == kBarBackground ? run + 1 : 0;
      if (run < 40) continue;
      for (int left = 0; left + 2 < screen.width(); ++left) {
        bool background = true;
        for (int dx = 0; dx < 3; ++dx)
          for (int dy = 0; dy < kPlayerBarHeight; ++dy)
            background = background && (screen.pixel(left + dx, y + dy) & 0xFFFFFF) == kBarBackground;
        if (background) return QPoint(left, y);
      }
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// A thumbnail's time as its label shows it ("MMM:SS"), in seconds.
long LabelSeconds(const std::string& label) {
  const size_t colon = label.find(':');
  if (colon == std::string::npos) return -100;
  return std::stol(label.substr(0, colon)) * 60 + std::stol(label.substr(colon + 1));
}

int LabelPixels(const QImage& screen, const QRect& rect) {
  int count = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x)
      count += screen.valid(x, y) && screen.pixel(x, y) == CThumbnailDlg::kLabelColor;
  return count;
}

TEST(PlayerHostWindowsShow, FullScreenStripAndTagThroughTheHost) {
  if (!ScreenshotRunPossible()) GTEST_SKIP() << "needs Xvfb and ffmpeg";
  if (RunCommand("command -v xdotool && command -v xclip").exitCode != 0)
    GTEST_SKIP() << "needs xdotool and xclip (scripts/install-deps)";
  CIsolatedHome home;
  CTempDir dir;
  InstallDrovi(home);
  ASSERT_EQ(RegisterPlayerLibrary(), 0);
  const std::string qmv = MakeMovie(dir);
  ASSERT_FALSE(qmv.empty()) << "the movie could not be made";
  const std::vector<QmvThumbnail> thumbnails = IndexedThumbnails(qmv, kSubnail, 60s);
  ASSERT_EQ(thumbnails.size(), 5u) << "Subnail 5 on a 30 s movie";

  const PlayerProperties properties = PageProperties(qmv);
  const std::string page = dir.File("page.html");
  WriteFileBytes(page, PlayerPage(properties));

  CXvfbServer xvfb(kScreenWidth, kScreenHeight);
  ASSERT_TRUE(xvfb.Running());
  const std::string display = xvfb.Display();
  CScopedEnv displayEnv("DISPLAY", display);
  CScopedEnv platform("QT_QPA_PLATFORM", "xcb");
  CHostProcess host(kHost, {page});
  ASSERT_TRUE(host.Started());
  ASSERT_EQ(AskCurrentPos(host), 0) << Printed(host);
  host.WriteLine("Play");
  ASSERT_TRUE(WaitFor([&] { return AskCurrentPos(host) >= 1; }, 30s, "the movie to play")) << Printed(host);

  // Full screen: the picture 1024 × 640 between two black bands of 64 px.
  host.WriteLine("FullScreen");
  QImage screen;
  std::string why;
  ASSERT_TRUE(WaitFor([&] {
    screen = Grab("full_screen_host.png", display);
    return ShowsFullScreenBands(screen, &why);
  }, 30s, "the full-screen picture")) << why;
  ASSERT_EQ(OnDisplay(display, "xdotool key Escape").exitCode, 0);
  ASSERT_TRUE(WaitFor([&] {
    screen = Grab("player_host_windowed.png", display);
    return !screen.isNull() && RowsBlack(screen, 704, 767);
  }, 20s, "the full screen to close")) << Printed(host);

  // The strip: four of the labelled thumbnails shown, a click on the third
  // seeks to its time.
  host.WriteLine("Pause");
  host.WriteLine("ShowSubNail");
  std::optional<XWindow> strip;
  ASSERT_TRUE(WaitFor([&] { return (strip = FindWindow(display, "SubNail")).has_value(); }, 20s, "the strip"));
  ASSERT_TRUE(WaitFor([&] {
    screen = Grab("thumbnail_strip_host.png", display);
    if (screen.isNull()) return false;
    for (int row = 0; row < 4; ++row)
      if (LabelPixels(screen, QRect(strip->at + QPoint(20, 48 + row * kStripEntryHeight), QSize(60, 12))) < 8)
        return false;
    return true;
  }, 20s, "four labelled thumbnails in the strip"));
  // Five entries: scrolled to the end, the second entry is the top one.
  const QImage top = screen.copy(QRect(strip->at, QSize(80, 4 * kStripEntryHeight)));
  const QRect entry(strip->at, QSize(80, kStripEntryHeight));
  const int arrowX = strip->at.x() + 80 + (strip->width - 80) / 2;
  ASSERT_TRUE(Click(display, QPoint(arrowX, strip->at.y() + 4 * kStripEntryHeight - 6), 6));
  QImage scrolled;
  EXPECT_TRUE(WaitFor([&] {
    scrolled = Grab("thumbnail_strip_host_end.png", display);
    return !scrolled.isNull() && scrolled.copy(entry) == top.copy(QRect(0, kStripEntryHeight, 80, kStripEntryHeight));
  }, 10s, "the strip scrolled to its end to show entries 2 to 5"));
  ASSERT_TRUE(Click(display, QPoint(arrowX, strip->at.y() + 6), 6));
  ASSERT_TRUE(WaitFor([&] {
    scrolled = Grab("thumbnail_strip_host_top.png", display);
    return !scrolled.isNull() && scrolled.copy(entry) == top.copy(QRect(0, 0, 80, kStripEntryHeight));
  }, 10s, "the strip scrolled back to its start"));
  ASSERT_TRUE(Click(display, strip->at + QPoint(40, 2 * kStripEntryHeight + 30)));
  ASSERT_TRUE(WaitFor([&] { return !FindWindow(display, "SubNail").has_value(); }, 20s, "the strip to close"));
  // The seek starts three sound chunks early and GetCurrentPos counts 0.97 s
  // per four chunks where the label counts 0.999 s: up to 2 s below the
  // label, far from the neighbours (4 s and more away).
  const long third = LabelSeconds(thumbnails[2].label);
  const long pos = AskCurrentPos(host);
  EXPECT_GE(pos, third - 2) << "third thumbnail labelled " << thumbnails[2].label;
  EXPECT_LE(pos, third) << "third thumbnail labelled " << thumbnails[2].label;
  EXPECT_GT(pos, LabelSeconds(thumbnails[1].label)) << "second thumbnail labelled " << thumbnails[1].label;

  // The tag dialog from the bar's tag button; OK copies the tag.
  std::optional<QPoint> bar;
  ASSERT_TRUE(WaitFor([&] {
    screen = Grab("player_host_bar.png", display);
    return !screen.isNull() && (bar = ControlBarAt(screen)).has_value();
  }, 20s, "the control's bar"));
  const CPlayerBarLayout layout(kMovieWidth, 0);
  const PlayerRect tag = layout.TagButton();
  ASSERT_TRUE(Click(display, *bar + QPoint((tag.left + tag.right) / 2, kPlayerBarHeight / 2)));
  std::optional<XWindow> dialog;
  ASSERT_TRUE(WaitFor([&] { return (dialog = FindWindow(display, ".HTML 태크 복사하기")).has_value(); }, 20s,
                      "the tag dialog"));
  ASSERT_EQ(OnDisplay(display, "xdotool mousemove --sync " + std::to_string(dialog->at.x() + 5) + " " +
                                   std::to_string(dialog->at.y() + 5) + " windowfocus --sync " + dialog->id +
                                   " key Return")
                .exitCode,
            0);
  ASSERT_TRUE(WaitFor([&] { return !FindWindow(display, ".HTML 태크 복사하기").has_value(); }, 20s,
                      "the tag dialog to close"));
  const CommandResult clipboard = OnDisplay(display, "xclip -o -selection clipboard");
  ASSERT_EQ(clipboard.exitCode, 0);
  EXPECT_EQ(clipboard.output, ObjectTagText(properties));
}

}  // namespace
