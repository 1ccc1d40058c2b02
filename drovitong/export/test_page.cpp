/*
 * The page's bytes are built as a string and written atomically. The player host is then started
 * through a replaceable start function, which is held under a mutex. Each failure shows a message
 * box and returns its own result.
 */
#include "drovitong/export/test_page.h"

#include <cstring>
#include <mutex>

#include "drovitong/timeline/object_message.h"
#include "platform/atomic_file.h"
#include "platform/child_process.h"
#include "platform/message_box.h"
#include "platform/product.h"
#include "platform/work_folders.h"

namespace {

constexpr const char* kLineEnd = "\r\n";

// The value is inserted as given; Src receives the escaped movie text.
std::string Param(const char* name, const std::string& value) {
  return std::string("<PARAM NAME=\"") + name + "\" value=\"" + value + "\"> " + kLineEnd;
}

// The host is left running when it started: CChildProcess hands it to the
// reaper.
std::optional<std::string> StartInstalledHost(const std::string& page) {
  const std::optional<std::string> host = work_folders::ProgramPath(kPlayerHostProgramName);
  // When no host program is found, the ENOENT text is the reason.
  if (!host) return std::string(std::strerror(ENOENT));
  CChildProcess child;
  if (!child.Start(*host, {page})) return *host + ": " + std::strerror(child.StartError());
  return std::nullopt;
}

std::mutex g_startMutex;
PlayerHostStart g_start;

// A copy is returned under the lock, so the start runs outside it. An empty g_start falls back to
// StartInstalledHost.
PlayerHostStart CurrentStart() {
  std::scoped_lock lock(g_startMutex);
  return g_start ? g_start : PlayerHostStart(StartInstalledHost);
}

}  // namespace

std::string EscapeHtmlText(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  // For example, a&"b becomes a&amp;&quot;b; other characters, single quotes included, pass
  // unchanged.
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      default: escaped += c; break;
    }
  }
  return escaped;
}

std::string TestPageBytes(const TestPageValues& values, const std::string& codebase) {
  const std::string movie = EscapeHtmlText(values.movie);
  std::string page;
  page += "<HTML><HEAD><TITLE>" + movie + "</TITLE></HEAD><BODY>" + kLineEnd;
  page += std::string("<OBJECT NAME=\"DroView\" ") + kLineEnd;
  page += "codebase=\"" + codebase + "\" " + kLineEnd;
  page += std::string("CLASSID=\"CLSID:") + kPlayerClassId + "\" " + kLineEnd;
  // The tag height is 12 more than the movie: 400 gives 412.
  page += "width=\"" + std::to_string(values.width) + "\" height=\"" + std::to_string(values.height + 12) + "\"> " +
          kLineEnd;
  page += Param("Width", std::to_string(values.width));
  page += Param("Height", std::to_string(values.height));
  page += Param("Src", movie);
  page += Param("Web", values.local ? "0" : "1");
  page += Param("Take", values.take ? "1" : "0");
  page += Param("Subnail", std::to_string(values.thumbnails));
  page += Param("Protect", "0");
  page += Param("Link", "0");
  page += Param("LinkNum", "0");
  page += Param("LinkScript", "0");
  page += std::string("</OBJECT>") + kLineEnd + "</BODY>" + kLineEnd + "</HTML>" + kLineEnd;
  return page;
}

PlayerHostStart SetPlayerHostStart(PlayerHostStart start) {
  std::scoped_lock lock(g_startMutex);
  // The previous start, possibly empty, is returned so a test can restore it.
  PlayerHostStart previous = std::move(g_start);
  g_start = std::move(start);
  return previous;
}

ETestPageResult WriteAndOpenTestPage(const TestPageValues& values) {
  // With an empty movie or page, nothing is written and no message is shown.
  if (values.movie.empty() || values.page.empty()) return ETestPageResult::kNothing;
  if (!WriteFileAtomically(values.page, TestPageBytes(values, work_folders::PlayerCodebase()))) {
    ShowMessageBox(TextWithPath(kPageNotSavedFormat, values.page), kMessageTitle, MB_OK | MB_ICONEXCLAMATION);
    return ETestPageResult::kNotSaved;
  }
  // The host is started only after the page has been written.
  if (const std::optional<std::string> failure = CurrentStart()(values.page)) {
    ShowMessageBox(TextWithPath(kPlayerHostFailedFormat, *failure), kMessageTitle, MB_OK | MB_ICONEXCLAMATION);
    return ETestPageResult::kHostFailed;
  }
  return ETestPageResult::kWritten;
}
