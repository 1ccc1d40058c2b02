#pragma once
// The OBJECT tags of a web page, as the host reads them: every OBJECT in any
// case with its class id, size and PARAM name/value pairs, and the page's
// TITLE. Attribute values may be double-quoted, single-quoted or bare; the
// entities &amp; &lt; &gt; &quot; and &#NN; (also &#xNN;) are decoded.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct ObjectTag {
  // The id after "CLSID:" without braces or blanks; empty when the tag has no
  // CLASSID or its value does not start with "CLSID:".
  std::string classId;
  // The width and height attributes as their leading decimal numbers.
  std::optional<int> width;
  std::optional<int> height;
  // The PARAM tags inside the OBJECT, in page order, decoded.
  std::vector<std::pair<std::string, std::string>> params;
};

struct HostPage {
  std::string title;  // the first TITLE's text, decoded and trimmed
  std::vector<ObjectTag> objects;
};

// Parses UTF-8 page text. An OBJECT without "</OBJECT>" runs to the next
// OBJECT or the end of the text; PARAM tags outside an OBJECT are ignored.
HostPage ParseHostPage(std::string_view utf8Text);

// Page file bytes: UTF-8 (a byte-order mark skipped), else CP949.
HostPage ParseHostPageBytes(std::string_view bytes);

// Reads and parses a page file; nullopt when it cannot be read.
std::optional<HostPage> ReadHostPage(const std::string& path);

// The five entities and numeric references of an attribute value or text.
// A reference to no valid character is left as written.
std::string DecodeHtmlEntities(std::string_view text);
