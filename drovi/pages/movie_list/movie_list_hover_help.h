#pragma once
// The movie list page's hover help: the caption its balloon shows and the
// description its information line shows for each button.
#include "drovi/recording/hover_help.h"

// The help of a control id, or null when the id has none.
const HoverHelp* FindMovieListHoverHelp(int id);
