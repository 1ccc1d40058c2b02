#pragma once
// The movie list page's hover help: the caption its balloon shows and the
// description its information line shows for each button.
struct HoverHelp {
  int id;
  const char* caption;      // UTF-8
  const char* description;  // UTF-8
};

// The help of a control id, or null when the id has none.
const HoverHelp* FindMovieListHoverHelp(int id);
