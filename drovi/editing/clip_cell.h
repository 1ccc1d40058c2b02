#pragma once
// One clip's cell in the movie list: the thumbnail in a 2-pixel cyan frame,
// the transition badge under it with the transition's name centred in an
// 11-pixel Korean font, and a red 3-pixel frame around the whole cell when
// the clip is the current one.
#include <QImage>

#include <string>

class QPainter;

inline constexpr int kClipCellWidth = 181;
inline constexpr int kClipCellHeight = 120;
inline constexpr int kTransitionBadgeWidth = 160;
inline constexpr int kTransitionBadgeHeight = 20;

// The badge every transition shows (one picture for all ids).
const QImage& TransitionBadge();

// Draws the cell with its top-left corner at (x, y).
void DrawClipCell(QPainter& painter, int x, int y, const QImage& thumbnail, const std::string& transitionName,
                  bool selected);
