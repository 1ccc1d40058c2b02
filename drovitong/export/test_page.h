#pragma once
// The HTML test page of a web movie: a small page whose OBJECT tag hosts the
// player control for one QMV, written byte for byte as the suite always
// wrote it (each line ending in CR LF), with &, <, >, " of the movie text
// written as entities, and opened in the player host (no browser here can
// host the control).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

inline constexpr const char* kPageNotSavedFormat = "%s 파일을 저장할 수 없습니다.";
inline constexpr const char* kPlayerHostFailedFormat = "플레이어 프로그램을 실행할 수 없습니다. (%s)";

struct TestPageValues {
  unsigned width = 640;   // W
  unsigned height = 400;  // H; the tag is H + 12 high, room for the control's bar
  std::string movie;      // an address or a local QMV path
  bool local = false;     // the movie is a local file (Web = 0)
  bool take = false;      // other pages may take the tag
  unsigned thumbnails = 5;
  std::string page;       // the page to write
};

// The movie text for a title or an attribute: & < > " as entities.
std::string EscapeHtmlText(std::string_view text);

// The page's bytes, with this codebase in the OBJECT tag.
std::string TestPageBytes(const TestPageValues& values, const std::string& codebase);

// Starts the player host with the page; nullopt when it started, else the
// reason. Replaceable for tests.
using PlayerHostStart = std::function<std::optional<std::string>(const std::string& page)>;
// Installs start and returns the one it replaces; an empty start restores
// the real one (droviplayer-host in the software folder).
PlayerHostStart SetPlayerHostStart(PlayerHostStart start);

enum class ETestPageResult { kNothing, kWritten, kNotSaved, kHostFailed };

// After the dialog's OK: with both a movie and a page, writes the page
// whole (a temporary file and a rename; the codebase from the product host)
// and opens it in the player host. A page that cannot be written shows
// kPageNotSavedFormat and opens nothing; a host that cannot start shows
// kPlayerHostFailedFormat.
ETestPageResult WriteAndOpenTestPage(const TestPageValues& values);
