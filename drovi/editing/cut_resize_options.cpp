/*
 * Works out the dialog's output size and the reason, if any, to refuse it; CutResizeRefusal checks
 * the size CutResizeOutputSize returns.
 */
#include "drovi/editing/cut_resize_options.h"

#include <algorithm>

namespace {

int RoundDownTo4(int side) { return side / 4 * 4; }

}  // namespace

CutResizeSize CutResizeOutputSize(CutResizeSize current, CutResizeSize wanted, bool keepProportions) {
  CutResizeSize output = wanted;
  if (keepProportions && current.width > 0 && current.height > 0) {
    const int width = std::max(wanted.width, 1);
    const int height = std::max(wanted.height, 1);
    // Adding 0.5 rounds to the nearest percent: 640x480 wanted as 320x300 gives pw 50, ph 63, p
    // 50, so the output is 320x240.
    const int pw = static_cast<int>(static_cast<double>(width) / current.width * 100 + 0.5);
    const int ph = static_cast<int>(static_cast<double>(height) / current.height * 100 + 0.5);
    const int p = std::min(pw, ph);
    output = {current.width * p / 100, current.height * p / 100};
  }
  return {RoundDownTo4(output.width), RoundDownTo4(output.height)};
}

std::string CutResizeRefusal(CutResizeSize output, bool cut, double startSeconds, double endSeconds) {
  if (output.width < 16 || output.height < 16) return kCutResizeSizeRefusal;
  if (cut && !(endSeconds > startSeconds)) return kCutResizeCutRefusal;
  return {};
}
