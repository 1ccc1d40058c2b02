#pragma once
// Where the full-screen window places the movie: as large as the screen
// allows at the movie's own shape, centred, the rest black. The ratios and
// their products are taken in single precision, so a 400 × 400 movie on a
// 1024 × 768 screen fills 768 × 768 rather than 767.

struct FullScreenRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  bool operator==(const FullScreenRect&) const = default;
};

// The movie's rectangle on a screenWidth × screenHeight screen. A movie
// without a size covers the whole screen.
FullScreenRect FitFullScreen(int movieWidth, int movieHeight, int screenWidth, int screenHeight);
