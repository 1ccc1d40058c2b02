#pragma once
// Colours written as 32-bit values 0x00BBGGRR (blue high, red low).
#include <cstdint>

#include <QColor>

inline QColor FromColorRef(std::uint32_t colorref) {
  return QColor(static_cast<int>(colorref & 0xFF), static_cast<int>((colorref >> 8) & 0xFF),
                static_cast<int>((colorref >> 16) & 0xFF));
}
