#pragma once
// The skin pictures compiled into the programs (resources/skin/, drawn from
// the skin table). A program says once which set it uses; every lookup then
// gives the picture of an id, or a plain grey picture of the size asked for
// when the id has none.
#include <QImage>
#include <QSize>

#include "widgets/skin_table.h"

// The set SkinBitmap(id, size) reads; Drovi's unless the program says otherwise.
void SetSkinProgram(ESkinProgram program);
ESkinProgram CurrentSkinProgram();

// The picture of an id at its own size; a missing id gives a grey picture of
// `size` (a null picture when that size is empty).
QImage SkinBitmap(ESkinProgram program, int id, QSize size);
QImage SkinBitmap(int id, QSize size);

// The grey that stands for a missing picture.
inline constexpr unsigned kMissingSkinGrey = 0xC0C0C0;
