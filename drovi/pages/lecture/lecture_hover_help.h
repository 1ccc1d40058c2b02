#pragma once
// The lecture recorder page's hover help: for each control, the caption
// shown in the balloon tip and the description shown in the help box.
#include <span>

#include "drovi/recording/movie_record_help.h"

// The 12 pairs, in table order.
std::span<const HoverHelp> LectureHoverHelp();
// The pair of an identifier, or nullptr for controls without help (1003
// among them).
const HoverHelp* FindLectureHoverHelp(int id);
