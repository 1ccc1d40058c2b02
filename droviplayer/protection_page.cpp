#include "droviplayer/protection_page.h"

#include "platform/text_encoding.h"

namespace {

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

ProtectionPage Failed(const char* text) {
  ProtectionPage page;
  page.statusText = text;
  return page;
}

// A cursor over the page that finds "<" and ">" in turn.
class CTagReader {
 public:
  explicit CTagReader(std::string_view text) : m_text(text) {}

  // Skips past the next "<" and reads the tag name up to the following ">".
  bool NextTagName(std::string_view* name) {
    const std::size_t open = m_text.find('<', m_at);
    if (open == std::string_view::npos) return false;
    const std::size_t close = m_text.find('>', open + 1);
    if (close == std::string_view::npos) return false;
    *name = m_text.substr(open + 1, close - open - 1);
    m_at = close + 1;
    return true;
  }

  // The text from here to the next "<", after which the cursor stands.
  bool ValueToNextTag(std::string_view* value) {
    const std::size_t open = m_text.find('<', m_at);
    if (open == std::string_view::npos) return false;
    *value = m_text.substr(m_at, open - m_at);
    m_at = open + 1;
    return true;
  }

 private:
  std::string_view m_text;
  std::size_t m_at = 0;
};

}  // namespace

ProtectionPage ParseProtectionPage(std::string_view page) {
  if (page.size() >= kProtectionPageLimit) return Failed(kProtectionSyntaxText);
  page = page.substr(0, page.find('\0'));
  CTagReader reader(page);
  std::string_view name;
  if (!reader.NextTagName(&name)) return Failed(kProtectionSyntaxText);
  if (Upper(name) != "SRC") return Failed(kProtectionNoSrcText);
  std::string_view src;
  if (!reader.ValueToNextTag(&src)) return Failed(kProtectionSyntaxText);
  // The "<" that ended the address opens its closing tag; the next tag is MSG.
  if (!reader.NextTagName(&name)) return Failed(kProtectionSyntaxText);
  if (Upper(name) != "MSG") return Failed(kProtectionNoMsgText);
  std::string_view message;
  if (!reader.ValueToNextTag(&message)) return Failed(kProtectionSyntaxText);

  ProtectionPage result;
  result.src = std::string(src);
  result.message = FileTextToUtf8(message);
  if (Upper(src) == "ERROR") {
    result.statusText = result.message;
  } else {
    result.failed = false;
  }
  return result;
}
