/*
 * Paints the movie list into a fixed-size image and maps points of that image back to cell rows.
 */
#include "drovi/editing/movie_list_bitmap.h"

#include <QPainter>

#include "drovi/editing/movie_list_model.h"
#include "drovi/editing/source_clip.h"

QImage DrawMovieList(const CMovieListModel& list) {
  QImage bitmap(kListBitmapWidth, kListBitmapHeight, QImage::Format_RGB32);
  bitmap.fill(Qt::white);
  QPainter painter(&bitmap);
  painter.fillRect(1, 1, kListBitmapWidth - 2, kListBitmapHeight - 2, Qt::black);
  if (list.FirstShown() >= 0) {
    for (int cell = 0; cell < CMovieListModel::kShownCells; ++cell) {
      const int index = list.FirstShown() + cell;
      if (index >= list.Count()) break;
      list.Clip(index).DrawCell(painter, 0, cell * kListCellPitch);
    }
  }
  return bitmap;
}

int ListCellAt(int x, int y) {
  if (x < 0 || x >= kListBitmapWidth || y < 0 || y >= kListBitmapHeight) return -1;
  // y runs to 336, so the result is 0, 1 or 2; for example, y 250 gives cell 2.
  return y / kListCellPitch;
}
