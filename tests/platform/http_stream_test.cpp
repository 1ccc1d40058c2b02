/*
 * Tests the streamed HTTP reader and the parsers for its response head. The parsers each take one
 * header line or value, and AddHttpHeaderLine folds lines into an HttpResponseHeaders. An
 * HttpStream is built from a URL and options, given OnHeaders and OnBody callbacks that return
 * false to abort, then Run to the end, whose result says how the transfer finished. A loopback
 * server with per-path behaviours supplies ranges, drops, stalls, short lengths and rate limits.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/http_error_text.h"
#include "platform/http_response_headers.h"
#include "platform/http_stream.h"
#include "tests/support/local_http_server.h"
#include "tests/support/wait_for.h"

namespace {

using namespace std::chrono_literals;
using End = HttpStreamResult::End;

// ---- Parsing the response head ----

TEST(HttpResponseHeaders, StatusLines) {
  struct Case {
    const char* line;
    long status;  // 0: rejected
  };
  // A status must be exactly three digits, 100 or more, after an HTTP/ version; extra blanks
  // before it are allowed.
  const Case cases[] = {
      {"HTTP/1.1 200 OK\r\n", 200},       {"HTTP/1.0 206 Partial Content", 206},
      {"HTTP/2 404\r\n", 404},            {"HTTP/1.1  416 Range Not Satisfiable", 416},
      {"HTTP/1.1 20 OK", 0},              {"HTTP/1.1 2000 OK", 0},
      {"HTTP/1.1 abc", 0},                {"Content-Length: 5", 0},
      {"", 0},                            {"HTTP/1.1 099 Low", 0},
  };
  for (const Case& c : cases) {
    const auto status = ParseHttpStatusLine(c.line);
    EXPECT_EQ(status.value_or(0), c.status) << c.line;
  }
}

TEST(HttpResponseHeaders, ContentLengths) {
  // Surrounding whitespace and CRLF are trimmed. The largest 64-bit value parses and one more is
  // rejected, as are signs, hex, inner blanks and trailing letters.
  EXPECT_EQ(ParseHttpContentLength(" 1234\r\n"), 1234u);
  EXPECT_EQ(ParseHttpContentLength("0"), 0u);
  EXPECT_EQ(ParseHttpContentLength("18446744073709551615"), 18446744073709551615ull);
  for (const char* bad : {"", "-1", "+5", "12a", "1 2", "18446744073709551616", "0x10"})
    EXPECT_FALSE(ParseHttpContentLength(bad).has_value()) << bad;
}

TEST(HttpResponseHeaders, ContentRanges) {
  const auto range = ParseHttpContentRange("bytes 102400-204799/204800");
  ASSERT_TRUE(range.has_value());
  EXPECT_EQ(range->first, 102400u);
  EXPECT_EQ(range->last, 204799u);
  EXPECT_EQ(range->total, 204800u);
  // The unit name matches in any case, and a total of * leaves total empty.
  const auto open = ParseHttpContentRange("BYTES 5-9/*");
  ASSERT_TRUE(open.has_value());
  EXPECT_FALSE(open->total.has_value());
  // Rejected: first after last, last at or past the total, the unsatisfied form, other units,
  // missing ends or total, a non-numeric total, and numbers beyond 64 bits.
  for (const char* bad : {"bytes 9-5/100", "bytes 5-100/100", "bytes */100", "items 1-2/3", "bytes 1-/3",
                          "bytes -2/3", "bytes 1-2", "bytes 1-2/x", "bytes 99999999999999999999-1/2"})
    EXPECT_FALSE(ParseHttpContentRange(bad).has_value()) << bad;
}

TEST(HttpResponseHeaders, KeepsTheLastResponsesHead) {
  HttpResponseHeaders headers;
  // The redirect's head comes first, and only the final 206 response's values must remain. Header
  // names match in any case and unknown headers are ignored.
  for (const char* line : {"HTTP/1.1 302 Found\r\n", "Content-Length: 12\r\n", "ETag: \"old\"\r\n", "\r\n",
                           "HTTP/1.1 206 Partial Content\r\n", "content-length: 100\r\n",
                           "Content-Range: bytes 100-199/200\r\n", "etag: \"v1\"\r\n",
                           "Last-Modified: Sat, 01 Jan 2005 00:00:00 GMT\r\n", "X-Other: 1\r\n", "\r\n"})
    AddHttpHeaderLine(headers, line);
  EXPECT_EQ(headers.status, 206);
  EXPECT_EQ(headers.contentLength, 100u);
  ASSERT_TRUE(headers.contentRange.has_value());
  EXPECT_EQ(headers.contentRange->first, 100u);
  EXPECT_EQ(headers.etag, "\"v1\"");
  EXPECT_EQ(headers.lastModified, "Sat, 01 Jan 2005 00:00:00 GMT");
}

// ---- Transfers against the loopback server ----

std::string Pattern(size_t size) {
  // The i/251 term shifts the sequence every 251 bytes, so a misplaced or repeated chunk changes
  // the content; e.g. byte 251 is (1757 + 1) & 0xff = 222.
  std::string body(size, '\0');
  for (size_t i = 0; i < size; ++i) body[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
  return body;
}

struct Collected {
  HttpStreamResult result;
  std::string body;
  int headerCalls = 0;
};

// Runs one transfer to its end, appending every body piece and counting head deliveries; both
// callbacks always continue.
Collected Fetch(const std::string& url, const HttpStreamOptions& options = {}, std::stop_token stop = {}) {
  Collected collected;
  HttpStream stream(url, options);
  stream.OnHeaders([&](const HttpResponseHeaders&) {
    ++collected.headerCalls;
    return true;
  });
  stream.OnBody([&](std::string_view piece) {
    collected.body.append(piece);
    return true;
  });
  collected.result = stream.Run(stop);
  return collected;
}

class HttpStreamThreads : public ::testing::Test {
 protected:
  void SetUp() override { m_server.SetPage("/movie", m_body); }
  CLocalHttpServer::Behaviour& Behave() { return m_behaviour; }
  // Edits made through Behave take effect only when Apply hands the copy to the server.
  void Apply() { m_server.SetBehaviour("/movie", m_behaviour); }

  // 300 KiB, so a 102400-byte range start and a 40000-byte cap fall well inside it.
  const std::string m_body = Pattern(300 * 1024);
  CLocalHttpServer m_server;
  CLocalHttpServer::Behaviour m_behaviour;
};

TEST_F(HttpStreamThreads, DeliversTheWholeBodyWithItsHead) {
  const Collected got = Fetch(m_server.Url("/movie"));
  EXPECT_EQ(got.result.end, End::kComplete);
  EXPECT_TRUE(got.result.opened);
  EXPECT_TRUE(got.result.error.empty());
  EXPECT_EQ(got.result.headers.status, 200);
  EXPECT_EQ(got.result.headers.contentLength, m_body.size());
  EXPECT_EQ(got.result.headers.etag, CLocalHttpServer::ETagOf(m_body));
  EXPECT_EQ(got.result.headers.lastModified, CLocalHttpServer::kLastModified);
  EXPECT_EQ(got.result.bodyBytes, m_body.size());
  EXPECT_EQ(got.body, m_body);
  EXPECT_EQ(got.headerCalls, 1);
  // A plain fetch sends no Range header.
  EXPECT_TRUE(m_server.RangeHeaders().empty());
}

TEST_F(HttpStreamThreads, ResumesFromARangeWhenTheValidatorMatches) {
  // Either validator, ETag or Last-Modified, sent as If-Range, lets the resume work. The 206 reply
  // runs from byte 102400 to the end.
  for (const std::string& validator : {CLocalHttpServer::ETagOf(m_body), std::string(CLocalHttpServer::kLastModified)}) {
    HttpStreamOptions options;
    options.rangeStart = 102400;
    options.ifRange = validator;
    const Collected got = Fetch(m_server.Url("/movie"), options);
    EXPECT_EQ(got.result.end, End::kComplete);
    EXPECT_EQ(got.result.headers.status, 206);
    ASSERT_TRUE(got.result.headers.contentRange.has_value());
    EXPECT_EQ(got.result.headers.contentRange->first, 102400u);
    EXPECT_EQ(got.result.headers.contentRange->total, m_body.size());
    EXPECT_EQ(got.body, m_body.substr(102400));
  }
  EXPECT_EQ(m_server.RangeHeaders(), (std::vector<std::string>{"Range: bytes=102400-", "Range: bytes=102400-"}));
}

TEST_F(HttpStreamThreads, AChangedValidatorOrNoRangeSupportGivesTheWholeBody) {
  HttpStreamOptions options;
  options.rangeStart = 1000;
  // A validator that does not match gets 200 and the whole body. The same happens with ranges
  // turned off, even without If-Range.
  options.ifRange = "\"another\"";
  Collected got = Fetch(m_server.Url("/movie"), options);
  EXPECT_EQ(got.result.headers.status, 200);
  EXPECT_EQ(got.body, m_body);

  Behave().ranges = false;
  Apply();
  options.ifRange.clear();
  got = Fetch(m_server.Url("/movie"), options);
  EXPECT_EQ(got.result.headers.status, 200);
  EXPECT_FALSE(got.result.headers.contentRange.has_value());
  EXPECT_EQ(got.body, m_body);
}

TEST_F(HttpStreamThreads, ErrorStatusesFailWithoutDeliveringTheirBody) {
  for (int status : {404, 500}) {
    Behave().status = status;
    Apply();
    const Collected got = Fetch(m_server.Url("/movie"));
    // An error status fails with opened set, yet OnHeaders is never called and no body byte
    // reaches OnBody.
    EXPECT_EQ(got.result.end, End::kFailed);
    EXPECT_TRUE(got.result.opened);
    EXPECT_EQ(got.result.error, HttpStatusFailureText(status));
    EXPECT_TRUE(got.body.empty());
    EXPECT_EQ(got.headerCalls, 0);
  }
  const Collected missing = Fetch(m_server.Url("/nothing"));
  EXPECT_EQ(missing.result.error, "서버에 파일이 없습니다. (HTTP 404)");
}

TEST(HttpStreamRefused, ARefusedPortFailsWithItsKoreanReason) {
  const Collected got = Fetch("http://127.0.0.1:" + std::to_string(UnusedLocalPort()) + "/movie");
  EXPECT_EQ(got.result.end, End::kFailed);
  EXPECT_FALSE(got.result.opened);
  EXPECT_EQ(got.result.error, "서버가 연결을 거부했습니다. (오류 7)");
}

TEST(HttpStreamRefused, OnlyWebAddressesAreFetched) {
  const Collected got = Fetch("file:///etc/passwd");
  EXPECT_EQ(got.result.end, End::kFailed);
  EXPECT_TRUE(got.body.empty());
  EXPECT_FALSE(got.result.error.empty());
}

TEST_F(HttpStreamThreads, ADropOrAShortDeclaredLengthEndsEarly) {
  // The server closes after 102400 bytes; the run fails, but the bytes already delivered stay with
  // the caller.
  Behave().dropAt = 102400;
  Apply();
  Collected got = Fetch(m_server.Url("/movie"));
  EXPECT_EQ(got.result.end, End::kFailed);
  EXPECT_FALSE(got.result.error.empty());
  EXPECT_EQ(got.body, m_body.substr(0, 102400));

  // Resets the drop before the declared length is shortened.
  Behave() = {};
  Behave().declaredLength = 5000;
  Apply();
  got = Fetch(m_server.Url("/movie"));
  EXPECT_EQ(got.result.end, End::kComplete);  // a clean end: only the caller can tell it is short
  EXPECT_EQ(got.body, m_body.substr(0, 5000));
}

TEST_F(HttpStreamThreads, AStallEndsAfterTheStallTimeOut) {
  // The server goes quiet after 50000 bytes. With a 300 ms stall timeout the run must take at
  // least about 250 ms, allowing timer slack, and end well before 3 s.
  Behave().stallAt = 50000;
  Apply();
  HttpStreamOptions options;
  options.stallTimeout = 300ms;
  const std::int64_t start = SteadyMillis();
  const Collected got = Fetch(m_server.Url("/movie"), options);
  const std::int64_t took = SteadyMillis() - start;
  EXPECT_EQ(got.result.end, End::kFailed);
  EXPECT_FALSE(got.result.error.empty());
  EXPECT_EQ(got.body.size(), 50000u);
  EXPECT_GE(took, 250);
  EXPECT_LT(took, 3000);
}

TEST_F(HttpStreamThreads, AServerThatNeverAnswersCountsAsAStall) {
  // The stall timeout also covers the wait for the head, so the run ends with opened still false.
  m_server.SetStall(true);
  HttpStreamOptions options;
  options.stallTimeout = 300ms;
  const std::int64_t start = SteadyMillis();
  const Collected got = Fetch(m_server.Url("/movie"), options);
  EXPECT_EQ(got.result.end, End::kFailed);
  EXPECT_FALSE(got.result.opened);
  EXPECT_LT(SteadyMillis() - start, 3000);
}

TEST_F(HttpStreamThreads, CallbacksAndTheSizeCapEndTheTransfer) {
  HttpStreamOptions capped;
  // The cap ends as kTruncated with exactly the first 40000 bytes, not as a failure.
  capped.maxBodyBytes = 40000;
  Collected got = Fetch(m_server.Url("/movie"), capped);
  EXPECT_EQ(got.result.end, End::kTruncated);
  EXPECT_EQ(got.body, m_body.substr(0, 40000));

  size_t delivered = 0;
  HttpStream refusing(m_server.Url("/movie"));
  refusing.OnBody([&](std::string_view piece) {
    delivered += piece.size();
    return false;
  });
  HttpStreamResult result = refusing.Run();
  EXPECT_EQ(result.end, End::kAborted);
  EXPECT_LT(delivered, m_body.size());

  HttpStream headless(m_server.Url("/movie"));
  bool anyBody = false;
  // The plain fetch answers 200, so OnHeaders returns false and the run aborts before any body
  // piece.
  headless.OnHeaders([](const HttpResponseHeaders& headers) { return headers.status == 206; });
  headless.OnBody([&](std::string_view) { return anyBody = true; });
  result = headless.Run();
  EXPECT_EQ(result.end, End::kAborted);
  EXPECT_FALSE(anyBody);
}

TEST_F(HttpStreamThreads, StopEndsAStalledTransferAtOnce) {
  Behave().stallAt = 10000;
  Apply();
  std::atomic<bool> started{false};
  std::atomic<bool> ended{false};
  HttpStreamResult result;
  // The stream runs under the jthread's stop token. The test waits for the first body bytes so the
  // stop arrives while the server stalls after 10000 bytes.
  std::jthread worker([&](std::stop_token stop) {
    HttpStream stream(m_server.Url("/movie"));
    stream.OnBody([&](std::string_view) { return started = true; });
    result = stream.Run(stop);
    ended = true;
  });
  ASSERT_TRUE(WaitFor([&] { return started.load(); }, 5s, "first bytes"));
  const std::int64_t start = SteadyMillis();
  worker.request_stop();
  worker.join();
  // A stop must end the run within 500 ms, long before any stall timeout, as kStopped with no
  // error text.
  EXPECT_LT(SteadyMillis() - start, 500);
  EXPECT_TRUE(ended);
  EXPECT_EQ(result.end, End::kStopped);
  EXPECT_TRUE(result.error.empty());
}

TEST_F(HttpStreamThreads, ARateSpreadsTheBodyOverTime) {
  m_server.SetPage("/slow", m_body.substr(0, 40000));
  CLocalHttpServer::Behaviour slow;
  slow.bytesPerSecond = 100000;
  m_server.SetBehaviour("/slow", slow);
  // The 300 ms lower bound leaves 100 ms of slack under the 400 ms the rate implies.
  const std::int64_t start = SteadyMillis();
  const Collected got = Fetch(m_server.Url("/slow"));
  EXPECT_EQ(got.result.end, End::kComplete);
  EXPECT_EQ(got.body.size(), 40000u);
  EXPECT_GE(SteadyMillis() - start, 300);  // 0.4 s of data at the given rate
}

}  // namespace
