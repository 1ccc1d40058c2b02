#pragma once
// One object's row of the timeline panel, drawn onto any painter. The row
// is 25 pixels high from (x, y) and width wide: a 160 × 25 name box with the
// icon and the name, then the time area, where one time step (a quarter
// second) is 8 pixels, from x + 160 on. With the panel's rows at x = 5 the
// time area starts at 165, where the panel draws its position line.
//
// Rectangles are filled as GDI fills them: the right and bottom edges are
// left out. Colours are COLORREF values (0x00BBGGRR).
#include <optional>
#include <string>

#include <QImage>

class QPainter;

inline constexpr int kRowHeight = 25;
inline constexpr int kRowNameWidth = 160;
inline constexpr int kRowStepPixels = 8;

inline constexpr unsigned kRowLight = 0xDADECE;
inline constexpr unsigned kRowDark = 0x4B4B2E;
inline constexpr unsigned kRowSelectedFrame = 0x00FF00;
inline constexpr unsigned kRowProgress = 0xFF0000;
inline constexpr unsigned kRowSoundSpan = 0xFFFF00;    // movies and audio objects
inline constexpr unsigned kRowPictureSpan = 0xC8C800;  // pictures and picture blocks

struct TimelineRowGeometry {
  int x = 5;
  int y = 51;
  int width = 0;           // the row's width in pixels
  int firstStep = 0;       // the first and last visible time steps
  int lastStep = 0;
  int documentLength = 0;  // quarter seconds
};

// How a kind draws its span: its colour and how far past the last step's
// left edge the span reaches (8 for movies and audio objects, 0 for pictures).
struct TimelineRowSpan {
  unsigned colour = kRowSoundSpan;
  int endExtra = kRowStepPixels;
};

struct TimelineRowContent {
  std::string name;
  QImage icon;  // 20 × 20; none is drawn when null
  bool selected = false;
  int start = 0;   // quarter seconds
  int length = 0;  // quarter seconds
  std::optional<TimelineRowSpan> span;  // none for the list's head
};

void DrawTimelineRow(QPainter& painter, const TimelineRowGeometry& geometry, const TimelineRowContent& content);

// The span's left and right edges (right left out), or nothing when it lies
// outside the visible steps.
std::optional<std::pair<int, int>> TimelineSpanEdges(const TimelineRowGeometry& geometry, int start, int length,
                                                     int endExtra);
