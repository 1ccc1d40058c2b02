#pragma once
// The settings store: keys named by backslash paths ("Software\drovi") hold
// named string and number values.
//
// Each scope is one text file:
//   user scope     $XDG_CONFIG_HOME/orvanta/registry.conf (default ~/.config)
//   machine scope  <dir>/orvanta/registry.conf for each dir of $XDG_CONFIG_DIRS
//                  (default /etc/xdg); the first file that holds the key wins
// The file is a list of sections, "[Software\drovi]", each followed by
// "name=value" lines; '\' and line breaks inside values are escaped as "\\",
// "\n" and "\r". Key and value names compare without regard to ASCII case, as
// registry names do. Files are read on every open, so a change made by
// another program (or a test's environment) is seen at once.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

enum class SettingsScope { User, Machine };

class CSettingsKey {
 public:
  // Opens an existing key; with create, a missing user-scope key is made.
  // Returns false when the key does not exist in that scope.
  bool Open(SettingsScope scope, std::string_view keyPath, bool create = false);
  void Close();
  bool IsOpen() const { return m_open; }

  std::optional<std::string> QueryString(std::string_view name) const;
  // A number value; a value that is not a decimal or 0x-hex number reads as missing.
  std::optional<std::uint32_t> QueryNumber(std::string_view name) const;

  // Writes the value to the key's file at once. False when the file cannot be
  // written (or the key is not open).
  bool SetString(std::string_view name, std::string_view value);
  bool SetNumber(std::string_view name, std::uint32_t value);

  // The file that holds this key (for messages and tests).
  const std::string& FilePath() const { return m_file; }

 private:
  bool m_open = false;
  std::string m_file;
  std::string m_key;
  std::map<std::string, std::string> m_values;  // lower-cased name -> value
};

namespace settings_store {

// The file of the user scope, and the machine-scope files in search order.
std::string UserFile();
std::string MachineFiles();  // ':'-separated

// Parses a store file's text: section (lower-cased) -> name (lower-cased) -> value.
using Sections = std::map<std::string, std::map<std::string, std::string>>;
Sections Parse(std::string_view text);
std::string Format(const Sections& sections);

std::string Escape(std::string_view value);
std::string Unescape(std::string_view value);

}  // namespace settings_store
