/*
 * Checks LeadingDecimal against a table. Leading blanks and tabs are skipped, a sign is read and
 * trailing text is ignored. An empty string, a non-digit start, a sign apart from its digits or a
 * value beyond int gives no value.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/leading_number.h"

namespace {

struct NumberCase {
  const char* text;
  std::optional<int> value;
};

const NumberCase kNumberCases[] = {
    {"1002", 1002},         {"1002\r\n", 1002},    {"  \t1500 new", 1500},
    {"-3", -3},             {"+7", 7},             {"0", 0},
    {"", std::nullopt},     {"x1", std::nullopt},  {"<html>1002", std::nullopt},
    {"- 1", std::nullopt},  {"99999999999999999999", std::nullopt},
    {"2147483647", 2147483647},
};

class LeadingDecimalTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(LeadingDecimalTest, ReadsLikeScanfPercentD) {
  EXPECT_EQ(LeadingDecimal(GetParam().text), GetParam().value) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, LeadingDecimalTest, ::testing::ValuesIn(kNumberCases));

}  // namespace
