// The environment that ctest gives every test: the sanitizers' options with
// their suppression files, and the source folder the fixtures are read from.
// A test run that lost one of them would pass or fail for the wrong reasons.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The path after "suppressions=" in a sanitizer's option string.
std::string SuppressionFile(const std::string& options) {
  const std::string key = "suppressions=";
  const size_t start = options.find(key);
  if (start == std::string::npos) return "";
  const size_t end = options.find(':', start);
  return options.substr(start + key.size(), end == std::string::npos ? std::string::npos : end - start - key.size());
}

struct SanitizerOption {
  const char* variable;
  const char* mustContain;
  bool namesSuppressionFile;
};

const SanitizerOption kSanitizerOptions[] = {
    {"ASAN_OPTIONS", "detect_leaks=1", false},
    {"LSAN_OPTIONS", "suppressions=", true},
    {"UBSAN_OPTIONS", "halt_on_error=1", false},
    {"TSAN_OPTIONS", "suppressions=", true},
};

}  // namespace

TEST(TestEnvironment, EverySanitizerOptionReachesTheTest) {
  for (const SanitizerOption& option : kSanitizerOptions) {
    SCOPED_TRACE(option.variable);
    const std::string value = Variable(option.variable);
    EXPECT_NE(value.find(option.mustContain), std::string::npos) << "'" << value << "'";
    if (option.namesSuppressionFile) {
      EXPECT_TRUE(std::filesystem::is_regular_file(SuppressionFile(value))) << value;
    }
  }
}

TEST(TestEnvironment, SourceFolderAndDriversAreSet) {
  EXPECT_TRUE(std::filesystem::is_regular_file(Variable("ORVANTA_SOURCE_DIR") + "/CMakeLists.txt"))
      << "ORVANTA_SOURCE_DIR='" << Variable("ORVANTA_SOURCE_DIR") << "'";
  EXPECT_EQ(Variable("SDL_AUDIODRIVER"), "dummy");
  EXPECT_EQ(Variable("QT_QPA_PLATFORM"), "offscreen");
}
