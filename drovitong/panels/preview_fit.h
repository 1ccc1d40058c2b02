#pragma once
// Where the preview window puts a movie's picture: as wide as the window
// with the picture's proportions, or as high when that would overflow,
// centred. A picture without a size fills the window.
#include <QRect>
#include <QSize>

QRect FitPreviewPicture(QSize picture, QSize client);
