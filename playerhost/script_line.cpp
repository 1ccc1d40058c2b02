/*
 * Turns a script line into a method call on a dispatch target. ParseScriptLine splits the line at
 * spaces, tabs, CR and LF, keeps the first word as the name and types each later word.
 * RunScriptLine then looks the name up with GetIDsOfNames, invokes it with those arguments and
 * formats a long or string result as text.
 */
#include "playerhost/script_line.h"

#include <cerrno>
#include <cstdlib>

#include "playerhost/player_library.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A word that is a whole decimal number of a long.
bool WholeNumber(const std::string& word, long* value) {
  if (word.empty()) return false;
  errno = 0;
  char* end = nullptr;
  // Base 10 only, so "0x10" or "1.5" stop early at a non-digit and stay strings. A word beyond
  // long's range sets errno and also stays a string.
  const long number = std::strtol(word.c_str(), &end, 10);
  if (errno != 0 || end == word.c_str() || *end != '\0') return false;
  *value = number;
  return true;
}

}  // namespace

ScriptCall ParseScriptLine(std::string_view line) {
  std::vector<std::string> words;
  size_t pos = 0;
  while (pos < line.size()) {
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    const size_t start = pos;
    while (pos < line.size() && !IsBlank(line[pos])) ++pos;
    if (pos > start) words.emplace_back(line.substr(start, pos - start));
  }
  ScriptCall call;
  if (words.empty()) return call;
  call.name = words.front();
  for (size_t i = 1; i < words.size(); ++i) {
    long number = 0;
    if (WholeNumber(words[i], &number)) call.args.emplace_back(number);
    else call.args.emplace_back(words[i]);
  }
  return call;
}

std::string RunScriptLine(IDispatchTarget* target, std::string_view line) {
  const ScriptCall call = ParseScriptLine(line);
  if (call.name.empty()) return std::string();
  if (target == nullptr) return kNoScriptTargetText;
  long dispid = 0;
  HResult code = target->GetIDsOfNames(call.name, &dispid);
  if (code != kS_OK) return HResultName(code);
  DispVariant result;
  code = target->Invoke(dispid, call.args, &result);
  if (code != kS_OK) return HResultName(code);
  // Any other kind of result gives no text, the same as a method that returns nothing.
  if (const long* number = std::get_if<long>(&result))
    return call.name + " = " + std::to_string(*number);
  if (const std::string* text = std::get_if<std::string>(&result)) return call.name + " = " + *text;
  return std::string();
}
