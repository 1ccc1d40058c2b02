#pragma once
// 24-bit picture rows as the engine keeps them (blue, green, red; the bottom
// row first; each row padded to a multiple of four bytes) as a QImage.
#include <QImage>
#include <cstdint>
#include <vector>

// A top-down copy of the rows; a null image when a side is not positive or
// the rows are shorter than width × height needs.
QImage TopDownImageOfDibRows(const std::vector<std::uint8_t>& rows, int width, int height);
