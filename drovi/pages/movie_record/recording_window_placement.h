#pragma once
// Where the recording window and the main window go when a movie or the
// camera opens on the movie page: side by side where both fit on the screen;
// where they cannot, the recording window lies over the part of the main
// window away from its record controls. Pure geometry (frame rectangles in
// screen coordinates), so any screen size can be tried without windows.
#include <QRect>
#include <QSize>

#include <vector>

struct RecordingWindowPlacement {
  QRect record;  // the recording window's frame
  QRect main;    // the main window's frame
};

// screen: the available area; record: the recording window's frame size;
// main: the main window's frame where it is; controls: the rectangles that
// must stay uncovered, relative to the main window's frame (the page's
// 녹화시작 and 녹화중지); gap: the space between the windows side by side.
// Both windows stay whole on the screen where they fit in it.
RecordingWindowPlacement PlaceRecordingWindow(const QRect& screen, const QSize& record, const QRect& main,
                                              const std::vector<QRect>& controls, int gap);
