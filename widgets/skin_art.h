#pragma once
// Draws one row of the skin table: the picture the generator writes as PNG.
// Captions are drawn in the Korean font (platform/fonts.h), so a Qt GUI
// application must exist.
#include <QImage>

#include "widgets/skin_table.h"

// A 32-bit RGB picture of the row's size.
QImage DrawSkinPicture(const SkinPicture& row);
