#pragma once
// Finding pictures in screenshots of widgets (grab()).
#include <QImage>
#include <QPoint>
#include <QRect>

#include <vector>

// Every top-left corner where needle appears pixel for pixel in haystack
// (colours compared as RGB).
std::vector<QPoint> FindImage(const QImage& haystack, const QImage& needle);

// True when the region of the picture equals the expected picture pixel for
// pixel (RGB).
bool RegionEquals(const QImage& picture, const QPoint& at, const QImage& expected);

// The pixels of the picture (RGB) equal to colour.
std::vector<QPoint> PixelsOfColour(const QImage& picture, QRgb colour);
