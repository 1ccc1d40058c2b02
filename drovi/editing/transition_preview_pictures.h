#pragma once
// The two pictures every transition preview shows, A (the application's first
// preview picture) and B (its second), each scaled once by nearest neighbour
// to the previews' 146 x 96, whatever size the files had. The pictures come
// from files a user may replace or delete: when either is missing, empty or
// not 24-bit, both are left out and every preview stays blank (it still takes
// clicks and choices).
#include <QImage>

#include <cstdint>
#include <span>
#include <vector>

class CDibImage;

inline constexpr int kTransitionPreviewWidth = 146;
inline constexpr int kTransitionPreviewHeight = 96;

class CTransitionPreviewPictures {
 public:
  // Blank.
  CTransitionPreviewPictures() = default;
  CTransitionPreviewPictures(const CDibImage& a, const CDibImage& b);

  bool IsBlank() const { return m_a.empty(); }
  // 24-bit bottom-up pictures of kTransitionPreviewWidth x
  // kTransitionPreviewHeight (rows of DibStride(146, 24) bytes); empty when
  // blank.
  std::span<const uint8_t> A() const { return m_a; }
  std::span<const uint8_t> B() const { return m_b; }

 private:
  std::vector<uint8_t> m_a;
  std::vector<uint8_t> m_b;
};

// A 24-bit picture scaled to width x height by nearest neighbour (pixel (x, y)
// from the top takes the source pixel at the editing side's running positions
// of x and y), as a bottom-up DIB pixel block; empty when the picture is
// empty or not 24-bit, or a size is not positive.
std::vector<uint8_t> ScaleDibPicture(const CDibImage& picture, int width, int height);

// A preview picture (146 x 96, as A() and B() hold them) as a top-down QImage
// to paint; a null image when the bytes are too few.
QImage TransitionPreviewImage(std::span<const uint8_t> picture);
