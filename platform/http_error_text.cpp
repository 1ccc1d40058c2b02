/*
 * Turns a libcurl result code, or an HTTP status that ended a read, into the text a user reads,
 * with the number appended in parentheses. TextOf sorts many CURLcodes into a few texts and falls
 * back to kCannotRead. StatusTextOf does the same for statuses. The three public functions only
 * format the chosen text.
 */
#include "platform/http_error_text.h"

#include <curl/curl.h>

#include <cerrno>

namespace {

constexpr const char* kCannotResolve = "서버 주소를 찾을 수 없습니다.";
constexpr const char* kRefused = "서버가 연결을 거부했습니다.";
constexpr const char* kCannotConnect = "서버에 연결할 수 없습니다.";
constexpr const char* kTimedOut = "서버가 응답하지 않아 시간이 초과되었습니다.";
constexpr const char* kNoSecureLink = "서버와 보안 연결(TLS)을 맺을 수 없습니다.";
constexpr const char* kConnectionLost = "전송 중에 연결이 끊어졌습니다.";
constexpr const char* kBadAddress = "주소가 올바르지 않거나 지원하지 않는 주소입니다.";
constexpr const char* kTooManyRedirects = "서버가 다른 주소로 너무 여러 번 넘겼습니다.";
constexpr const char* kCannotRead = "서버에서 받을 수 없습니다.";

constexpr const char* kNotFound = "서버에 파일이 없습니다.";
constexpr const char* kForbidden = "서버가 파일을 내주지 않습니다.";
constexpr const char* kServerError = "서버에 오류가 생겼습니다.";
constexpr const char* kNotServed = "서버가 요청에 응하지 않았습니다.";

const char* TextOf(int code, int osError) {
  switch (static_cast<CURLcode>(code)) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return kCannotResolve;
    case CURLE_COULDNT_CONNECT:
      // A failed connect is split by the socket's errno. Only ECONNREFUSED, where the server said
      // no, gets kRefused. Any other errno, including 0 when none was seen, gets kCannotConnect.
      return osError == ECONNREFUSED ? kRefused : kCannotConnect;
    case CURLE_OPERATION_TIMEDOUT:
      return kTimedOut;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
    case CURLE_USE_SSL_FAILED:
      return kNoSecureLink;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
      return kConnectionLost;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      return kBadAddress;
    case CURLE_TOO_MANY_REDIRECTS:
      return kTooManyRedirects;
    default:
      return kCannotRead;
  }
}

// 410 counts as not found, like 404, and 407 (proxy authentication) joins the forbidden group.
// Every status from 500 up is a server error. Anything else that reaches here, such as a 400 or
// 429, falls to kNotServed.
const char* StatusTextOf(long status) {
  if (status == 404 || status == 410) return kNotFound;
  if (status == 401 || status == 403 || status == 407) return kForbidden;
  if (status >= 500) return kServerError;
  return kNotServed;
}

}  // namespace

std::string HttpFailureText(int curlCode, int osError) {
  // For example, CURLE_COULDNT_RESOLVE_HOST (6) yields kCannotResolve followed by the number 6 in
  // parentheses.
  return std::string(TextOf(curlCode, osError)) + " (오류 " + std::to_string(curlCode) + ")";
}

// A stall is reported under libcurl's own time-out code, so it reads like any other time-out and
// shows that code's number.
std::string HttpStallText() { return HttpFailureText(CURLE_OPERATION_TIMEDOUT); }

std::string HttpStatusFailureText(long status) {
  return std::string(StatusTextOf(status)) + " (HTTP " + std::to_string(status) + ")";
}
