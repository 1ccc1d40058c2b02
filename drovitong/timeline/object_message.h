#pragma once
// The load messages of the timeline objects: a Korean text with the file's
// path in place of its "%s", shown in the suite's message box.
#include <string>
#include <string_view>

std::string TextWithPath(std::string_view format, std::string_view path);
void ShowObjectMessage(std::string_view format, std::string_view path);
