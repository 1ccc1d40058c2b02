/*
 * Converts between a slider's value, its thumb's pixel offset, pointer presses, arrow keys and
 * page positions; each function checks SliderIsInert first, so none divides by a zero range or
 * length.
 */
#include "widgets/slider_geometry.h"

#include <algorithm>

bool SliderIsInert(const SliderGeometry& slider) { return slider.range <= 0 || slider.length <= 0; }

SliderPoint SliderThumbAt(const SliderGeometry& slider, int value) {
  int offset = 0;
  if (!SliderIsInert(slider)) {
    value = std::clamp(value, 0, slider.range);
    // Length 100, range 50, value 20: 100 / 50 × 20 puts the thumb 40 pixels along, truncated
    // toward zero.
    offset = static_cast<int>(static_cast<double>(slider.length) / slider.range * value);
  }
  if (slider.horizontal) return {slider.originX + offset, slider.originY};
  return {slider.originX, slider.originY + offset};
}

int SliderValueAtPointer(const SliderGeometry& slider, int x, int y) {
  if (SliderIsInert(slider)) return 0;
  const int along = slider.horizontal ? x - slider.originX : y - slider.originY;
  const int distance = std::clamp(along, 0, slider.length);
  return static_cast<int>(static_cast<double>(distance) / slider.length * slider.range);
}

int SliderValueAfterKey(const SliderGeometry& slider, int value, bool up) {
  if (SliderIsInert(slider)) return value;
  // With length 100 and range 50, length ÷ range steps by 2, while range ÷ length gives 0 and is
  // raised to 1.
  const int step = std::max(1, slider.keyStep == ESliderKeyStep::kRangeOverLength ? slider.range / slider.length
                                                                                 : slider.length / slider.range);
  // Widened so that adding the step cannot overflow before the clamp.
  const long long next = static_cast<long long>(value) + (up ? -step : step);
  return static_cast<int>(std::clamp<long long>(next, 0, slider.range));
}

int SliderValueForPosition(const SliderGeometry& slider, int position) {
  if (SliderIsInert(slider)) return 0;
  // Range 50 and position 30 give value 20.
  return static_cast<int>(std::clamp<long long>(static_cast<long long>(slider.range) - position, 0, slider.range));
}
