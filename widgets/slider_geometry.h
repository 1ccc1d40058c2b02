#pragma once
// The skinned slider's arithmetic, kept apart from the widget. The value runs
// from 0 (thumb at the origin) to the range (thumb at origin + length); the
// page sees the position range − value. A slider whose range or length is 0
// or less is inert: its thumb stays at the origin and nothing moves it.

// How far an arrow key moves the value: Drovi's sliders step length ÷ range,
// DroviTong's range ÷ length (integers, at least 1 either way).
enum class ESliderKeyStep { kLengthOverRange, kRangeOverLength };

struct SliderGeometry {
  int originX = 0;
  int originY = 0;
  int length = 0;  // pixels of travel
  int range = 0;
  bool horizontal = true;
  ESliderKeyStep keyStep = ESliderKeyStep::kLengthOverRange;
};

bool SliderIsInert(const SliderGeometry& slider);

// The thumb's top-left corner for a value.
struct SliderPoint {
  int x;
  int y;
};
SliderPoint SliderThumbAt(const SliderGeometry& slider, int value);

// The value a press at widget coordinates (x, y) sets: the distance from the
// origin along the slider, held to 0 … length, scaled to 0 … range.
int SliderValueAtPointer(const SliderGeometry& slider, int x, int y);

// The value after one arrow key: Up lowers it, Down raises it, by the
// slider's key step, held to 0 … range.
int SliderValueAfterKey(const SliderGeometry& slider, int value, bool up);

// The value 0 … range for a position the page sets.
int SliderValueForPosition(const SliderGeometry& slider, int position);
