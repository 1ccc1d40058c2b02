#pragma once
// Fonts. The Windows program asked for "돋움" and "굴림"; here the installed
// Korean font (Nanum) serves those names, and DejaVu Sans serves "Arial
// Black". Call once after the Qt application object exists.
void InstallKoreanFontSubstitutes();

// The family that serves Korean text ("NanumGothic" when installed).
const char* KoreanFontFamily();

// The family that serves "Arial Black" (drawn with the black weight).
const char* LatinDisplayFontFamily();
