// Player properties the tag tests share: a page's usual settings, the same
// page behind a protection page, and one whose texts need escaping.
#pragma once

#include "droviplayer/player_properties.h"

inline PlayerProperties TagPageProperties() {
  PlayerProperties p;
  p.width = 640;
  p.height = 400;
  p.src = "http://host/a.qmv";
  p.web = 1;
  p.take = 1;
  p.subnail = 5;
  p.protect = 0;
  p.link = "10,20,";
  p.linkNum = 2;
  p.linkScript = "f";
  return p;
}

inline PlayerProperties TagProtectedProperties() {
  PlayerProperties p = TagPageProperties();
  p.protect = 1;
  p.src = "http://host/protect.html";  // the page's Src, not the movie the protection page names
  return p;
}

inline PlayerProperties TagQuotedProperties() {
  PlayerProperties p = TagPageProperties();
  p.src = "http://host/a.qmv?x=\"1\"&y=<2>";
  p.linkScript = "go(\"a&b\")";
  return p;
}
