#pragma once
// A small SAMI subtitle file (UTF-8) for tests of everything that shows
// captions. Two classes, each with a style rule:
//   KRCC, named "한국어":  1000 "안녕하세요", 3000 "주황\r\n둘째 줄" in (255, 128, 0),
//                         5000 " " (&nbsp;), still (255, 128, 0)
//   ENCC, named " English": 1000 "Hello", 3000 "Orange\r\nsecond line",
//                         5000 " "; the colour carries over from the KRCC
//                         caption before it: (255, 128, 0) from 3000 on.
// Captions before 3000 are white.
#include <string>

std::string TwoClassSamiText();
