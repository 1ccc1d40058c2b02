/*
 * Runs one GET on a libcurl multi handle on the caller's thread and hands the body on as it
 * arrives. Run sets up the easy handle and points both libcurl callbacks at a Transfer on its
 * stack. It then loops over perform and poll, checking the stop token and a stall clock that
 * HeaderLine and BodyPiece refresh. The first body piece runs HandleHeaders, which rejects
 * statuses of 400 or more and consults the headers callback. A callback that returns a short count
 * makes libcurl end the transfer, and endedBy records why so Run reports that reason instead of
 * libcurl's error.
 */
#include "platform/http_stream.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <optional>

#include "platform/http_error_text.h"

namespace {

using Clock = std::chrono::steady_clock;

// curl_global_init must run before other libcurl use. call_once makes the first Run on any thread
// do it exactly once.
void InitCurlOnce() {
  static std::once_flag init;
  std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The longest wait between two looks at the stop token and the stall clock.
constexpr std::chrono::milliseconds kMaxPollStep{50};

}  // namespace

struct HttpStream::Transfer {
  HttpStream* stream = nullptr;
  HttpStreamResult result;
  bool headersHandled = false;
  // Set when a callback ended the transfer on purpose.
  std::optional<HttpStreamResult::End> endedBy;
  Clock::time_point lastByte = Clock::now();

  // Once per transfer: checks the status and asks the headers callback.
  bool HandleHeaders() {
    // Later calls repeat the first verdict: true only if the first call did not end the transfer.
    if (headersHandled) return endedBy == std::nullopt;
    headersHandled = true;
    result.opened = true;
    // The status check comes before the callback, so an error page never reaches either callback.
    if (result.headers.status >= 400) {
      endedBy = HttpStreamResult::End::kFailed;
      result.error = HttpStatusFailureText(result.headers.status);
      return false;
    }
    if (stream->m_onHeaders && !stream->m_onHeaders(result.headers)) {
      endedBy = HttpStreamResult::End::kAborted;
      return false;
    }
    return true;
  }
};

HttpStream::HttpStream(std::string url, HttpStreamOptions options)
    : m_url(std::move(url)), m_options(std::move(options)) {}

size_t HttpStream::HeaderLine(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  // Every header byte counts as progress for the stall clock.
  transfer->lastByte = Clock::now();
  AddHttpHeaderLine(transfer->result.headers, std::string_view(data, bytes));
  return bytes;
}

size_t HttpStream::BodyPiece(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  transfer->lastByte = Clock::now();
  if (!transfer->HandleHeaders()) return 0;  // a short count ends the transfer
  HttpStreamResult& result = transfer->result;
  // room is what maxBodyBytes still allows; with the default maximum it never limits. With a
  // maximum of 1000, 900 bytes delivered and a 256-byte piece, take is 100. Those 100 are
  // delivered, then the transfer ends as kTruncated.
  const std::uint64_t room = transfer->stream->m_options.maxBodyBytes - result.bodyBytes;
  const size_t take = static_cast<size_t>(std::min<std::uint64_t>(bytes, room));
  if (take > 0 && transfer->stream->m_onBody &&
      !transfer->stream->m_onBody(std::string_view(data, take))) {
    transfer->endedBy = HttpStreamResult::End::kAborted;
    return 0;
  }
  result.bodyBytes += take;
  // Returning fewer bytes than given makes libcurl abort with a write error; endedBy lets Run tell
  // this apart from a real failure.
  if (take < bytes) {
    transfer->endedBy = HttpStreamResult::End::kTruncated;
    return 0;
  }
  return bytes;
}

HttpStreamResult HttpStream::Run(std::stop_token stop) {
  InitCurlOnce();
  Transfer transfer;
  transfer.stream = this;
  HttpStreamResult& result = transfer.result;

  CURL* easy = curl_easy_init();
  CURLM* multi = curl_multi_init();
  if (easy == nullptr || multi == nullptr) {
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
    result.error = HttpFailureText(CURLE_FAILED_INIT);
    return result;
  }

  // libcurl's low-speed check counts whole seconds, so the stall time-out is rounded up to at
  // least 1: 20000 ms gives 20, 1500 ms gives 2, 0 gives 1. It backs up the loop's own millisecond
  // check.
  const long stallSeconds =
      std::max<long>(1, static_cast<long>((m_options.stallTimeout.count() + 999) / 1000));
  curl_easy_setopt(easy, CURLOPT_URL, m_url.c_str());
  // Both the first request and every redirect are limited to http and https, with at most five
  // redirects.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  // Keeps libcurl from using signals for its time-outs, which a program with several threads
  // cannot share.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_options.connectTimeout.count()));
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, stallSeconds);
  curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 256L * 1024);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpStream::HeaderLine);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpStream::BodyPiece);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  const std::string range = std::to_string(m_options.rangeStart) + "-";
  curl_slist* extraHeaders = nullptr;
  // "N-" asks for everything from byte N on. At 0 no Range is sent, and If-Range is only sent
  // together with a range.
  if (m_options.rangeStart > 0) {
    curl_easy_setopt(easy, CURLOPT_RANGE, range.c_str());
    if (!m_options.ifRange.empty())
      extraHeaders = curl_slist_append(extraHeaders, ("If-Range: " + m_options.ifRange).c_str());
  }
  // libcurl uses this list without copying it, so it is freed only after the handle is cleaned up.
  if (extraHeaders) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, extraHeaders);
  curl_multi_add_handle(multi, easy);

  std::optional<CURLcode> finished;
  {
    // Wakes the wait below the moment stop is requested.
    std::stop_callback wake(stop, [multi] { curl_multi_wakeup(multi); });
    transfer.lastByte = Clock::now();
    bool connected = false;
    // A quarter of the stall time-out, kept between 1 and 50 ms: 20000 ms gives 50, 100 ms gives
    // 25.
    const auto pollStep = std::min(kMaxPollStep, std::max(m_options.stallTimeout / 4, std::chrono::milliseconds(1)));
    for (;;) {
      int running = 0;
      curl_multi_perform(multi, &running);
      // Zero running handles means libcurl finished, on its own or because a callback returned a
      // short count.
      if (running == 0) break;
      if (stop.stop_requested()) {
        transfer.endedBy = HttpStreamResult::End::kStopped;
        break;
      }
      if (!connected) {
        // The stall clock starts once the request is out; before that the
        // connect time-out rules.
        curl_off_t sentAt = 0;
        // The pre-transfer time stays 0 until the request is about to go out. lastByte is moved
        // forward then, so connect time is not counted as a stall.
        curl_easy_getinfo(easy, CURLINFO_PRETRANSFER_TIME_T, &sentAt);
        if (sentAt > 0) {
          connected = true;
          transfer.lastByte = std::max(transfer.lastByte, Clock::now());
        }
      } else if (Clock::now() - transfer.lastByte >= m_options.stallTimeout) {
        transfer.endedBy = HttpStreamResult::End::kFailed;
        result.error = HttpStallText();
        break;
      }
      // Waits up to pollStep, but returns at once on socket activity or on the wake-up from the
      // stop callback.
      curl_multi_poll(multi, nullptr, 0, static_cast<int>(pollStep.count()), nullptr);
    }
    int left = 0;
    // Only a CURLMSG_DONE message carries libcurl's result. After a stop or a stall break there is
    // none, and finished stays empty.
    while (CURLMsg* message = curl_multi_info_read(multi, &left))
      if (message->msg == CURLMSG_DONE) finished = message->data.result;
  }

  // When no status line was parsed, libcurl's own response code is used instead.
  if (result.headers.status == 0) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.headers.status);
  // A deliberate end takes precedence, because libcurl reports it as a write error that must not
  // become the failure text.
  if (transfer.endedBy) {
    result.end = *transfer.endedBy;
  } else if (finished && *finished == CURLE_OK) {
    // A body-less answer has not been through the headers check yet.
    result.end = transfer.HandleHeaders() ? HttpStreamResult::End::kComplete : *transfer.endedBy;
  } else {
    result.end = HttpStreamResult::End::kFailed;
    long osError = 0;
    curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &osError);
    // With no result from libcurl at all, the failure is reported as a receive error.
    result.error = HttpFailureText(finished ? *finished : CURLE_RECV_ERROR, static_cast<int>(osError));
  }
  // A stop, abort or truncation after an error text was set still returns an empty error.
  if (result.end != HttpStreamResult::End::kFailed) result.error.clear();
  // A status known only from libcurl's response code still marks the response as opened, for
  // example when a stop came before any body.
  if (result.headers.status > 0 && !result.opened) result.opened = true;

  // The easy handle is removed from the multi handle before either is cleaned up.
  curl_multi_remove_handle(multi, easy);
  curl_easy_cleanup(easy);
  curl_multi_cleanup(multi);
  curl_slist_free_all(extraHeaders);
  return result;
}
