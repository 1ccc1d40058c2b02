#pragma once
// The rendered effects, pure: each frame of a start or end effect drawn
// from copies of the object's picture and of the screen under it, with the
// compositing routines, in single precision. Pictures are in the frame form
// (three bytes a pixel, the bottom row first); "centred" and rows count
// from the picture's top. Stretched pictures are drawn opaque, nearest
// neighbour.
#include <cstdint>
#include <span>
#include <vector>

struct EffectPictures {
  int width = 0;  // the object's picture size, which every frame has
  int height = 0;
  std::vector<std::uint8_t> object;  // the object's picture
  std::vector<std::uint8_t> under;   // the previous screen (start) or the background (end)
  bool transparent = false;          // the object's pure black shows what is under it
};

// The frames a rendered effect makes at fps: fps, 2 × fps for start effect
// 3, and 0 for an index that renders nothing.
int StartEffectFrameCount(int effect, int fps);
int EndEffectFrameCount(int effect, int fps);
// Draws frame k into out (width × height × 3 bytes). False, out untouched,
// when the effect renders nothing, k is outside its frames or the pictures
// do not have the size they claim.
bool RenderStartEffectFrame(int effect, int frame, int fps, const EffectPictures& pictures,
                            std::span<std::uint8_t> out);
bool RenderEndEffectFrame(int effect, int frame, int fps, const EffectPictures& pictures,
                          std::span<std::uint8_t> out);

// Copies the rectangle (x, y, width, height) of a stage (the frame form,
// top-left origin for x and y) into out; the part off the stage is black.
void ReadBackRectangle(std::span<const std::uint8_t> stage, int stageWidth, int stageHeight, int x, int y,
                       int width, int height, std::span<std::uint8_t> out);
