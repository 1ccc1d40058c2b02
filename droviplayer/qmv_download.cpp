#include "droviplayer/qmv_download.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "droviplayer/qmv_download_name.h"
#include "media/qmv_format.h"
#include "media/qmv_stream_header.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/http_error_text.h"
#include "platform/http_stream.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "platform/temporary_files.h"

namespace {

constexpr const char* kNoTempFolder = "임시 폴더를 쓸 수 없습니다.";
constexpr const char* kCannotCreate = "임시 파일을 만들 수 없습니다.";
constexpr const char* kCannotWrite = "임시 파일에 쓸 수 없습니다.";
constexpr const char* kEndedShort = "전송이 끝나기 전에 연결이 끊어졌습니다.";
constexpr const char* kCannotResume = "서버가 끊긴 곳부터 이어 보내지 않아 영화를 끝까지 받지 못했습니다.";
constexpr const char* kNoRoom = "임시 폴더에 남은 공간이 부족하여 영화를 더 받을 수 없습니다.";

std::string WithReason(const char* text, int error) {
  return std::string(text) + " (" + std::system_category().message(error) + ")";
}

// True when the file system of the file keeps at least margin bytes free
// after size more; a file system that cannot say is taken at its word.
bool RoomFor(int file, std::uint64_t size, std::uint64_t margin) {
  struct statvfs space {};
  if (::fstatvfs(file, &space) != 0) return true;
  const std::uint64_t available = static_cast<std::uint64_t>(space.f_bavail) * space.f_frsize;
  return available >= size && available - size >= margin;
}

// The validator a resume names: a strong ETag, else Last-Modified.
std::string ValidatorOf(const HttpResponseHeaders& headers) {
  if (!headers.etag.empty() && headers.etag.rfind("W/", 0) != 0) return headers.etag;
  return headers.lastModified;
}

// Why a resume was not answered with the rest: the break that needed it,
// then that it cannot be had.
std::string CannotResumeText(const std::string& breakText) {
  return breakText.empty() ? kCannotResume : breakText + "\n" + kCannotResume;
}

std::atomic<std::uint64_t> g_nextCacheNumber{0};

}  // namespace

// What the download knows across its transfers.
struct CQmvDownload::Attempt {
  std::uint64_t count = 0;                         // bytes in the file
  std::uint64_t movieEnd = kLargestMovie;          // L once the header is in
  bool lengthFromHeader = false;
  bool notAMovie = false;                          // the header is not a web movie's
  std::array<std::uint8_t, kQmvHeaderBytes> header{};
  std::string validator;                           // of the first answer
  bool anyAnswerTaken = false;                     // a 200 head was accepted
};

CQmvDownload::CQmvDownload(std::string src, QmvDownloadTiming timing, std::uint64_t freeSpaceMargin)
    : m_src(std::move(src)), m_timing(timing), m_freeSpaceMargin(freeSpaceMargin) {}

CQmvDownload::~CQmvDownload() { Stop(); }

void CQmvDownload::Fail(const std::string& text) {
  PostMessageBox(text);  // queued before the end is seen
  m_progress.Fail(text);
}

bool CQmvDownload::Prepare() {
  if (m_file >= 0 || m_thread.joinable()) return false;
  const std::string folder = paths::TempFolder();
  if (folder.empty()) {
    Fail(kNoTempFolder);
    return false;
  }
  // A temporary of the suite's: a SIGTERM or a later start removes it.
  std::string path;
  m_file = CreateTemporaryBeside(folder + QmvCacheFileName(m_src, static_cast<long>(::getpid()), ++g_nextCacheNumber),
                                 path, 0600);
  if (m_file < 0) {
    Fail(WithReason(kCannotCreate, errno));
    return false;
  }
  m_path = path;
  m_progress.SetBytes(0);
  return true;
}

void CQmvDownload::Start() {
  if (m_file < 0 || m_thread.joinable()) return;
  m_thread = std::jthread([this](std::stop_token stop) { Run(stop); });
}

void CQmvDownload::Stop() {
  if (m_thread.joinable()) {
    m_thread.request_stop();  // wakes the transfer and any pause between resumes
    m_thread.join();
  }
  if (m_file >= 0) {
    ::close(m_file);
    m_file = -1;
  }
  RemoveTemporary(m_path);
  m_progress.Stop();  // no effect once the download has ended
}

void CQmvDownload::Run(std::stop_token stop) {
  Attempt state;
  std::string breakText;
  for (int resumes = 0;; ++resumes) {
    HttpStreamOptions options;
    options.connectTimeout = m_timing.connectTimeout;
    options.stallTimeout = m_timing.stallTimeout;
    if (state.count > 0) {
      options.rangeStart = state.count;
      options.ifRange = state.validator;
    }
    std::uint64_t answerEnd = kLargestMovie;  // what this answer may add up to
    std::string fatal;
    HttpStream stream(m_src, options);
    stream.OnHeaders([&](const HttpResponseHeaders& headers) {
      if (state.count == 0) {
        if (headers.status != 200) {
          fatal = HttpStatusFailureText(headers.status);
          return false;
        }
        if (headers.contentLength) answerEnd = *headers.contentLength;
        state.validator = ValidatorOf(headers);
      } else {
        // Only the rest of the same file, from the count on, goes on.
        const auto& range = headers.contentRange;
        if (headers.status != 206 || !range || range->first != state.count) {
          fatal = CannotResumeText(breakText);
          return false;
        }
        if (range->total) answerEnd = *range->total;
        if (headers.contentLength) answerEnd = std::min(answerEnd, state.count + *headers.contentLength);
      }
      state.anyAnswerTaken = true;
      return true;
    });
    stream.OnBody([&](std::string_view piece) {
      while (!piece.empty()) {
        const std::uint64_t end = std::min(answerEnd, state.movieEnd);
        if (state.count >= end) return false;
        std::uint64_t take = std::min<std::uint64_t>(piece.size(), end - state.count);
        // The header is taken on its own so that L bounds what follows it.
        if (state.count < kQmvHeaderBytes) take = std::min<std::uint64_t>(take, kQmvHeaderBytes - state.count);
        if (!RoomFor(m_file, take, m_freeSpaceMargin)) {
          fatal = kNoRoom;
          return false;
        }
        std::uint64_t written = 0;
        const int error = WriteAllToFile(m_file, piece.data(), take, written) ? 0 : errno;
        if (state.count < kQmvHeaderBytes) std::memcpy(state.header.data() + state.count, piece.data(), written);
        state.count += written;
        piece.remove_prefix(written);
        if (error != 0) {
          m_progress.SetBytes(state.count);
          fatal = WithReason(kCannotWrite, error);
          return false;
        }
        m_progress.SetBytes(state.count);
        if (state.count == kQmvHeaderBytes) {
          const auto header = ParseQmvHeader(state.header, QmvStart::kWeb);
          if (!header) {
            state.notAMovie = true;  // nothing after it is wanted
            return false;
          }
          state.movieEnd = std::min<std::uint64_t>(state.movieEnd, header->totalLength);
          state.lengthFromHeader = true;
        }
      }
      return state.count < std::min(answerEnd, state.movieEnd);
    });
    const HttpStreamResult result = stream.Run(stop);

    if (stop.stop_requested()) break;
    if (state.notAMovie) {
      m_progress.Stop();  // the reader finds the header wrong and says so
      break;
    }
    if (!fatal.empty()) {
      Fail(fatal);
      break;
    }
    if (state.count >= state.movieEnd) {
      m_progress.Complete();
      break;
    }
    const bool endedCleanly = result.end == HttpStreamResult::End::kComplete ||
                              result.end == HttpStreamResult::End::kAborted;
    if (endedCleanly && !state.lengthFromHeader) {
      m_progress.Complete();  // no movie length to hold it to: what came is all
      break;
    }
    if (!state.anyAnswerTaken) {
      Fail(result.error.empty() ? HttpStatusFailureText(result.headers.status) : result.error);
      break;
    }
    if (result.opened && result.headers.status >= 400) {
      Fail(CannotResumeText(breakText));  // an error answer to the resume
      break;
    }
    // A break-off: the transfer failed, stalled or ended short of L.
    breakText = result.error.empty() ? kEndedShort : result.error;
    if (resumes >= m_timing.maxResumes) {
      Fail(breakText);
      break;
    }
    if (!SleepUnlessStopped(m_timing.resumePause, stop)) break;
  }
  if (stop.stop_requested()) m_progress.Stop();
  ::close(m_file);  // the handle goes with the thread
  m_file = -1;
}
