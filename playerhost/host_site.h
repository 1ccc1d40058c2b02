#pragma once
// The page's side of a control: there is no script engine, so a script
// address is printed ("script: f(10)"), and web and file addresses open with
// the desktop's programs.
#include <functional>
#include <string>
#include <string_view>

#include "droviplayer/player_interfaces.h"

enum class NavigationKind {
  kScript,   // "javascript:f(10)", or an address without a scheme ("f(10)")
  kDesktop,  // http:, https: and file: addresses
  kIgnored,  // empty, or any other scheme
};

struct Navigation {
  NavigationKind kind = NavigationKind::kIgnored;
  std::string target;  // the script text without "javascript:", or the address
};

Navigation ClassifyNavigation(std::string_view address);

class CHostSite final : public IControlSite {
 public:
  // print gets each line the host writes to its standard output.
  explicit CHostSite(std::function<void(const std::string&)> print) : m_print(std::move(print)) {}

  void Navigate(const std::string& address) override;
  void OpenOnDesktop(const std::string& address) override;

 private:
  std::function<void(const std::string&)> m_print;
};
