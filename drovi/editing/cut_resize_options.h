#pragma once
// The cut/resize dialog's arithmetic: the new size kept in proportion when
// asked, always rounded down to multiples of 4, and the checks that refuse a
// size the encoder cannot take or a cut that ends before it starts.
#include <string>

struct CutResizeSize {
  int width = 0;
  int height = 0;
};

// With keepProportions a new side of 0 counts as 1, then pw = (int)(new width
// / current width x 100 + 0.5), ph likewise, and both sides become the
// current ones x min(pw, ph) / 100. Either way both are rounded down to a
// multiple of 4.
CutResizeSize CutResizeOutputSize(CutResizeSize current, CutResizeSize wanted, bool keepProportions);

// The reason a choice is refused (empty when it is fine): a side below 16
// after rounding, or a cut whose end is not after its start.
std::string CutResizeRefusal(CutResizeSize output, bool cut, double startSeconds, double endSeconds);

inline constexpr const char* kCutResizeSizeRefusal = "가로와 세로는 16 이상이어야 합니다.";
inline constexpr const char* kCutResizeCutRefusal = "끝 시간은 시작 시간보다 커야 합니다.";
