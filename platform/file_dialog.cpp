/*
 * Dispatches file, colour and font dialog requests to installed handlers. The handlers sit in
 * globals that share one mutex. Each request copies its handler under that lock, runs on the UI
 * thread (waiting there from a worker), and calls the handler outside the lock. For files, ShowNow
 * post-processes every answer: it adds the default extension and asks before a save replaces an
 * existing file. The remaining functions parse the pages' "Description|patterns|" filter strings.
 */
#include "platform/file_dialog.h"

#include <algorithm>

#include <cctype>
#include <filesystem>
#include <mutex>
#include <utility>

#include "platform/message_box.h"
#include "platform/ui_thread.h"

namespace {

std::mutex g_handlerMutex;
FileDialogHandler g_handler;
ColorDialogHandler g_colorHandler;
FontDialogHandler g_fontHandler;

// Copies the handler while the mutex is held, so callers invoke the copy without holding the lock.
template <typename Handler>
Handler CurrentOf(const Handler& handler) {
  std::lock_guard lock(g_handlerMutex);
  return handler;
}

FileDialogHandler CurrentHandler() { return CurrentOf(g_handler); }

// Installs the new handler and hands back the old one in one locked swap.
template <typename Handler>
Handler Replace(Handler& slot, Handler handler) {
  std::lock_guard lock(g_handlerMutex);
  std::swap(slot, handler);
  return handler;
}

// Runs show on the UI thread (at once when already there); nothing when the
// UI thread could not run it.
template <typename Result, typename Show>
std::optional<Result> OnUiThread(Show show) {
  if (IsUiThread()) return show();
  std::optional<Result> result;
  // result is written through a reference, which is sound because the call waits for show to
  // finish; a false return yields nothing.
  if (!RunOnUiThreadAndWait([&] { result = show(); })) return std::nullopt;
  return result;
}

std::optional<std::string> ShowNow(const FileDialogRequest& request) {
  const FileDialogHandler handler = CurrentHandler();
  if (!handler) return std::nullopt;
  // A "no" to the overwrite question loops back and shows the dialog again. A cancel or an empty
  // path ends with nothing. Example: defaultExtension "AVI 파일" with filter "*.avi" turns
  // "/tmp/clip" into "/tmp/clip.avi", and that final name is the one checked for existence.
  for (;;) {
    std::optional<std::string> path = handler(request);
    if (!path || path->empty()) return std::nullopt;
    if (request.multiSelect) return path;  // existing files, each with its own name
    *path = WithDefaultExtension(*path, DefaultExtensionOf(request.defaultExtension, request.filter));
    if (!request.save || !request.confirmOverwrite) return path;
    std::error_code error;
    // If exists fails, the error code makes it return false, so the path is returned without
    // asking.
    if (!std::filesystem::exists(std::filesystem::path(*path), error)) return path;
    if (ShowMessageBox(OverwriteQuestion(*path), kMessageTitle, MB_YESNO | MB_ICONEXCLAMATION) == IDYES) return path;
  }
}

// Splits on ';', trims spaces and drops empty pieces: "*.avi; *.mpg;" gives "*.avi" and "*.mpg".
// Using <= also processes the piece after the last ';'.
std::vector<std::string> SplitPatterns(std::string_view patterns) {
  std::vector<std::string> result;
  size_t start = 0;
  while (start <= patterns.size()) {
    const size_t end = std::min(patterns.find(';', start), patterns.size());
    std::string pattern(patterns.substr(start, end - start));
    while (!pattern.empty() && pattern.front() == ' ') pattern.erase(pattern.begin());
    while (!pattern.empty() && pattern.back() == ' ') pattern.pop_back();
    if (!pattern.empty()) result.push_back(pattern);
    start = end + 1;
  }
  return result;
}

}  // namespace

std::optional<std::string> ShowFileDialog(const FileDialogRequest& request) {
  return OnUiThread<std::string>([&] { return ShowNow(request); });
}

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler) { return Replace(g_handler, std::move(handler)); }

std::optional<QColor> ShowColorDialog(const QColor& initial) {
  return OnUiThread<QColor>([&]() -> std::optional<QColor> {
    const ColorDialogHandler handler = CurrentOf(g_colorHandler);
    if (!handler) return std::nullopt;
    std::optional<QColor> color = handler(initial);
    if (!color || !color->isValid()) return std::nullopt;
    return color;
  });
}

std::optional<QFont> ShowFontDialog(const QFont& initial) {
  return OnUiThread<QFont>([&]() -> std::optional<QFont> {
    const FontDialogHandler handler = CurrentOf(g_fontHandler);
    if (!handler) return std::nullopt;
    return handler(initial);
  });
}

ColorDialogHandler SetColorDialogHandler(ColorDialogHandler handler) {
  return Replace(g_colorHandler, std::move(handler));
}

FontDialogHandler SetFontDialogHandler(FontDialogHandler handler) { return Replace(g_fontHandler, std::move(handler)); }

std::vector<FileFilter> ParseFileFilter(std::string_view filter) {
  std::vector<FileFilter> filters;
  size_t start = 0;
  // For "AVI (*.avi)|*.avi|All (*.*)|*.*||", this yields two filters and then stops at the final
  // '|', whose description is empty. A description with no '|' after it is dropped.
  while (start < filter.size()) {
    const size_t bar = filter.find('|', start);
    if (bar == std::string_view::npos) break;
    const std::string_view description = filter.substr(start, bar - start);
    if (description.empty()) break;
    const size_t next = std::min(filter.find('|', bar + 1), filter.size());
    filters.push_back({std::string(description), SplitPatterns(filter.substr(bar + 1, next - bar - 1))});
    start = next + 1;
  }
  return filters;
}

std::string CaseInsensitiveGlob(std::string_view pattern) {
  std::string glob;
  for (const char c : pattern) {
    const unsigned char u = static_cast<unsigned char>(c);
    // Letters become a two-case bracket. '*', '?', digits and other bytes pass through unchanged.
    if (std::isalpha(u)) {
      glob += '[';
      glob += static_cast<char>(std::tolower(u));
      glob += static_cast<char>(std::toupper(u));
      glob += ']';
    } else {
      glob += c;
    }
  }
  return glob;
}

std::string DefaultExtensionOf(std::string_view text, std::string_view filter) {
  const auto isWordByte = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  };
  std::size_t end = 0;
  while (end < text.size() && isWordByte(text[end])) ++end;
  const std::string_view extension = text.substr(0, end);
  if (extension.empty()) return {};
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (const FileFilter& each : ParseFileFilter(filter))
    for (const std::string& pattern : each.patterns) {
      // Only patterns exactly "*." plus an extension of the same length are compared, so "*.*"
      // never matches. Text "AVI" with filter "*.avi" gives "avi"; with no match, "AVI" is kept.
      if (pattern.size() != extension.size() + 2 || pattern.rfind("*.", 0) != 0) continue;
      if (std::equal(extension.begin(), extension.end(), pattern.begin() + 2,
                     [&](char a, char b) { return lower(a) == lower(b); }))
        return pattern.substr(2);
    }
  return std::string(extension);
}

std::string WithDefaultExtension(const std::string& path, std::string_view extension) {
  // A trailing '/' names a folder and is left alone. Any dot in the file name counts as an
  // extension: "/tmp/clip" gets ".avi", while "/tmp/a.b" is unchanged.
  if (extension.empty() || path.empty() || path.back() == '/') return path;
  const size_t slash = path.rfind('/');
  const std::string_view name = std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
  if (name.find('.') != std::string_view::npos) return path;
  return path + "." + std::string(extension);
}

std::string OverwriteQuestion(const std::string& path) {
  const size_t slash = path.rfind('/');
  // Puts the file name, without its folder, in front of the fixed question.
  return path.substr(slash == std::string::npos ? 0 : slash + 1) + " 파일이 이미 있습니다.\n바꾸시겠습니까?";
}
