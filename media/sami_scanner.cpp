#include "media/sami_scanner.h"

#include <cctype>

#include "platform/text_encoding.h"

namespace {

constexpr size_t kNone = std::string_view::npos;
// Longest entity name read after "&" ("#x10FFFF" fits).
constexpr size_t kMaxEntityName = 10;

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
bool IsNameChar(char c) { return IsAlnum(c) || c == '_' || c == '-'; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

// Where keyword (upper case) first occurs in text at or after from, letters in
// any case; kNone when it does not.
size_t FindNoCase(std::string_view text, std::string_view keyword, size_t from = 0) {
  if (keyword.size() > text.size()) return kNone;
  for (size_t i = from; i + keyword.size() <= text.size(); ++i)
    if (EqualsNoCase(text.substr(i, keyword.size()), keyword)) return i;
  return kNone;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Upper(c);
  return out;
}

// The value of attribute name (upper case) in the inside of a tag (the text
// between "<" and ">"): the name standing as a word, optional spaces, "=",
// optional spaces, then a quoted value or one up to the next space.
bool AttributeValue(std::string_view tag, std::string_view name, std::string_view& value) {
  for (size_t at = FindNoCase(tag, name); at != kNone; at = FindNoCase(tag, name, at + 1)) {
    if (at > 0 && !IsSpace(tag[at - 1])) continue;
    size_t i = at + name.size();
    while (i < tag.size() && IsSpace(tag[i])) ++i;
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && IsSpace(tag[i])) ++i;
    if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
      const size_t close = tag.find(tag[i], i + 1);
      value = tag.substr(i + 1, close == kNone ? kNone : close - i - 1);
      return true;
    }
    size_t end = i;
    while (end < tag.size() && !IsSpace(tag[end])) ++end;
    value = tag.substr(i, end - i);
    return true;
  }
  return false;
}

// The leading letters and digits of a tag's inside: "FONT" for "font color=red",
// "BR" for "br/", "" for a closing tag.
std::string_view TagName(std::string_view tag) {
  size_t end = 0;
  while (end < tag.size() && IsAlnum(tag[end])) ++end;
  return tag.substr(0, end);
}

// A decimal number of ms; values past the 32-bit range stay at its top.
bool ParseTime(std::string_view value, uint32_t& time) {
  if (value.empty() || !std::isdigit(static_cast<unsigned char>(value.front()))) return false;
  uint64_t number = 0;
  for (size_t i = 0; i < value.size() && std::isdigit(static_cast<unsigned char>(value[i])); ++i) {
    number = number * 10 + static_cast<uint64_t>(value[i] - '0');
    if (number > UINT32_MAX) number = UINT32_MAX;
  }
  time = static_cast<uint32_t>(number);
  return true;
}

// "#65" or "#x41": the character, or a space for a control character or a
// number that is no character.
void AppendNumericEntity(std::string& out, std::string_view digits) {
  const bool hex = !digits.empty() && Upper(digits.front()) == 'X';
  if (hex) digits.remove_prefix(1);
  uint64_t code = 0;
  for (char c : digits) {
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (hex && Upper(c) >= 'A' && Upper(c) <= 'F') digit = Upper(c) - 'A' + 10;
    else digit = -1;
    if (digit < 0) { code = 0; break; }
    code = code * (hex ? 16 : 10) + static_cast<uint64_t>(digit);
  }
  if (digits.empty() || code < 0x20 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) out += ' ';
  else AppendUtf8(out, static_cast<uint32_t>(code));
}

// Reads the "&" at text[at]; appends what it stands for and returns the index
// after what it used. "&name;" is an entity; "&nbsp" without ";" is still a
// space; any other "&" stays as it is.
size_t AppendEntity(std::string_view text, size_t at, std::string& out) {
  size_t end = at + 1;
  while (end < text.size() && end - at - 1 < kMaxEntityName && (IsAlnum(text[end]) || text[end] == '#')) ++end;
  const std::string_view name = text.substr(at + 1, end - at - 1);
  if (!name.empty() && end < text.size() && text[end] == ';') {
    if (name.front() == '#') AppendNumericEntity(out, name.substr(1));
    else if (EqualsNoCase(name, "AMP")) out += '&';
    else if (EqualsNoCase(name, "LT")) out += '<';
    else if (EqualsNoCase(name, "GT")) out += '>';
    else if (EqualsNoCase(name, "QUOT")) out += '"';
    else out += ' ';  // &nbsp; and every other named entity
    return end + 1;
  }
  if (name.size() >= 4 && EqualsNoCase(name.substr(0, 4), "NBSP")) {
    out += ' ';
    return at + 5;
  }
  out += '&';
  return at + 1;
}

}  // namespace

CSamiScanner::CSamiScanner(std::string_view text) : m_text(text) { ReadStyles(); }

bool CSamiScanner::Next(SSamiCaption& caption) {
  const size_t sync = FindNoCase(m_text, "<SYNC", m_cursor);
  if (sync == kNone) {
    m_cursor = m_text.size();
    return false;
  }
  // The SYNC tag ends at the next ">"; a "<" before it means the tag never closed.
  const size_t syncEnd = m_text.find_first_of("<>", sync + 1);
  std::string_view start;
  if (syncEnd == kNone || m_text[syncEnd] != '>' || !AttributeValue(m_text.substr(sync + 1, syncEnd - sync - 1), "START", start) ||
      !ParseTime(start, caption.startTime)) {
    m_cursor = m_text.size();
    return false;
  }
  const std::string_view syncTag = m_text.substr(sync + 1, syncEnd - sync - 1);

  size_t next = FindNoCase(m_text, "<SYNC", syncEnd + 1);
  if (next == kNone) next = m_text.size();
  std::string_view body = m_text.substr(syncEnd + 1, next - syncEnd - 1);
  m_cursor = next;

  // The class: the SYNC tag's own, else that of the first tag in the caption
  // that names one (the text follows that tag), else the previous caption's.
  std::string_view className;
  if (AttributeValue(syncTag, "CLASS", className)) {
    m_className = className;
  } else {
    for (size_t open = body.find('<'); open != kNone; open = body.find('<', open + 1)) {
      const size_t close = body.find('>', open);
      if (close == kNone) break;
      if (AttributeValue(body.substr(open + 1, close - open - 1), "CLASS", className)) {
        m_className = className;
        body.remove_prefix(close + 1);
        break;
      }
      open = close;
    }
  }

  caption.className = m_className;
  caption.text = CaptionText(body);
  caption.color = m_color;
  return true;
}

std::string CSamiScanner::CaptionText(std::string_view body) {
  std::string text;
  size_t i = 0;
  while (i < body.size()) {
    const char c = body[i];
    if (c == '<') {
      const size_t close = body.find('>', i);
      if (close == kNone) break;  // an unclosed tag ends the caption
      const std::string_view tag = body.substr(i + 1, close - i - 1);
      const std::string_view name = TagName(tag);
      if (EqualsNoCase(name, "FONT")) HandleFontTag(tag);
      else if (EqualsNoCase(name, "BR")) text += "\r\n";
      i = close + 1;
    } else if (c == '&') {
      i = AppendEntity(body, i, text);
    } else {
      if (c != '\r' && c != '\n') text += c;
      ++i;
    }
  }
  return text;
}

void CSamiScanner::HandleFontTag(std::string_view tag) {
  std::string_view value;
  if (AttributeValue(tag, "COLOR", value)) m_color = CaptionColorFromValue(value, m_color);
}

std::string CSamiScanner::StyleName(std::string_view className) const {
  const auto found = m_styleNames.find(Upper(className));
  return found == m_styleNames.end() ? std::string() : found->second;
}

void CSamiScanner::ReadStyles() {
  // The style sheet stands in the file's head, before the first caption.
  const size_t firstSync = FindNoCase(m_text, "<SYNC");
  const std::string_view head = m_text.substr(0, firstSync);
  size_t i = 0;
  while ((i = head.find('.', i)) != kNone) {
    size_t end = i + 1;
    while (end < head.size() && IsNameChar(head[end])) ++end;
    const std::string_view selector = head.substr(i + 1, end - i - 1);
    size_t open = end;
    while (open < head.size() && IsSpace(head[open])) ++open;
    if (selector.empty() || open >= head.size() || head[open] != '{') {
      i = end > i + 1 ? end : i + 1;
      continue;
    }
    size_t close = head.find('}', open);
    if (close == kNone) close = head.size();
    const std::string_view rule = head.substr(open + 1, close - open - 1);
    const size_t name = FindNoCase(rule, "NAME:");
    if (name != kNone) {
      const size_t valueEnd = rule.find_first_of(";\r\n", name + 5);
      m_styleNames.emplace(Upper(selector), std::string(rule.substr(name + 5, valueEnd == kNone ? kNone : valueEnd - name - 5)));
    }
    i = close;
  }
}
