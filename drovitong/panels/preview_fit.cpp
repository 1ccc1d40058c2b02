/*
 * Fits a picture into the client keeping its proportions and centres it: 320×240 into 400×400
 * gives 400 × 300 at (0, 50).
 */
#include "drovitong/panels/preview_fit.h"

QRect FitPreviewPicture(QSize picture, QSize client) {
  if (picture.width() <= 0 || picture.height() <= 0) return QRect(QPoint(0, 0), client);
  int w = client.width();
  int h = static_cast<int>(static_cast<double>(picture.height()) / picture.width() * client.width());
  if (h >= client.height()) {
    h = client.height();
    w = static_cast<int>(static_cast<double>(picture.width()) / picture.height() * h);
  }
  return QRect((client.width() - w) / 2, (client.height() - h) / 2, w, h);
}
