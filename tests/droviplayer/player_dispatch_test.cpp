/*
 * Tests CPlayerDispatch in the two steps a script host takes. GetIDsOfNames turns a method name
 * into a DISPID. Invoke then checks the argument count and types and calls the matching method on
 * the IDroviPlayerMethods object the dispatch was built on. CRecordingMethods logs each call, so
 * every test can check that exactly one method, or none, was reached and what result came back. A
 * refused name leaves the out value unwritten, and a refused call reaches no method.
 */
#include "droviplayer/player_dispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "droviplayer/player_identity.h"

namespace {

// Records each call by method name; methods with a result answer with their DISPID × 100.
class CRecordingMethods final : public IDroviPlayerMethods {
 public:
  // Names in call order. Tests that expect one call per case build a fresh object for each case,
  // so nothing carries over between cases.
  std::vector<std::string> calls;
  // Stays -1 until SetPos runs, then holds the position SetPos was given.
  long lastPos = -1;

  long GetTakeTotal() override { return Call("GetTakeTotal", 100); }
  void Play() override { Call("Play", 0); }
  void Pause() override { Call("Pause", 0); }
  void SetPos(long pos) override {
    lastPos = pos;
    Call("SetPos", 0);
  }
  long GetTotalTime() override { return Call("GetTotalTime", 500); }
  long GetCurrentPos() override { return Call("GetCurrentPos", 600); }
  void FullScreen() override { Call("FullScreen", 0); }
  void ShowSubNail() override { Call("ShowSubNail", 0); }
  void SoundOff() override { Call("SoundOff", 0); }
  void SoundOn() override { Call("SoundOn", 0); }

 private:
  // Logs the name and returns the given answer. Void methods pass 0, which is thrown away.
  long Call(const char* name, long answer) {
    calls.emplace_back(name);
    return answer;
  }
};

// Mixed, upper and lower case all map to the same DISPID, so lookup ignores case. The ids run 1 to
// 10 in declaration order.
TEST(PlayerDispatch, NamesInAnyCaseGiveTheirDispIds) {
  CRecordingMethods methods;
  CPlayerDispatch dispatch(methods);
  const struct {
    const char* name;
    long dispid;
  } cases[] = {
      {"GetTakeTotal", 1}, {"play", 2},          {"PAUSE", 3},       {"setpos", 4},
      {"GetTotalTime", 5}, {"getCURRENTpos", 6}, {"FullScreen", 7},  {"showsubnail", 8},
      {"SOUNDOFF", 9},     {"SoundOn", 10},
  };
  for (const auto& c : cases) {
    long dispid = 0;
    EXPECT_EQ(dispatch.GetIDsOfNames(c.name, &dispid), kS_OK) << c.name;
    EXPECT_EQ(dispid, c.dispid) << c.name;
  }
}

TEST(PlayerDispatch, UnknownNamesAreRefused) {
  CRecordingMethods methods;
  CPlayerDispatch dispatch(methods);
  // Each name is empty, is a non-ASCII byte string, or differs from a real name by a trailing
  // space, a missing or extra letter, or a zero in place of a letter. Matching is on the whole
  // name, not a prefix.
  for (const char* name : {"", "Stop", "Play ", "SetPo", "SetPosX", "pos", "Sound0n",
                           "\xED\x94\x8C\xEB\xA0\x88\xEC\x9D\xB4" /* 플레이 */}) {
    // Pre-set to 77 so the test can see that a refused lookup does not write the out value.
    long dispid = 77;
    EXPECT_EQ(dispatch.GetIDsOfNames(name, &dispid), kDISP_E_UNKNOWNNAME) << name;
    EXPECT_EQ(dispid, 77) << name;
  }
}

TEST(PlayerDispatch, EachDispIdCallsItsMethodAndAnswersItsResult) {
  const struct {
    long dispid;
    std::vector<DispVariant> args;
    const char* method;
    DispVariant result;
  } cases[] = {
      {1, {}, "GetTakeTotal", 100L}, {2, {}, "Play", {}},
      {3, {}, "Pause", {}},          {4, {42L}, "SetPos", {}},
      {5, {}, "GetTotalTime", 500L}, {6, {}, "GetCurrentPos", 600L},
      {7, {}, "FullScreen", {}},     {8, {}, "ShowSubNail", {}},
      {9, {}, "SoundOff", {}},       {10, {}, "SoundOn", {}},
  };
  for (const auto& c : cases) {
    CRecordingMethods methods;
    CPlayerDispatch dispatch(methods);
    // Starts as a string so the check below proves Invoke overwrites it, with an empty variant for
    // void methods.
    DispVariant result = std::string("untouched");
    ASSERT_EQ(dispatch.Invoke(c.dispid, c.args, &result), kS_OK) << c.method;
    // Exactly one call, and to the method that matches the DISPID.
    EXPECT_EQ(methods.calls, std::vector<std::string>{c.method});
    EXPECT_EQ(result, c.result) << c.method;
  }
}

// DISPIDs outside 1..10 are unknown members. A wrong count is reported even for a non-numeric
// string, so the count is checked before the types. SetPos needs one whole decimal number that
// fits in 32 bits; an empty variant is refused too.
TEST(PlayerDispatch, CallsThatDoNotFitReachNoMethod) {
  const struct {
    long dispid;
    std::vector<DispVariant> args;
    HResult expected;
  } cases[] = {
      {0, {}, kDISP_E_MEMBERNOTFOUND},
      {11, {}, kDISP_E_MEMBERNOTFOUND},
      {-1, {}, kDISP_E_MEMBERNOTFOUND},
      {2, {1L}, kDISP_E_BADPARAMCOUNT},          // Play takes nothing
      {1, {std::string("x")}, kDISP_E_BADPARAMCOUNT},
      {4, {}, kDISP_E_BADPARAMCOUNT},            // SetPos takes one
      {4, {1L, 2L}, kDISP_E_BADPARAMCOUNT},
      {4, {std::string("abc")}, kDISP_E_TYPEMISMATCH},
      {4, {std::string("12abc")}, kDISP_E_TYPEMISMATCH},
      {4, {std::string("")}, kDISP_E_TYPEMISMATCH},
      {4, {std::string("0x10")}, kDISP_E_TYPEMISMATCH},
      {4, {std::string("1.5")}, kDISP_E_TYPEMISMATCH},
      {4, {std::string("99999999999")}, kDISP_E_TYPEMISMATCH},  // beyond 32 bits
      {4, {DispVariant()}, kDISP_E_TYPEMISMATCH},
  };
  for (const auto& c : cases) {
    CRecordingMethods methods;
    CPlayerDispatch dispatch(methods);
    DispVariant result;
    EXPECT_EQ(dispatch.Invoke(c.dispid, c.args, &result), c.expected) << "dispid " << c.dispid;
    // No rejected call may reach a method.
    EXPECT_TRUE(methods.calls.empty()) << "dispid " << c.dispid;
  }
}

TEST(PlayerDispatch, NumericStringsConvertForALongArgument) {
  const struct {
    const char* text;
    long pos;
  } cases[] = {{"17", 17}, {" 17 ", 17}, {"-3", -3}, {"+8", 8}, {"2147483647", 2147483647L}};
  for (const auto& c : cases) {
    CRecordingMethods methods;
    CPlayerDispatch dispatch(methods);
    // A null result pointer is accepted for a method that has no result.
    ASSERT_EQ(dispatch.Invoke(player_identity::kDispSetPos, {std::string(c.text)}, nullptr), kS_OK)
        << c.text;
    EXPECT_EQ(methods.lastPos, c.pos) << c.text;
  }
}

}  // namespace
