#pragma once
// Opening documents and web pages with the desktop's own programs (the shell's
// "open" verb). Tests replace the handler to see what would have been opened.
#include <functional>
#include <string>
#include <string_view>

using DesktopOpenHandler = std::function<bool(const std::string&)>;

// Opens a URL ("http://...") or a local file path; returns false when nothing
// could be started.
bool OpenOnDesktop(std::string_view urlOrPath);

// Installs the handler and returns the one it replaces (empty: the desktop's).
DesktopOpenHandler SetDesktopOpenHandler(DesktopOpenHandler handler);
