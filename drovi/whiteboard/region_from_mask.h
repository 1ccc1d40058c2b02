#pragma once
// Window shapes from pictures: every pixel that is not transparent belongs to
// the region, gathered row by row as one-pixel-high runs.
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QSize>

#include "drovi/whiteboard/shape_painting.h"

// The region of mask's pixels whose red, green or blue lies outside
// [transparent, transparent + tolerance] (each channel on its own, the upper
// bound clamped to 255). With white for both only pure white is transparent.
QRegion RegionFromMask(const QImage& mask, ColorRef transparent, ColorRef tolerance);

// The window shape of the board in capture mode: the window's rectangle with
// corners rounded 10 × 10, less the hole, which is exactly the area that is
// grabbed (window coordinates), so the board itself never shows in the grab.
QRegion CaptureModeRegion(const QSize& windowSize, const QRect& hole);
