#pragma once
// Fonts. The suite's dialogs, captions and board files name fonts such as
// "돋움" and "굴림"; the installed Korean font (Nanum) serves those names, and
// DejaVu Sans serves "Arial Black". Call once after the Qt application object exists.
void InstallKoreanFontSubstitutes();

// The family that serves Korean text ("NanumGothic" when installed).
const char* KoreanFontFamily();

// The family that serves "Arial Black" (drawn with the black weight).
const char* LatinDisplayFontFamily();
