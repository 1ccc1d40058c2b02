/*
 * Searches screenshots by exact pixel comparison. Every input is first converted to RGB32. Matches
 * checks one placement of the needle with alpha masked off, for both the sliding search and
 * single-region checks.
 */
#include "tests/support/image_search.h"

namespace {

QImage Rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

// Matches does no bounds checks, so callers must keep the needle inside the haystack.
bool Matches(const QImage& haystack, int left, int top, const QImage& needle) {
  for (int y = 0; y < needle.height(); ++y)
    for (int x = 0; x < needle.width(); ++x)
      if ((haystack.pixel(left + x, top + y) & 0xFFFFFF) != (needle.pixel(x, y) & 0xFFFFFF)) return false;
  return true;
}

}  // namespace

std::vector<QPoint> FindImage(const QImage& haystackIn, const QImage& needleIn) {
  const QImage haystack = Rgb(haystackIn);
  const QImage needle = Rgb(needleIn);
  std::vector<QPoint> found;
  // The loop bounds keep the needle inside. For example, a 10-wide haystack and a 4-wide needle
  // give left 0 to 6, and a needle larger than the haystack finds nothing.
  for (int top = 0; top + needle.height() <= haystack.height(); ++top)
    for (int left = 0; left + needle.width() <= haystack.width(); ++left)
      if (Matches(haystack, left, top, needle)) found.emplace_back(left, top);
  return found;
}

bool RegionEquals(const QImage& picture, const QPoint& at, const QImage& expected) {
  // A region reaching outside the picture returns false before Matches could read out of range.
  if (!QRect(QPoint(0, 0), picture.size()).contains(QRect(at, expected.size()))) return false;
  return Matches(Rgb(picture), at.x(), at.y(), Rgb(expected));
}

std::vector<QPoint> PixelsOfColour(const QImage& pictureIn, QRgb colour) {
  const QImage picture = Rgb(pictureIn);
  std::vector<QPoint> found;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if ((picture.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) found.emplace_back(x, y);
  return found;
}
