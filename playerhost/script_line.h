#pragma once
// The host's stand-in for a page script: a line such as "Play" or
// "SetPos 30" calls the control's method of that name through its dispatch
// interface, as a script would.
#include <string>
#include <string_view>
#include <vector>

#include "droviplayer/player_interfaces.h"

struct ScriptCall {
  std::string name;
  // Words after the name: whole decimal numbers as longs, others as strings.
  std::vector<DispVariant> args;
};

// The call of a line; an empty name for a blank line.
ScriptCall ParseScriptLine(std::string_view line);

// Runs the line on target and gives what the host prints: "Name = value" for
// a result, the result code's name ("DISP_E_UNKNOWNNAME") for a failed call,
// nothing for a blank line or a method without a result.
std::string RunScriptLine(IDispatchTarget* target, std::string_view line);

// Printed when the page has no control to call.
inline constexpr const char* kNoScriptTargetText = "스크립트를 받을 개체가 페이지에 없습니다.";
