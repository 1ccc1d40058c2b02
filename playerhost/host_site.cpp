/*
 * Classifies the addresses a control asks the page to navigate to and acts on them. Script text
 * goes to the print callback, and http, https and file addresses go to the desktop opener. Other
 * schemes are dropped. An address without a valid scheme, such as "f(10)", counts as script.
 */
#include "playerhost/host_site.h"

#include <cctype>

#include "platform/desktop.h"

namespace {

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// The lower-cased scheme of "scheme:rest" (a letter, then letters, digits,
// '+', '-' or '.'), empty when the address has none.
std::string SchemeOf(std::string_view address) {
  const size_t colon = address.find(':');
  // A colon at the start gives no scheme, so ":x" is script text.
  if (colon == std::string_view::npos || colon == 0) return std::string();
  // A scheme must start with a letter, so "1x:y" also becomes script text.
  if (!std::isalpha(static_cast<unsigned char>(address[0]))) return std::string();
  for (char c : address.substr(0, colon))
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
      return std::string();
  return LowerAscii(address.substr(0, colon));
}

}  // namespace

Navigation ClassifyNavigation(std::string_view address) {
  address = Trimmed(address);
  // A blank address classifies as kIgnored through the default Navigation.
  if (address.empty()) return {};
  const std::string scheme = SchemeOf(address);
  if (scheme.empty()) return {NavigationKind::kScript, std::string(address)};
  if (scheme == "javascript") {
    // Adding one skips the colon. "javascript:  f(1) " yields "f(1)", and "javascript:" alone is
    // ignored.
    const std::string_view script = Trimmed(address.substr(scheme.size() + 1));
    if (script.empty()) return {};
    return {NavigationKind::kScript, std::string(script)};
  }
  if (scheme == "http" || scheme == "https" || scheme == "file")
    return {NavigationKind::kDesktop, std::string(address)};
  return {NavigationKind::kIgnored, std::string(address)};
}

void CHostSite::Navigate(const std::string& address) {
  const Navigation navigation = ClassifyNavigation(address);
  switch (navigation.kind) {
    case NavigationKind::kScript:
      m_print("script: " + navigation.target);
      break;
    case NavigationKind::kDesktop:
      ::OpenOnDesktop(navigation.target);
      break;
    case NavigationKind::kIgnored:
      break;
  }
}

void CHostSite::OpenOnDesktop(const std::string& address) { ::OpenOnDesktop(address); }
