#pragma once
// The movie-recording page's hover help: for each skinned button, the caption
// shown in the balloon tip and the description shown in the help strip.
#include <span>

#include "drovi/recording/hover_help.h"

// The 21 pairs, in table order.
std::span<const HoverHelp> MovieRecordHoverHelp();
// The pair of an identifier, or nullptr for controls without help.
const HoverHelp* FindMovieRecordHoverHelp(int id);
