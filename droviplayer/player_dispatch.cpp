/*
 * Carries script calls to the control. GetIDsOfNames finds a name in kMethodNames without regard
 * to ASCII case and gives its index plus one as the DISPID. Invoke checks the DISPID range, the
 * argument count and SetPos's argument type, in that order. It then calls the matching
 * IDroviPlayerMethods method and returns its value, if it has one.
 */
#include "droviplayer/player_dispatch.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "droviplayer/player_identity.h"

namespace {

using namespace player_identity;

// Only A–Z are folded, so bytes outside ASCII must match exactly.
bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool DecimalToLong(const std::string& text, long* value) {
  size_t start = 0;
  size_t end = text.size();
  while (start < end && IsBlank(text[start])) ++start;
  while (end > start && IsBlank(text[end - 1])) --end;
  // An empty or all-blank string is a mismatch.
  if (start == end) return false;
  const std::string digits = text.substr(start, end - start);
  // strtol would also take "0x10" with base 0 and skip inner blanks; base 10
  // and the check that every character was used keep it to plain numbers.
  errno = 0;
  char* stop = nullptr;
  const long long parsed = std::strtoll(digits.c_str(), &stop, 10);
  if (errno != 0 || stop != digits.c_str() + digits.size()) return false;
  // The range is checked on the long long, so "3000000000" is refused even where long has 64 bits.
  if (parsed < INT32_MIN || parsed > INT32_MAX) return false;
  *value = static_cast<long>(parsed);
  return true;
}

}  // namespace

bool DispArgumentToLong(const DispVariant& arg, long* value) {
  if (const long* number = std::get_if<long>(&arg)) {
    *value = *number;
    return true;
  }
  // An empty argument reaches the final false.
  if (const std::string* text = std::get_if<std::string>(&arg)) return DecimalToLong(*text, value);
  return false;
}

HResult CPlayerDispatch::GetIDsOfNames(std::string_view name, long* dispid) const {
  for (size_t i = 0; i < kMethodNames.size(); ++i) {
    if (SameIgnoringAsciiCase(name, kMethodNames[i])) {
      // dispid may be null and the lookup still succeeds; "setpos" matches index 3 and gives
      // DISPID 4.
      if (dispid != nullptr) *dispid = static_cast<long>(i + 1);
      return kS_OK;
    }
  }
  return kDISP_E_UNKNOWNNAME;
}

HResult CPlayerDispatch::Invoke(long dispid, const std::vector<DispVariant>& args,
                                DispVariant* result) {
  if (dispid < 1 || dispid > static_cast<long>(kMethodNames.size()))
    return kDISP_E_MEMBERNOTFOUND;
  // Only SetPos takes an argument, so Play called with one gives kDISP_E_BADPARAMCOUNT.
  const size_t wanted = dispid == kDispSetPos ? 1 : 0;
  if (args.size() != wanted) return kDISP_E_BADPARAMCOUNT;
  long pos = 0;
  // The argument is checked before any method runs, so a mismatch leaves the control untouched.
  if (dispid == kDispSetPos && !DispArgumentToLong(args[0], &pos)) return kDISP_E_TYPEMISMATCH;

  // This stays empty for methods without a value, which gives the empty result.
  DispVariant answer;
  switch (static_cast<EPlayerDispId>(dispid)) {
    case kDispGetTakeTotal: answer = m_methods.GetTakeTotal(); break;
    case kDispPlay: m_methods.Play(); break;
    case kDispPause: m_methods.Pause(); break;
    case kDispSetPos: m_methods.SetPos(pos); break;
    case kDispGetTotalTime: answer = m_methods.GetTotalTime(); break;
    case kDispGetCurrentPos: answer = m_methods.GetCurrentPos(); break;
    case kDispFullScreen: m_methods.FullScreen(); break;
    case kDispShowSubNail: m_methods.ShowSubNail(); break;
    case kDispSoundOff: m_methods.SoundOff(); break;
    case kDispSoundOn: m_methods.SoundOn(); break;
  }
  // A null result drops the answer but the call still succeeds.
  if (result != nullptr) *result = std::move(answer);
  return kS_OK;
}
