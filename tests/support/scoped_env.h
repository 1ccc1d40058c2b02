#pragma once
// Sets (or unsets) an environment variable for the life of the object.
#include <optional>
#include <string>

class CScopedEnv {
 public:
  CScopedEnv(std::string name, std::optional<std::string> value);
  ~CScopedEnv();
  CScopedEnv(const CScopedEnv&) = delete;
  CScopedEnv& operator=(const CScopedEnv&) = delete;

 private:
  std::string m_name;
  std::optional<std::string> m_old;
};
