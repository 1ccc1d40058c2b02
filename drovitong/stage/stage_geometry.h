#pragma once
// Where the stage sits in its view and how the selection rectangle maps to
// a placement's position, in view pixels; no widgets.
//
// The stage area is height + 20 pixels tall; the stage is drawn at x = 30,
// y = (area height − height) ÷ 4. The selection rectangle of a placement at
// (x, y) of a width × height picture is (x + 30, y + stage y) to
// (x + 30 + width, y + stage y + height).
#include <cstdint>

struct StageRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const StageRect&) const = default;
};

struct StagePoint {
  int x = 0, y = 0;
  bool operator==(const StagePoint&) const = default;
};

struct StageGeometry {
  static constexpr int kStageLeft = 30;
  static constexpr int kAreaExtra = 20;
  // The view's background, COLORREF 0x00BBGGRR.
  static constexpr std::uint32_t kBackground = 0xDADECE;
  // The selection outline: yellow (0x00FFFF), 3 pixels, no fill.
  static constexpr std::uint32_t kSelectionColour = 0x00FFFF;
  static constexpr int kSelectionPen = 3;

  int width = 0;
  int height = 0;

  int AreaHeight() const { return height + kAreaExtra; }
  int StageTop() const { return (AreaHeight() - height) / 4; }
  StagePoint Origin() const { return {kStageLeft, StageTop()}; }
  // The selection rectangle of a picture placed at (x, y).
  StageRect SelectionOf(int x, int y, int pictureWidth, int pictureHeight) const;
  // The placement position a selection rectangle stands for.
  StagePoint PositionOf(const StageRect& selection) const;
};
