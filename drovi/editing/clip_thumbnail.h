#pragma once
// The picture a clip shows in the movie list: its first frame scaled to
// 160 x 100 by nearest neighbour, with its title in yellow over the lower
// left (top-left corner of the text at (5, 80)), on a transparent background,
// in the Korean font.
#include <QImage>

#include <cstdint>
#include <span>
#include <string>

inline constexpr int kClipThumbnailWidth = 160;
inline constexpr int kClipThumbnailHeight = 100;
inline constexpr int kClipTitleX = 5;
inline constexpr int kClipTitleY = 80;

// picture: 24-bit bottom-up, width x height, rows of DibStride(width, 24); a
// picture with too few bytes gives a black thumbnail with the title.
QImage MakeClipThumbnail(std::span<const uint8_t> picture, int width, int height, const std::string& title);
