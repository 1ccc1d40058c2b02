/*
 * Keeps settings in INI-style text: bracketed sections, name=value lines with backslash escapes,
 * and # or ; comment lines, with section and value names matched lowercased. CSettingsKey::Open
 * copies the first matching section from the user file or from the machine files in XDG order, and
 * queries answer from that copy. Each Set rereads the file, changes one value and rewrites the
 * whole file.
 */
#include "platform/settings_store.h"

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/regular_file_read.h"

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

namespace settings_store {

namespace {

// Also drops a trailing carriage return, so files with CRLF line ends parse the same.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

std::string EnvOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::string(value) : fallback;
}

constexpr const char* kFileName = "orvanta/registry.conf";

}  // namespace

std::string UserFile() {
  return paths::WithTrailingSlash(EnvOr("XDG_CONFIG_HOME", paths::HomeFolder() + ".config")) +
         kFileName;
}

// Joins one file path per nonempty folder in XDG_CONFIG_DIRS with colons; for example, "/a::/b"
// gives two paths, under /a and /b. Open splits this list on colons again.
std::string MachineFiles() {
  std::string list;
  std::stringstream dirs(EnvOr("XDG_CONFIG_DIRS", "/etc/xdg"));
  for (std::string dir; std::getline(dirs, dir, ':');) {
    if (dir.empty()) continue;
    if (!list.empty()) list += ':';
    list += paths::WithTrailingSlash(dir) + kFileName;
  }
  return list;
}

// Only backslash, newline and carriage return are escaped, which is enough to keep each value on
// one line.
std::string Escape(std::string_view value) {
  std::string out;
  for (char c : value) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

// A backslash before any other character yields that character; a lone trailing backslash is kept.
std::string Unescape(std::string_view value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) {
      const char next = value[++i];
      out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    } else {
      out += value[i];
    }
  }
  return out;
}

Sections Parse(std::string_view text) {
  Sections sections;
  std::map<std::string, std::string>* current = nullptr;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    // With no newline left, end is npos, so the rest becomes the line and text becomes empty,
    // ending the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    // A section line selects its map, creating it if needed; a repeated section merges into the
    // earlier one, and later values win.
    if (line.front() == '[' && line.back() == ']') {
      current = &sections[Lower(Trim(line.substr(1, line.size() - 2)))];
      continue;
    }
    const size_t equals = line.find('=');
    // Lines before any section, or without '=', are ignored. Only the name is trimmed, so spaces
    // just after '=' stay part of the value.
    if (current == nullptr || equals == std::string_view::npos) continue;
    (*current)[Lower(Trim(line.substr(0, equals)))] = Unescape(line.substr(equals + 1));
  }
  return sections;
}

std::string Format(const Sections& sections) {
  std::string out;
  for (const auto& [key, values] : sections) {
    out += "[" + key + "]\n";
    for (const auto& [name, value] : values) out += name + "=" + Escape(value) + "\n";
    out += "\n";
  }
  return out;
}

}  // namespace settings_store

namespace {

// A store holds a few keys; a file far larger, or one that is no regular
// file (a pipe, a device, a folder), is no store and is passed over.
constexpr std::size_t kMaxStoreBytes = 4u << 20;

ERegularFileRead ReadFile(const std::string& path, std::string* text) {
  return ReadRegularFile(path, kMaxStoreBytes, text);
}

// Replaces the store whole, so a crash never leaves half a store behind.
bool WriteStoreFile(const std::string& path, const std::string& text) {
  return paths::MakeFolder(paths::FolderOf(path)) && WriteFileAtomically(path, text);
}

}  // namespace

// A missing, oversized or unreadable file is skipped and the next one tried. Only the user scope
// can create a key that no file holds yet.
bool CSettingsKey::Open(SettingsScope scope, std::string_view keyPath, bool create) {
  Close();
  const std::string key = Lower(keyPath);
  std::vector<std::string> files;
  if (scope == SettingsScope::User) {
    files.push_back(settings_store::UserFile());
  } else {
    std::stringstream list(settings_store::MachineFiles());
    for (std::string file; std::getline(list, file, ':');) files.push_back(file);
  }
  for (const std::string& file : files) {
    std::string text;
    if (ReadFile(file, &text) != ERegularFileRead::kRead) continue;
    settings_store::Sections sections = settings_store::Parse(text);
    auto found = sections.find(key);
    if (found == sections.end()) continue;
    // Only the first file holding the section counts; later machine files are not merged into it.
    m_values = std::move(found->second);
    m_file = file;
    m_key = key;
    m_open = true;
    return true;
  }
  if (create && scope == SettingsScope::User) {
    m_file = files.front();
    m_key = key;
    m_open = true;
    return true;
  }
  return false;
}

void CSettingsKey::Close() {
  m_open = false;
  m_file.clear();
  m_key.clear();
  m_values.clear();
}

std::optional<std::string> CSettingsKey::QueryString(std::string_view name) const {
  if (!m_open) return std::nullopt;
  auto found = m_values.find(Lower(name));
  if (found == m_values.end()) return std::nullopt;
  return found->second;
}

std::optional<std::uint32_t> CSettingsKey::QueryNumber(std::string_view name) const {
  const std::optional<std::string> text = QueryString(name);
  if (!text || text->empty()) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  // Base 0 accepts decimal, 0x hex or leading-zero octal, so "0x10" and "16" both give 16.
  // Trailing text, a value above 32 bits, an empty value or a leading minus give nothing.
  const unsigned long long value = std::strtoull(text->c_str(), &end, 0);
  if (errno != 0 || end == nullptr || *end != '\0' || value > 0xFFFFFFFFull ||
      text->front() == '-')
    return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

bool CSettingsKey::SetString(std::string_view name, std::string_view value) {
  if (!m_open) return false;
  std::string text;
  // A missing file starts empty; a file that cannot be read is left alone.
  const ERegularFileRead read = ReadFile(m_file, &text);
  if (read != ERegularFileRead::kRead && read != ERegularFileRead::kMissing) return false;
  settings_store::Sections sections = settings_store::Parse(text);
  sections[m_key][Lower(name)] = std::string(value);
  if (!WriteStoreFile(m_file, settings_store::Format(sections))) return false;
  // The copy is refreshed only after the write succeeds, and from the merged sections, so it also
  // picks up names written to this key in the file meanwhile.
  m_values = sections[m_key];
  return true;
}

bool CSettingsKey::SetNumber(std::string_view name, std::uint32_t value) {
  return SetString(name, std::to_string(value));
}
