#pragma once
// The font of the suite's windows and dialogs: the Korean font
// (platform/fonts.h) at the 12-pixel size of the old dialog font.
#include <QFont>

QFont KoreanUiFont();
