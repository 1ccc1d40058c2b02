#pragma once
// The web player's own pictures: the bar's buttons (light glyphs on the
// bar's dark grey), the pause mark laid over a paused movie, and the hand
// cursor (on the page grey, which the control makes transparent). Which
// picture a row holds follows from its id.
#include <QPainter>

#include "widgets/skin_table.h"

void DrawPlayerGlyph(QPainter& painter, const SkinPicture& row);
