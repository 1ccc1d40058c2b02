#pragma once
// Pictures whose pixels name themselves, for tests of anything that moves
// pixels around: every pixel of a 24-bit bottom-up picture holds its column
// (blue), its row counted from the top (green) and a tag for its picture
// (red, e.g. 'P' or 'N'). A picture built from such pixels reads back as a map
// of where each pixel came from.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// width and height up to 36 keep every coordinate one map digit.
std::vector<uint8_t> PositionCodedPicture(int width, int height, char tag);

// One line per row from the top, pixels separated by a space, each as its
// tag, column and row in base-36 digits ("P0a": P's column 0, row 10);
// "..." for a black pixel and "???" for one no coded picture holds.
std::string PixelSourceMap(std::span<const uint8_t> picture, int width, int height);

// The token of the pixel at (x, y from the top) of a map made above.
std::string MapToken(const std::string& map, int width, int x, int y);
