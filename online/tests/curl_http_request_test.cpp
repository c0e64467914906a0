// The libcurl request object on its own: bounded waits, abort, reuse.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "loopback_http_server.h"
#include "online/http_request.h"

namespace numsieve::online {
namespace {

using testing::LoopbackHttpServer;
using testing::TestRequest;
using testing::TestResponse;

// Takes one request object through a wait that runs out, an abort and then a full exchange, so
// leftovers from the first request would show in the second.
TEST(CurlHttpRequest, BoundedWaitAbortAndReuse) {
  LoopbackHttpServer server([](const TestRequest& rq) {
    if (rq.path == "/slow") return TestResponse{200, "OK", {}, "late", 60000};
    // An unusual status and reason phrase prove that both are taken from the reply and not filled
    // in from a standard table.
    return TestResponse{299, "Odd But Fine", {{"X-Mixed-Case", "v1"}}, "body"};
  });
  auto rq = make_curl_http_request();
  ASSERT_TRUE(rq);
  EXPECT_EQ(rq->readyState(), HttpRequest::kUnsent);
  EXPECT_EQ(rq->status(), 0);

  rq->open("GET", server.url("/slow"), true);
  EXPECT_EQ(rq->readyState(), HttpRequest::kOpened);
  rq->send();
  EXPECT_FALSE(rq->waitForResponse(1)) << "the wait ends at its bound";
  EXPECT_EQ(rq->readyState(), HttpRequest::kSent);
  rq->abort();
  EXPECT_FALSE(rq->waitForResponse(5));
  // After the abort the object must look unanswered: not done, and with status 0.
  EXPECT_NE(rq->readyState(), HttpRequest::kDone);
  EXPECT_EQ(rq->status(), 0);

  rq->open("GET", server.url("/fast"), true);
  rq->setRequestHeader("Accept", "*/*");
  rq->setRequestHeader("Referer", "");  // an empty value sends no header
  rq->send();
  EXPECT_TRUE(rq->waitForResponse(10));
  EXPECT_EQ(rq->readyState(), HttpRequest::kDone);
  EXPECT_EQ(rq->status(), 299);
  EXPECT_EQ(rq->statusText(), "Odd But Fine");
  EXPECT_EQ(rq->responseBody(), "body");
  // The name is asked for in another letter case than the server sent, since header names are
  // case-insensitive.
  EXPECT_EQ(rq->getResponseHeader("x-mixed-case"), "v1");
  EXPECT_EQ(rq->getResponseHeader("Content-Range"), "");
  // The server's own log shows what really went out, which the request object could not prove.
  const auto seen = server.requests().back();
  EXPECT_EQ(seen.header("Accept"), "*/*");
  for (const auto& [name, value] : seen.headers) EXPECT_NE(name, "Referer");
}

TEST(CurlHttpRequest, AbortFromAnotherThreadEndsAWaitInFlight) {
  LoopbackHttpServer server([](const TestRequest&) {
    return TestResponse{200, "OK", {}, "late", 60000};
  });
  auto rq = make_curl_http_request();
  rq->open("GET", server.url("/slow"), true);
  rq->send();
  // Waits until the server has logged the request, so the abort hits a transfer under way and not
  // one still to start.
  std::thread other([&] {
    while (server.requests().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    rq->abort();
  });
  // Would last a minute if the abort did not wake the wait.
  while (rq->readyState() == HttpRequest::kSent) rq->waitForResponse(1);
  // Joining first ensures that abort() has returned before the state is checked and before the
  // objects the thread refers to are destroyed.
  other.join();
  EXPECT_EQ(rq->readyState(), HttpRequest::kUnsent);
}

}  // namespace
}  // namespace numsieve::online
