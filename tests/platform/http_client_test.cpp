/*
 * Runs HttpGet against a local test server and checks what the result reports: whether a
 * connection opened, the status, the body, and whether the body was cut at maxBytes.
 */
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/http_client.h"
#include "tests/support/local_http_server.h"

namespace {

TEST(HttpClient, ReadsAPage) {
  CLocalHttpServer server;
  server.SetPage("/droviver.htm", "1002\r\n");
  const HttpResult result = HttpGet(server.Url("/droviver.htm"));
  EXPECT_TRUE(result.opened);
  EXPECT_EQ(result.status, 200);
  EXPECT_EQ(result.body, "1002\r\n");
  EXPECT_FALSE(result.truncated);
}

TEST(HttpClient, StopsAtTheByteLimit) {
  CLocalHttpServer server;
  server.SetPage("/big", std::string(100 * 1024, 'x'));
  HttpOptions options;
  options.maxBytes = 40000;
  const HttpResult result = HttpGet(server.Url("/big"), options);
  EXPECT_TRUE(result.opened);
  // The 100 KiB page is cut to exactly maxBytes, with truncated set instead of the read failing.
  EXPECT_TRUE(result.truncated);
  EXPECT_EQ(result.body.size(), 40000u);
}

TEST(HttpClient, MissingPageReportsItsStatus) {
  CLocalHttpServer server;
  const HttpResult result = HttpGet(server.Url("/nothing"));
  EXPECT_TRUE(result.opened);
  EXPECT_EQ(result.status, 404);
}

TEST(HttpClient, UnreachableAndStalledServersEndWithinTheTimeout) {
  const HttpResult refused = HttpGet("http://127.0.0.1:" + std::to_string(UnusedLocalPort()) + "/");
  EXPECT_FALSE(refused.opened);
  EXPECT_FALSE(refused.error.empty());

  CLocalHttpServer server;
  server.SetStall(true);
  HttpOptions options;
  options.totalTimeoutMs = 300;
  const std::int64_t start = SteadyMillis();
  // totalTimeoutMs bounds a server that accepts but never answers; 3000 ms leaves margin over the
  // 300 ms timeout.
  const HttpResult stalled = HttpGet(server.Url("/"), options);
  EXPECT_FALSE(stalled.opened);
  EXPECT_LT(SteadyMillis() - start, 3000);
}

}  // namespace
