#pragma once
// The screenshot run: a test shows real windows on a private X server and
// keeps a picture of the screen in the build folder. The test starts its own
// test program again with only itself selected, on a fresh Xvfb display with
// Qt's xcb platform; in that child it shows its windows and grabs the screen;
// back in the parent it checks the picture.
//
//   TEST(RecordDlgScreenshot, OverlayOverTheBackground) {
//     if (RunningForScreenshot()) {
//       ... show the window, wait until it is painted ...
//       ASSERT_FALSE(GrabScreen("record_window.png").empty());
//       return;
//     }
//     if (!ScreenshotRunPossible()) GTEST_SKIP() << "needs Xvfb and ffmpeg";
//     ASSERT_TRUE(RunThisTestUnderXvfb());
//     const QImage shot(QString::fromStdString(ScreenshotPath("record_window.png")));
//     ... check the pixels of shot ...
//   }
#include <functional>
#include <string>

class QImage;

// True in the child that a screenshot run started.
bool RunningForScreenshot();

// Whether Xvfb and ffmpeg (for x11grab) are installed.
bool ScreenshotRunPossible();

// Runs the current test again in a child process of this test program, alone
// (--gtest_filter), on a new Xvfb display of width × height with
// QT_QPA_PLATFORM=xcb and DISPLAY set. True when the child ran the test and
// it passed; otherwise the test fails with the child's output.
bool RunThisTestUnderXvfb(int width = 1024, int height = 768);

// Where GrabScreen(name) writes: screenshots/name beside the test program,
// in the build folder. The folder is made when missing.
std::string ScreenshotPath(const std::string& name);

// Writes the whole screen of the X display ($DISPLAY unless one is given)
// into ScreenshotPath(name) as a PNG, through ffmpeg's x11grab, so it shows
// every client's windows, also those of a program the test started. The
// path, or empty when the grab failed.
std::string GrabScreen(const std::string& name, const std::string& display = {});

// Checks a picture of the screen; false, with the reason in *why, when it
// does not show what it should.
using ScreenshotCheck = std::function<bool(const QImage& screen, std::string* why)>;

// The parent's side of a screenshot test in one call. In the parent: skips
// the test when the run is not possible, else runs the test under Xvfb and
// checks the picture name it kept, failing the test with the reason; then
// returns true, and the test returns. In the child: returns false at once,
// and the test goes on to show its windows and grab the screen.
//
//   if (CheckedScreenshotRun("page.png", ShowsThePage)) return;
bool CheckedScreenshotRun(const std::string& name, const ScreenshotCheck& check);
