// The reasons a failed web read gives, in Korean, through both readers
// (the whole-page read and the streamed one) against loopback ports the
// test controls, and the table behind them.
#include "platform/http_error_text.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <string>

#include "platform/http_client.h"
#include "platform/http_stream.h"
#include "tests/support/local_http_server.h"

namespace {

using namespace std::chrono_literals;

// Each message ends with the curl code in parentheses, the same numbers the code table below maps
// to these texts.
constexpr const char* kResolve = "서버 주소를 찾을 수 없습니다. (오류 6)";
constexpr const char* kRefused = "서버가 연결을 거부했습니다. (오류 7)";
constexpr const char* kTimedOut = "서버가 응답하지 않아 시간이 초과되었습니다. (오류 28)";
constexpr const char* kTls = "서버와 보안 연결(TLS)을 맺을 수 없습니다. (오류 35)";

// The reason each reader gives for the address.
std::string PageReadError(const std::string& url, long timeoutMs) {
  HttpOptions options;
  options.totalTimeoutMs = timeoutMs;
  const HttpResult result = HttpGet(url, options);
  // An opened read has no error text, so its status is returned, making an unexpected success show
  // in the comparison.
  return result.opened ? "opened " + std::to_string(result.status) : result.error;
}

std::string StreamReadError(const std::string& url) {
  HttpStreamOptions options;
  // A short stall timeout keeps the silent-server case quick for the streamed reader, as
  // pageTimeoutMs does for the page read.
  options.stallTimeout = 300ms;
  HttpStream stream(url, options);
  return stream.Run().error;
}

TEST(HttpErrorTextThreads, EachFailureAUserMeetsReadsInKorean) {
  CLocalHttpServer answering;
  answering.SetPage("/page", "hello");
  CLocalHttpServer silent;
  silent.SetStall(true);
  const std::string refusedPort = std::to_string(UnusedLocalPort());
  struct Case {
    const char* what;
    std::string url;
    std::string expected;
    // Only the silent server needs a short page timeout; the other cases fail on their own well
    // inside 5000 ms.
    long pageTimeoutMs = 5000;
  };
  // The reserved .invalid top-level domain never resolves, so the first case always fails at name
  // lookup.
  const Case cases[] = {
      {"an unknown host", "http://nohost.invalid/page", kResolve},
      {"a port nothing listens on", "http://127.0.0.1:" + refusedPort + "/page", kRefused},
      {"a server that never answers", silent.Url("/page"), kTimedOut, 300},
      // The server waits for a request head that never comes, then closes.
      {"TLS to a plain HTTP server", "https://127.0.0.1:" + std::to_string(answering.Port()) + "/page", kTls},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PageReadError(c.url, c.pageTimeoutMs), c.expected);
    // Both readers must give the same text for the same failure.
    EXPECT_EQ(StreamReadError(c.url), c.expected);
  }
}

TEST(HttpErrorTextThreads, StatusesThatEndAReadReadInKorean) {
  CLocalHttpServer server;
  const struct {
    int status;
    const char* expected;
  } cases[] = {
      {404, "서버에 파일이 없습니다. (HTTP 404)"},
      {403, "서버가 파일을 내주지 않습니다. (HTTP 403)"},
      {500, "서버에 오류가 생겼습니다. (HTTP 500)"},
      {416, "서버가 요청에 응하지 않았습니다. (HTTP 416)"},
  };
  for (const auto& c : cases) {
    // The path is reconfigured each round to answer with the case's status. The streamed read's
    // error must equal both the fixed text and HttpStatusFailureText.
    CLocalHttpServer::Behaviour behaviour;
    behaviour.status = c.status;
    server.SetPage("/page", "body");
    server.SetBehaviour("/page", behaviour);
    EXPECT_EQ(StreamReadError(server.Url("/page")), c.expected);
    EXPECT_EQ(HttpStatusFailureText(c.status), c.expected);
  }
}

TEST(HttpErrorText, EveryCodeGetsAKoreanReasonWithItsNumber) {
  const struct {
    int code;
    int osError;
    const char* expected;
  } cases[] = {
      {CURLE_COULDNT_RESOLVE_HOST, 0, "서버 주소를 찾을 수 없습니다. (오류 6)"},
      {CURLE_COULDNT_CONNECT, ECONNREFUSED, "서버가 연결을 거부했습니다. (오류 7)"},
      {CURLE_COULDNT_CONNECT, EHOSTUNREACH, "서버에 연결할 수 없습니다. (오류 7)"},
      {CURLE_COULDNT_CONNECT, 0, "서버에 연결할 수 없습니다. (오류 7)"},
      {CURLE_OPERATION_TIMEDOUT, 0, "서버가 응답하지 않아 시간이 초과되었습니다. (오류 28)"},
      {CURLE_SSL_CONNECT_ERROR, 0, "서버와 보안 연결(TLS)을 맺을 수 없습니다. (오류 35)"},
      {CURLE_PEER_FAILED_VERIFICATION, 0, "서버와 보안 연결(TLS)을 맺을 수 없습니다. (오류 60)"},
      {CURLE_PARTIAL_FILE, 0, "전송 중에 연결이 끊어졌습니다. (오류 18)"},
      {CURLE_RECV_ERROR, ECONNRESET, "전송 중에 연결이 끊어졌습니다. (오류 56)"},
      {CURLE_UNSUPPORTED_PROTOCOL, 0, "주소가 올바르지 않거나 지원하지 않는 주소입니다. (오류 1)"},
      {CURLE_TOO_MANY_REDIRECTS, 0, "서버가 다른 주소로 너무 여러 번 넘겼습니다. (오류 47)"},
      {CURLE_OUT_OF_MEMORY, 0, "서버에서 받을 수 없습니다. (오류 27)"},
  };
  // The OS error refines only the connect failure: ECONNREFUSED gives the refusal text, while any
  // other value, 0 included, gives the general one. Codes without their own reason, such as out of
  // memory, fall back to a general text that still carries the number.
  for (const auto& c : cases) EXPECT_EQ(HttpFailureText(c.code, c.osError), c.expected) << c.code;
  // A stall caught by the streamed reader reads the same as a library timeout.
  EXPECT_EQ(HttpStallText(), kTimedOut);
}

}  // namespace
