#pragma once
// The picture of the movie list: up to four cells from the first shown clip
// on, 120 pixels apart, on black in a white 1-pixel frame. The page shows
// it at (13, 97) and finds the cell under a click with ListCellAt.
#include <QImage>

class CMovieListModel;

inline constexpr int kListBitmapWidth = 177;
inline constexpr int kListBitmapHeight = 337;
inline constexpr int kListCellPitch = 120;

// A 177 x 337 picture of the list.
QImage DrawMovieList(const CMovieListModel& list);

// The shown cell (0 the top one) at a point of the list picture; -1 outside
// the picture. Only the cells the picture shows can be hit: 0, 1 and 2.
int ListCellAt(int x, int y);
