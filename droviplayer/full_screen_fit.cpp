/*
 * Places the movie as large as fits on the screen by comparing the two scale factors and keeping
 * the smaller.
 */
#include "droviplayer/full_screen_fit.h"

FullScreenRect FitFullScreen(int movieWidth, int movieHeight, int screenWidth, int screenHeight) {
  if (movieWidth <= 0 || movieHeight <= 0) return {0, 0, screenWidth, screenHeight};
  const float e = static_cast<float>(screenWidth) / static_cast<float>(movieWidth);
  const float g = static_cast<float>(screenHeight) / static_cast<float>(movieHeight);
  FullScreenRect rect;
  // For 400 × 400 on 1024 × 768, e is 2.56 and g is 1.92, so the height fills 768, the width is
  // 768 and left is (1024 − 768) / 2 = 128.
  if (e >= g) {
    const float width = static_cast<float>(movieWidth) * g;
    rect.height = screenHeight;
    rect.width = static_cast<int>(width);
    rect.left = (screenWidth - rect.width) / 2;
  } else {
    const float height = static_cast<float>(movieHeight) * e;
    rect.width = screenWidth;
    rect.height = static_cast<int>(height);
    rect.top = (screenHeight - rect.height) / 2;
  }
  return rect;
}
