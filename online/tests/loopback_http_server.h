// A small HTTP/1.1 server on 127.0.0.1 for tests: every request is answered by
// a handler that may misbehave on purpose (wrong status, headers, body, or a
// delay). One request per connection, answered with "Connection: close".
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "test_socket.h"

namespace numsieve::online::testing {

struct TestRequest {
  std::string method;
  std::string path;
  std::vector<std::pair<std::string, std::string>> headers;  // in arrival order
  std::string header(const std::string& name) const;         // case-insensitive, "" when absent
};

struct TestResponse {
  int status = 200;
  std::string reason = "OK";
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  int delay_ms = 0;  // wait before answering (cut short when the server stops)
  // The Content-Length header: the body's size when -1, none at all (the
  // body ends when the connection closes) when -2, else this number, even
  // when it does not match what is sent (the connection closes after it).
  int64_t content_length = -1;
  // Bytes sent after `body` until the client goes away (at most this many):
  // an answer that never ends.
  size_t endless_bytes = 0;
  // The body in pieces of `trickle_bytes` with `trickle_ms` between them (0:
  // at once): a slow but steady server.
  size_t trickle_bytes = 0;
  int trickle_ms = 0;
  // When not negative: only this many bytes of the body are sent, then the
  // connection is held open without another byte (a stalled server) until
  // the client goes away or the server stops.
  int64_t stall_after = -1;
};

using TestHandler = std::function<TestResponse(const TestRequest&)>;

class LoopbackHttpServer {
 public:
  explicit LoopbackHttpServer(TestHandler handler);
  ~LoopbackHttpServer();
  uint16_t port() const { return port_; }
  std::string url(const std::string& path) const;
  std::vector<TestRequest> requests() const;

 private:
  void accept_loop();
  void serve(sockets::Socket fd);

  TestHandler handler_;
  sockets::Socket listen_fd_ = sockets::kNoSocket;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread acceptor_;
  mutable std::mutex mutex_;
  std::vector<std::thread> workers_;
  std::vector<TestRequest> requests_;
};

// Serves `content` as a static file would: 206 with Content-Range for a
// Range request, 416 with "bytes */size" past the end, 200 without Range.
TestResponse serve_file_range(const std::string& content, const TestRequest& request);

// Deterministic pseudo-random bytes.
std::string make_content(size_t size, uint32_t seed = 1);

}  // namespace numsieve::online::testing
