/*
 * Writes the OBJECT tag by concatenation: the start tag with codebase, class id and size, then one
 * PARAM per property in a fixed order, then the end tag. Only codebase, Src, Link and LinkScript
 * pass through EscapeTagAttribute. Numbers are written with std::to_string.
 */
#include "droviplayer/object_tag_text.h"

#include "platform/product.h"
#include "platform/work_folders.h"

std::string EscapeTagAttribute(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

namespace {

// One PARAM element: <PARAM NAME="name" value="value">
std::string Param(const char* name, const std::string& value) {
  return std::string("<PARAM NAME=\"") + name + "\" value=\"" + value + "\">";
}

std::string Param(const char* name, long value) { return Param(name, std::to_string(value)); }

}  // namespace

std::string ObjectTagText(const PlayerProperties& p, const std::string& codebase) {
  std::string tag = "<OBJECT NAME=\"DroView\" codebase=\"" + EscapeTagAttribute(codebase) +
                    "\" CLASSID=\"CLSID:" + kPlayerClassId + "\" width=\"" + std::to_string(p.width) +
                    "\" height=\"" + std::to_string(p.height + 12) + "\">";
  tag += " " + Param("Width", p.width);
  tag += " " + Param("Height", p.height);
  tag += " " + Param("Src", EscapeTagAttribute(p.src));
  tag += Param("Web", p.web);  // the tag has never had a blank here
  // Take is always written as 1, whatever the properties hold.
  tag += " " + Param("Take", "1");
  tag += " " + Param("Subnail", p.subnail);
  tag += " " + Param("Protect", p.protect);
  tag += " " + Param("Link", EscapeTagAttribute(p.link));
  tag += " " + Param("LinkNum", p.linkNum);
  tag += " " + Param("LinkScript", EscapeTagAttribute(p.linkScript));
  tag += " </OBJECT> ";
  return tag;
}

std::string ObjectTagText(const PlayerProperties& properties) {
  return ObjectTagText(properties, work_folders::PlayerCodebase());
}
