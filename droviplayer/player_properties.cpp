#include "droviplayer/player_properties.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "droviplayer/player_interfaces.h"

namespace {

constexpr long kLargestSide = 4096;

// The whole text must be a decimal number within 32 bits (blanks around it
// allowed); anything else leaves the default.
void ReadLong(const IPropertyBag& bag, const char* name, long* value) {
  const std::optional<std::string> text = bag.Read(name);
  if (!text) return;
  const char* begin = text->c_str();
  char* stop = nullptr;
  errno = 0;
  const long long parsed = std::strtoll(begin, &stop, 10);
  if (stop == begin || errno != 0 || parsed < INT32_MIN || parsed > INT32_MAX) return;
  while (*stop == ' ' || *stop == '\t') ++stop;
  if (*stop != '\0') return;
  *value = static_cast<long>(parsed);
}

void ReadString(const IPropertyBag& bag, const char* name, std::string* value) {
  if (std::optional<std::string> text = bag.Read(name)) *value = std::move(*text);
}

// A movie side the control cannot be: it counts as 1, as an unset one does.
void KeepSideInRange(long* side) {
  if (*side < 1 || *side > kLargestSide) *side = 1;
}

}  // namespace

PlayerProperties ReadPlayerProperties(const IPropertyBag& bag) {
  PlayerProperties p;
  ReadLong(bag, "Width", &p.width);
  ReadLong(bag, "Height", &p.height);
  ReadString(bag, "Src", &p.src);
  ReadLong(bag, "Web", &p.web);
  ReadLong(bag, "Take", &p.take);
  ReadLong(bag, "Subnail", &p.subnail);
  ReadLong(bag, "Protect", &p.protect);
  ReadLong(bag, "LinkNum", &p.linkNum);
  ReadString(bag, "Link", &p.link);
  ReadString(bag, "LinkScript", &p.linkScript);
  KeepSideInRange(&p.width);
  KeepSideInRange(&p.height);
  return p;
}
