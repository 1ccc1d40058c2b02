#pragma once
// The whiteboard's tool cursors, drawn in the skin: pen, line, box, circle and
// highlighter; every other tool has the arrow.
#include <QCursor>

#include <cstdint>

// The skin picture of a tool's cursor, or 0 for the arrow.
int ToolCursorPicture(uint32_t tool);
QCursor ToolCursor(uint32_t tool);
