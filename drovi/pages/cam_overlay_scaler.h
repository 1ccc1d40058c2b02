#pragma once
// Scaling a camera picture into the overlay's display buffer, nearest
// neighbour from whatever size the camera delivers: display pixel (x, y)
// takes source pixel (x × sourceWidth / displayWidth, y × sourceHeight /
// displayHeight). From 320 × 240 that copies at 320 wide, takes every second
// pixel of every second row at 160 wide and doubles every pixel and row at
// 640 wide.
//
// Both pictures are 24-bit BGR, bottom row first. The source rows are
// width × 3 bytes, as cameras deliver them; the display rows are padded to
// four bytes, as DIBs and the whiteboard's camera picture are.
#include <cstddef>
#include <cstdint>

// Bytes of a display buffer of width × height (0 for an empty size).
size_t CamDisplayBytes(int width, int height);

// False, with nothing written, when a size is not positive, the source is
// shorter than sourceWidth × sourceHeight × 3 or the display buffer shorter
// than CamDisplayBytes(displayWidth, displayHeight).
bool ScaleCamPicture(const uint8_t* source, size_t sourceLength, int sourceWidth, int sourceHeight,
                     uint8_t* display, size_t displayLength, int displayWidth, int displayHeight);
