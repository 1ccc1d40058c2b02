#pragma once
// Pictures of one size put into an output picture of another, as the join
// and the conversion fit their clips' frames: centred without scaling, or
// scaled by nearest neighbour. All pictures are 24-bit bottom-up DIBs with
// rows of DibStride(width, 24) bytes.
#include "drovi/editing/dib_picture.h"

// The same size is copied; any other is centred on black, (H - h) / 2 rows
// above it and (W - w) / 2 columns left of it (halved toward zero). A frame
// larger than the output on a side is cropped there, centred the same way:
// nothing is read or written past either picture.
void PlaceFrame(const DibPicture& output, const ConstDibPicture& frame);

// Scales the frame to the output's size: output column x takes source column
// (int)(x * w / W) and row y source row (int)(y * h / H), counted from the
// top, the steps added up in single precision.
void ScaleFrame(const DibPicture& output, const ConstDibPicture& frame);
