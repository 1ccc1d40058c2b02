#pragma once
// What the player control reaches outside itself, as replaceable parts: the
// decoder check, the protection page's fetch, the web movie's download, the
// sound output and the clock. The control made by the library's factory uses
// the installed ones; tests hand in their own where a real one cannot be
// observed.
#include <functional>
#include <memory>
#include <stop_token>
#include <string>

class CDownloadProgress;
class IClock;
class IQmvSoundOutput;

struct PageFetchResult {
  bool found = false;  // an answer below 400 arrived
  std::string body;    // at most 10240 bytes (10240 means the page was longer)
  std::string error;   // why nothing was found
};

// Runs on a worker; returns soon after stop is requested.
using ProtectionPageFetch = std::function<PageFetchResult(const std::string& url, std::stop_token stop)>;

// A web movie's download as the control drives it.
class IPlayerDownload {
 public:
  virtual ~IPlayerDownload() = default;
  virtual const std::string& CacheFile() const = 0;
  virtual CDownloadProgress& Progress() = 0;
  // Starts the transfer on a thread of its own; false when it cannot start.
  virtual bool Start() = 0;
  // Ends the transfer, joins its thread and deletes the cache file.
  virtual void Stop() = 0;
};

// Prepares the download of an address; nothing when no cache file can be made.
using PlayerDownloadMaker = std::function<std::unique_ptr<IPlayerDownload>(const std::string& url)>;

struct PlayerCtrlServices {
  std::function<bool()> decodersInstalled;
  ProtectionPageFetch fetchPage;
  PlayerDownloadMaker makeDownload;
  IQmvSoundOutput* output = nullptr;  // nothing: the default playback device
  IClock* clock = nullptr;            // nothing: the steady clock
};

// The installed parts.
PlayerCtrlServices DefaultPlayerCtrlServices();

// True when both the XviD decoder and the AC-3 decoder are installed.
bool PlayerDecodersInstalled();

// The page over HTTP with 5 s connect and stall time-outs, at most 10240
// bytes; answers of 400 or more count as not found. A stop ends the transfer
// at once and gives nothing.
PageFetchResult FetchProtectionPage(const std::string& url, std::stop_token stop);
