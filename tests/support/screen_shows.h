#pragma once
// Waiting until the X server shows what a window painted, before the screen
// is grabbed: the window's own rendering is compared with the screen under it.
class QWidget;

// True once the screen under the window's client area matches the window's
// own rendering (at most one pixel in a hundred differing, for a blinking
// caret); false when the timeout passed first.
bool WaitUntilScreenShows(QWidget& window, int timeoutMs = 10000);
