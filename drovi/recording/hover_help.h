#pragma once
// A control's hover help on Drovi's pages: the caption its balloon shows and
// the description its help strip or information line shows.
struct HoverHelp {
  int id;
  const char* caption;      // UTF-8
  const char* description;  // UTF-8
};
