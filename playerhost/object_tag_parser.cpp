/*
 * Scans page text tag by tag without building a tree. ParseHostPage walks from each '<', skips
 * comments, reads OBJECT and PARAM attributes through ReadAttributes, and takes the first TITLE's
 * text. The only state carried across tags is the open OBJECT: PARAM tags attach to it and
 * "</object>" clears it. Attribute values and title text pass through DecodeHtmlEntities, which
 * leaves any reference it cannot resolve as written. ParseHostPageBytes adds encoding conversion
 * in front, and ReadHostPage adds a size-limited file read.
 */
#include "playerhost/object_tag_parser.h"

#include <cstdint>
#include <string>
#include <iterator>

#include "platform/leading_number.h"
#include "platform/regular_file_read.h"
#include "platform/text_encoding.h"

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

bool StartsIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameIgnoringCase(text.substr(0, prefix.size()), prefix);
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The character of "#NN" or "#xNN" (without '&' and ';'), if it is one.
std::optional<uint32_t> NumericReference(std::string_view body) {
  // This needs '#' and at least one more character. "#x" passes here but fails the empty check
  // once the prefix is removed.
  if (body.size() < 2 || body[0] != '#') return std::nullopt;
  body.remove_prefix(1);
  int base = 10;
  if (body[0] == 'x' || body[0] == 'X') {
    base = 16;
    body.remove_prefix(1);
  }
  if (body.empty() || body.size() > 8) return std::nullopt;
  uint32_t code = 0;
  for (char c : body) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    code = code * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
    // Checking after each digit stops the value before it can overflow, since 0x10FFFF is the
    // largest code point. For example, "#x110000" is refused at its last digit.
    if (code > 0x10FFFF) return std::nullopt;
  }
  // Zero and UTF-16 surrogate values are not characters, so such a reference stays literal.
  if (code == 0 || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
  return code;
}

// The tag's attributes: name (lower-cased) and decoded value, from the text
// after the tag name up to the closing '>'. *end is set past the '>', or to
// the text's end when the tag is not closed.
std::vector<std::pair<std::string, std::string>> ReadAttributes(std::string_view text, size_t pos,
                                                                size_t* end) {
  std::vector<std::pair<std::string, std::string>> attributes;
  while (pos < text.size()) {
    while (pos < text.size() && (IsBlank(text[pos]) || text[pos] == '/')) ++pos;
    if (pos >= text.size()) break;
    if (text[pos] == '>') {
      *end = pos + 1;
      return attributes;
    }
    const size_t nameStart = pos;
    // A name runs up to a blank, '=', '>' or '/'. An attribute without '=' keeps an empty value.
    while (pos < text.size() && !IsBlank(text[pos]) && text[pos] != '=' && text[pos] != '>' &&
           text[pos] != '/')
      ++pos;
    std::string name;
    for (char c : text.substr(nameStart, pos - nameStart)) name += LowerAscii(c);
    size_t look = pos;
    while (look < text.size() && IsBlank(text[look])) ++look;
    std::string value;
    if (look < text.size() && text[look] == '=') {
      pos = look + 1;
      while (pos < text.size() && IsBlank(text[pos])) ++pos;
      if (pos < text.size() && (text[pos] == '"' || text[pos] == '\'')) {
        const char quote = text[pos];
        // An unclosed quote takes the rest of the text as the value and leaves the tag without a
        // '>'.
        const size_t close = text.find(quote, pos + 1);
        const size_t valueEnd = close == std::string_view::npos ? text.size() : close;
        value = DecodeHtmlEntities(text.substr(pos + 1, valueEnd - pos - 1));
        pos = close == std::string_view::npos ? text.size() : close + 1;
      } else {
        const size_t valueStart = pos;
        while (pos < text.size() && !IsBlank(text[pos]) && text[pos] != '>') ++pos;
        value = DecodeHtmlEntities(text.substr(valueStart, pos - valueStart));
      }
    }
    // A stray '=' with no name before it yields an empty name, which is dropped together with its
    // value.
    if (!name.empty()) attributes.emplace_back(std::move(name), std::move(value));
  }
  *end = text.size();
  return attributes;
}

const std::string* Attribute(const std::vector<std::pair<std::string, std::string>>& attributes,
                             std::string_view name) {
  // The first match is returned, so a repeated attribute keeps its first value.
  for (const auto& [key, value] : attributes)
    if (key == name) return &value;
  return nullptr;
}

std::optional<int> SizeAttribute(const std::vector<std::pair<std::string, std::string>>& attributes,
                                 std::string_view name) {
  const std::string* value = Attribute(attributes, name);
  return value == nullptr ? std::nullopt : LeadingDecimal(*value);
}

// "CLSID:{ID}" or "clsid:ID" to "ID" (braces and blanks around it dropped);
// empty for anything else.
std::string ClassIdOf(const std::string* value) {
  if (value == nullptr) return std::string();
  std::string_view id = Trimmed(*value);
  if (!StartsIgnoringCase(id, "clsid:")) return std::string();
  // Six is the length of "clsid:". For example, " CLSID: {AB-12} " becomes "AB-12".
  id.remove_prefix(6);
  while (!id.empty() && (IsBlank(id.front()) || id.front() == '{')) id.remove_prefix(1);
  while (!id.empty() && (IsBlank(id.back()) || id.back() == '}')) id.remove_suffix(1);
  return std::string(id);
}

// The tag name starting at pos (just after '<'), letters and digits, and an
// optional leading '/'.
std::string_view TagName(std::string_view text, size_t pos) {
  size_t end = pos;
  // The '/' stays in the returned name, so closing tags compare against "/object" and "/title".
  if (end < text.size() && text[end] == '/') ++end;
  while (end < text.size() && ((text[end] >= 'a' && text[end] <= 'z') ||
                               (text[end] >= 'A' && text[end] <= 'Z') ||
                               (text[end] >= '0' && text[end] <= '9')))
    ++end;
  return text.substr(pos, end - pos);
}

}  // namespace

std::string DecodeHtmlEntities(std::string_view text) {
  static constexpr std::pair<std::string_view, char> kNamed[] = {
      {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}};
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t amp = text.find('&', pos);
    if (amp == std::string_view::npos) break;
    out.append(text.substr(pos, amp - pos));
    const size_t semicolon = text.find(';', amp + 1);
    bool decoded = false;
    // The body must be at most ten characters. "&#x10FFFF;" fits, while a longer run is copied
    // with a literal '&'.
    if (semicolon != std::string_view::npos && semicolon - amp <= 11) {
      const std::string_view body = text.substr(amp + 1, semicolon - amp - 1);
      for (const auto& [name, c] : kNamed)
        if (SameIgnoringCase(body, name)) {
          out += c;
          decoded = true;
        }
      if (!decoded)
        if (const std::optional<uint32_t> code = NumericReference(body)) {
          AppendUtf8(out, *code);
          decoded = true;
        }
    }
    if (decoded) {
      pos = semicolon + 1;
    } else {
      // An undecoded '&' is copied and scanning resumes just after it. So "&&amp;" gives "&&".
      out += '&';
      pos = amp + 1;
    }
  }
  out.append(text.substr(pos));
  return out;
}

HostPage ParseHostPage(std::string_view text) {
  HostPage page;
  bool haveTitle = false;
  ObjectTag* open = nullptr;
  size_t pos = 0;
  while ((pos = text.find('<', pos)) != std::string_view::npos) {
    // A comment hides any tags inside it, and an unclosed comment ends the scan.
    if (text.substr(pos, 4) == "<!--") {
      const size_t close = text.find("-->", pos + 4);
      if (close == std::string_view::npos) break;
      pos = close + 3;
      continue;
    }
    const std::string_view name = TagName(text, pos + 1);
    const size_t attributesStart = pos + 1 + name.size();
    if (SameIgnoringCase(name, "object")) {
      size_t end = text.size();
      const auto attributes = ReadAttributes(text, attributesStart, &end);
      // open points into page.objects. A later emplace_back may reallocate, but only here, and
      // open is replaced right after.
      ObjectTag& object = page.objects.emplace_back();
      object.classId = ClassIdOf(Attribute(attributes, "classid"));
      object.width = SizeAttribute(attributes, "width");
      object.height = SizeAttribute(attributes, "height");
      open = &object;
      pos = end;
    } else if (SameIgnoringCase(name, "param")) {
      size_t end = text.size();
      const auto attributes = ReadAttributes(text, attributesStart, &end);
      const std::string* paramName = Attribute(attributes, "name");
      // A PARAM needs an open OBJECT and a name; a missing value becomes an empty string.
      if (open != nullptr && paramName != nullptr) {
        const std::string* value = Attribute(attributes, "value");
        open->params.emplace_back(*paramName, value == nullptr ? std::string() : *value);
      }
      pos = end;
    } else if (SameIgnoringCase(name, "/object")) {
      open = nullptr;
      pos = attributesStart;
    } else if (SameIgnoringCase(name, "title") && !haveTitle) {
      size_t end = text.size();
      ReadAttributes(text, attributesStart, &end);
      size_t close = end;
      // Searches each "</" until one names /title, advancing two characters after a miss. With no
      // "</title>" the title runs to the end of the text.
      while ((close = text.find("</", close)) != std::string_view::npos &&
             !SameIgnoringCase(TagName(text, close + 1), "/title"))
        close += 2;
      const size_t titleEnd = close == std::string_view::npos ? text.size() : close;
      page.title = DecodeHtmlEntities(Trimmed(text.substr(end, titleEnd - end)));
      haveTitle = true;
      pos = titleEnd;
    } else {
      // Other tags resume just after their name, so a '<' inside their attributes is found again
      // as a tag start.
      pos = attributesStart;
    }
  }
  return page;
}

HostPage ParseHostPageBytes(std::string_view bytes) {
  return ParseHostPage(FileTextToUtf8(StripUtf8Bom(bytes)));
}

std::optional<HostPage> ReadHostPage(const std::string& path) {
  // A page is a few kilobytes of HTML; a far larger file is no page.
  constexpr std::size_t kMaxPageBytes = 16u << 20;
  std::string bytes;
  // Any outcome other than kRead gives nullopt.
  if (ReadRegularFile(path, kMaxPageBytes, &bytes) != ERegularFileRead::kRead) return std::nullopt;
  return ParseHostPageBytes(bytes);
}
