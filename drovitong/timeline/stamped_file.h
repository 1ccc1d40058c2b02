#pragma once
// The time-stamped names of the files DroviTong makes (audio objects,
// picture blocks): "<folder><tag><year>-<month>-<day>-[<hour>][<minute>][<second>]<extension>",
// e.g. "[DROVI]2024-3-9-[14][5][7].qvo". Two files made in one second must
// not meet: a file is only ever created new, and a taken name gets "(2)",
// "(3)" … before its extension.
#include <ctime>
#include <string>
#include <string_view>

std::string StampedFileName(const std::string& folder, std::string_view tag, std::string_view extension,
                            const std::tm& time);

// The local time now.
std::tm LocalTimeNow();

// Creates path, or the first free "(n)" variant of it, for reading and
// writing, never opening a file that exists. The descriptor (close-on-exec),
// with madePath set; −1 (errno set) when no file could be made.
int CreateNewFile(const std::string& path, std::string& madePath);

// The n-th name tried for path: path itself for 1, else "(n)" put before
// its extension ("a.qvo", 2 -> "a(2).qvo").
std::string NumberedPath(const std::string& path, int n);
