// The script stand-in: a line names a method and its arguments, the answer is
// the result or the name of the failure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "playerhost/player_library.h"
#include "playerhost/script_line.h"

namespace {

// A dispatch target with two methods: "GetCurrentPos" answers 12, "SetPos"
// takes one long and "Title" answers a string.
class CTwoMethods final : public IDispatchTarget {
 public:
  // Each known name maps to a fixed dispid. Any other name leaves *dispid untouched and answers
  // kDISP_E_UNKNOWNNAME, which the "Stop" case expects.
  HResult GetIDsOfNames(std::string_view name, long* dispid) const override {
    if (name == "GetCurrentPos") *dispid = 6;
    else if (name == "SetPos") *dispid = 4;
    else if (name == "Title") *dispid = 20;
    else return kDISP_E_UNKNOWNNAME;
    return kS_OK;
  }
  // Every dispid is recorded before its arguments are checked, so calls also holds rejected calls.
  // The result is reset to empty first, so SetPos leaves no value, and the test expects an empty
  // answer for "SetPos 30".
  HResult Invoke(long dispid, const std::vector<DispVariant>& args, DispVariant* result) override {
    calls.push_back(dispid);
    result->emplace<std::monostate>();
    if (dispid == 6) {
      if (!args.empty()) return kDISP_E_BADPARAMCOUNT;
      *result = 12L;
    } else if (dispid == 4) {
      if (args.size() != 1) return kDISP_E_BADPARAMCOUNT;
      // A word that is not a number arrives as a string, so "SetPos thirty" stops here with the
      // type mismatch.
      if (!std::holds_alternative<long>(args[0])) return kDISP_E_TYPEMISMATCH;
      lastPos = std::get<long>(args[0]);
    } else if (dispid == 20) {
      *result = std::string("제목");
    }
    return kS_OK;
  }
  std::vector<long> calls;
  long lastPos = -1;
};

TEST(ScriptLineParse, SplitsNameAndArguments) {
  struct Case {
    const char* line;
    std::string name;
    std::vector<DispVariant> args;
  };
  // Spaces, tabs and a trailing \r are trimmed. A token that reads wholly as a long becomes a
  // long. "3x", and a number beyond the range of long, stay strings.
  const Case cases[] = {
      {"Play", "Play", {}},
      {"  SetPos   30 \r", "SetPos", {30L}},
      {"SetPos -5", "SetPos", {-5L}},
      {"SetPos 3x", "SetPos", {std::string("3x")}},
      {"SetPos 99999999999999999999", "SetPos", {std::string("99999999999999999999")}},
      {"Go 1 two 3", "Go", {1L, std::string("two"), 3L}},
      {"", "", {}},
      {" \t ", "", {}},
  };
  for (const Case& c : cases) {
    const ScriptCall call = ParseScriptLine(c.line);
    EXPECT_EQ(call.name, c.name) << c.line;
    EXPECT_EQ(call.args, c.args) << c.line;
  }
}

TEST(ScriptLineRun, PrintsResultsAndFailureNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"GetCurrentPos", "GetCurrentPos = 12"},
      {"Title", "Title = 제목"},
      {"SetPos 30", ""},
      {"Stop", "DISP_E_UNKNOWNNAME"},
      {"SetPos", "DISP_E_BADPARAMCOUNT"},
      {"SetPos thirty", "DISP_E_TYPEMISMATCH"},
      {"GetCurrentPos 1", "DISP_E_BADPARAMCOUNT"},
      {"", ""},
  };
  // A fresh target for each case, so calls and lastPos never carry over from one line to the next.
  for (const auto& [line, answer] : cases) {
    CTwoMethods target;
    EXPECT_EQ(RunScriptLine(&target, line), answer) << line;
  }
  // Checks that the argument reached Invoke as the long 30, not only that the answer was empty.
  CTwoMethods target;
  RunScriptLine(&target, "SetPos 30");
  EXPECT_EQ(target.lastPos, 30);
}

TEST(ScriptLineRun, WithoutAControlSaysSo) {
  // With no target, a non-blank line answers kNoScriptTargetText, while a blank line still answers
  // empty.
  EXPECT_EQ(RunScriptLine(nullptr, "Play"), kNoScriptTargetText);
  EXPECT_EQ(RunScriptLine(nullptr, "   "), "");
}

// Known codes print by name and others as hex. HResultHex pads to eight digits, so kS_OK gives
// "0x00000000".
TEST(HResultText, KnownNamesElseHex) {
  EXPECT_EQ(HResultName(kS_OK), "S_OK");
  EXPECT_EQ(HResultName(kDISP_E_UNKNOWNNAME), "DISP_E_UNKNOWNNAME");
  EXPECT_EQ(HResultName(kSELFREG_E_CLASS), "SELFREG_E_CLASS");
  EXPECT_EQ(HResultName(static_cast<HResult>(0x80004005u)), "0x80004005");
  EXPECT_EQ(HResultHex(kS_OK), "0x00000000");
  EXPECT_EQ(HResultHex(kSELFREG_E_TYPELIB), "0x80040200");
}

}  // namespace
