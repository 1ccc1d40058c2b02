#pragma once
// The font of the suite's windows and dialogs: the Korean font
// (platform/fonts.h) at 12 pixels, the size every dialog's layout is made for.
#include <QFont>

QFont KoreanUiFont();
