#pragma once
// An OBJECT tag's PARAM values as the property bag a control reads at its
// creation. Names compare without regard to ASCII case; the first PARAM of a
// name counts.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "droviplayer/player_interfaces.h"

class CTagPropertyBag final : public IPropertyBag {
 public:
  explicit CTagPropertyBag(std::vector<std::pair<std::string, std::string>> params)
      : m_params(std::move(params)) {}

  std::optional<std::string> Read(std::string_view name) const override;

 private:
  std::vector<std::pair<std::string, std::string>> m_params;
};
