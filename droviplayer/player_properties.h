#pragma once
// The control's persistent properties, as a page's OBJECT tag sets them.
// Every long defaults to 1, every string to the one-character text "\x01".
#include <string>

class IPropertyBag;

struct PlayerProperties {
  long width = 1;       // movie width W; the control is W wide
  long height = 1;      // movie height H; the control is H + 12 high
  std::string src = "\x01";  // as the page set it (the protection page's address with Protect 1)
  long web = 1;         // 1: download Src while playing; 0: a local file
  long take = 1;        // 1: the tag button opens the tag dialog
  long subnail = 1;     // thumbnails wanted
  long protect = 1;     // 1: Src names a protection page
  long linkNum = 1;     // entries in Link
  std::string link = "\x01";        // link times in seconds, each followed by a comma
  std::string linkScript = "\x01";  // the script function called at each link time
};

// Reads the properties from the bag in their exchange order; a long that does
// not parse keeps its default.
PlayerProperties ReadPlayerProperties(const IPropertyBag& bag);
