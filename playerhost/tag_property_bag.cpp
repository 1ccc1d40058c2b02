/*
 * Scans the PARAMs in order and compares lengths before qstrnicmp. qstrnicmp looks only at
 * name.size() characters, so without the length check "SRCX" would match "SRC".
 */
#include "playerhost/tag_property_bag.h"

#include <QByteArray>

std::optional<std::string> CTagPropertyBag::Read(std::string_view name) const {
  for (const auto& [key, value] : m_params)
    if (key.size() == name.size() &&
        qstrnicmp(key.data(), name.data(), static_cast<qsizetype>(name.size())) == 0)
      return value;
  return std::nullopt;
}
