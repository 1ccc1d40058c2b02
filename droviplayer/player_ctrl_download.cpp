/*
 * Adapts CQmvDownload to IPlayerDownload. The factory hands out a download only after its cache
 * file is prepared; the other calls pass straight through.
 */
#include "droviplayer/player_ctrl_download.h"

#include "droviplayer/qmv_download.h"

namespace {

class CPlayerQmvDownload final : public IPlayerDownload {
 public:
  explicit CPlayerQmvDownload(const std::string& url) : m_download(url) {}
  bool Prepare() { return m_download.Prepare(); }
  const std::string& CacheFile() const override { return m_download.CachePath(); }
  CDownloadProgress& Progress() override { return m_download.Progress(); }
  // The wrapped Start's outcome is not checked, so true is always returned.
  bool Start() override {
    m_download.Start();
    return true;
  }
  void Stop() override { m_download.Stop(); }

 private:
  CQmvDownload m_download;
};

}  // namespace

std::unique_ptr<IPlayerDownload> MakePlayerQmvDownload(const std::string& url) {
  auto download = std::make_unique<CPlayerQmvDownload>(url);
  // A failed Prepare gives nullptr, so the control never holds a download without a cache file.
  if (!download->Prepare()) return nullptr;
  return download;
}
