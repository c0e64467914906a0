/*
 * Runs a scripted HTTP server for tests and builds bodies and range answers for its handlers. One
 * acceptor thread starts a worker thread for each connection; the worker reads the request head,
 * records it, asks the handler and sends the answer with the delay, trickle or stall it orders.
 * One mutex guards the request log and the worker list. The handler is called outside that lock,
 * at the same time on several threads when connections overlap, so it must guard its own state.
 * Loops watch a stop flag, which the destructor raises before joining the threads.
 */
#include "loopback_http_server.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "online/content_range.h"
#include "test_socket.h"

namespace numsieve::online::testing {

namespace {

std::string lower(std::string s) {
  // std::tolower is undefined for negative values, which a plain char above 0x7F may have, hence
  // the cast.
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// The first of several headers with the same name wins.
std::string TestRequest::header(const std::string& name) const {
  for (const auto& [n, v] : headers)
    if (lower(n) == lower(name)) return v;
  return {};
}

// The socket listens before the constructor returns, so a client may connect at once and port() is
// already set.
LoopbackHttpServer::LoopbackHttpServer(TestHandler handler) : handler_(std::move(handler)) {
  listen_fd_ = sockets::listen_on_loopback(port_);
  if (listen_fd_ == sockets::kNoSocket) throw std::runtime_error("cannot listen on 127.0.0.1");
  acceptor_ = std::thread([this] { accept_loop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  stop_ = true;
  // The acceptor goes first, so no worker can be added after the list is taken below.
  acceptor_.join();
  sockets::close_socket(listen_fd_);
  std::vector<std::thread> workers;
  {
    std::lock_guard lock(mutex_);
    // Taken out under the lock but joined without it: a worker may still need the mutex to record
    // its request, and joining while holding it would deadlock.
    workers.swap(workers_);
  }
  for (auto& w : workers) w.join();
}

std::string LoopbackHttpServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<TestRequest> LoopbackHttpServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void LoopbackHttpServer::accept_loop() {
  while (!stop_) {
    // The wait is short so that `stop_` is looked at again soon even when nobody connects.
    if (!sockets::readable(listen_fd_, 20)) continue;
    const sockets::Socket fd = sockets::accept_connection(listen_fd_);
    if (fd == sockets::kNoSocket) continue;
    std::lock_guard lock(mutex_);
    workers_.emplace_back([this, fd] { serve(fd); });
  }
}

void LoopbackHttpServer::serve(sockets::Socket fd) {
  std::string in;
  char buf[4096];
  // Reads up to the blank line that ends the head, possibly over several receives. No request body
  // is waited for.
  while (in.find("\r\n\r\n") == std::string::npos && !stop_) {
    if (!sockets::readable(fd, 20)) continue;
    const long n = sockets::receive(fd, buf, sizeof buf);
    if (n <= 0) break;
    in.append(buf, static_cast<size_t>(n));
  }
  // The client left or the server stopped before the head was complete: nothing is recorded and
  // the handler is not asked.
  if (in.find("\r\n\r\n") == std::string::npos) {
    sockets::close_socket(fd);
    return;
  }
  TestRequest request;
  size_t pos = in.find("\r\n");
  const std::string first = in.substr(0, pos);
  const auto sp1 = first.find(' ');
  const auto sp2 = first.find(' ', sp1 + 1);
  request.method = first.substr(0, sp1);
  // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so 2 characters are taken from position 4:
  // "/a".
  request.path = first.substr(sp1 + 1, sp2 - sp1 - 1);
  for (pos += 2; pos < in.size();) {
    const size_t end = in.find("\r\n", pos);
    if (end == pos || end == std::string::npos) break;
    const std::string line = in.substr(pos, end - pos);
    const auto colon = line.find(':');
    if (colon != std::string::npos) {
      std::string value = line.substr(colon + 1);
      // For a value of spaces only the search gives npos, and the erase empties it.
      value.erase(0, value.find_first_not_of(' '));
      request.headers.emplace_back(line.substr(0, colon), value);
    }
    pos = end + 2;
  }
  {
    // Recorded before the answer is sent, so a client that has its answer will find its request in
    // requests().
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
  }
  const TestResponse response = handler_(request);
  const auto until =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(response.delay_ms);
  while (!stop_ && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " + response.reason + "\r\n";
  for (const auto& [n, v] : response.headers) out += n + ": " + v + "\r\n";
  // Uses the full body's size even when `stall_after` cuts it below, so the client goes on waiting
  // for the rest.
  if (response.content_length == -1)
    out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
  else if (response.content_length >= 0)
    out += "Content-Length: " + std::to_string(response.content_length) + "\r\n";
  out += "Connection: close\r\n\r\n";
  std::string body = response.body;
  if (response.stall_after >= 0 && static_cast<size_t>(response.stall_after) < body.size())
    body.resize(static_cast<size_t>(response.stall_after));
  // Once a send fails or the server stops, `sent_all` is false and the later stages are skipped.
  bool sent_all = !stop_ && sockets::send_all(fd, out, &stop_);
  if (response.trickle_bytes > 0) {
    for (size_t at = 0; sent_all && at < body.size() && !stop_; at += response.trickle_bytes) {
      if (at > 0) std::this_thread::sleep_for(std::chrono::milliseconds(response.trickle_ms));
      sent_all = sockets::send_all(fd, body.substr(at, response.trickle_bytes), &stop_);
    }
  } else if (sent_all) {
    sent_all = sockets::send_all(fd, body, &stop_);
  }
  if (sent_all && response.stall_after >= 0) {
    // Held open, silent, until the client closes its end or the server stops.
    char probe[256];
    // What the client still sends is read and dropped; only its close or an error ends the wait
    // early.
    while (!stop_) {
      if (sockets::readable(fd, 20) && sockets::receive(fd, probe, sizeof probe) <= 0) break;
    }
  }
  if (sent_all && response.endless_bytes > 0) {
    const std::string chunk = make_content(64 * 1024, 5);
    for (size_t sent = 0; sent < response.endless_bytes && !stop_; sent += chunk.size())
      if (!sockets::send_all(fd, chunk, &stop_)) break;
  }
  sockets::finish(fd);
}

// With 10 bytes of content, "bytes=4-" gives 206, "bytes 4-9/10" and 6 bytes; "bytes=10-" gives
// 416.
TestResponse serve_file_range(const std::string& content, const TestRequest& request) {
  TestResponse r;
  const std::string range = request.header("Range");
  const int64_t size = static_cast<int64_t>(content.size());
  if (range.rfind("bytes=", 0) != 0) {
    r.body = content;
    return r;
  }
  const int64_t first = leading_digits(range.substr(6));
  const auto dash = range.find('-');
  // "bytes=N-" (no last byte): to the end.
  int64_t last = dash == std::string::npos || dash + 1 == range.size()
                     ? size - 1
                     : leading_digits(range.substr(dash + 1));
  if (first >= size) {
    r.status = 416;
    r.reason = "Requested Range Not Satisfiable";
    r.headers.emplace_back("Content-Range", "bytes */" + std::to_string(size));
    return r;
  }
  // A last byte past the end is cut back: "bytes=4-99" of 10 bytes ends at 9.
  last = std::min(last, size - 1);
  r.status = 206;
  r.reason = "Partial Content";
  r.headers.emplace_back("Content-Range", "bytes " + std::to_string(first) + "-" +
                                              std::to_string(last) + "/" + std::to_string(size));
  r.body = content.substr(static_cast<size_t>(first), static_cast<size_t>(last - first + 1));
  return r;
}

std::string make_content(size_t size, uint32_t seed) {
  std::string s(size, '\0');
  // A xorshift generator: the same seed gives the same bytes, and a shorter content is the
  // beginning of a longer one. The added constant keeps seed 0 from starting at zero, where
  // xorshift would stay.
  uint32_t x = seed * 2654435761u + 12345u;
  for (auto& c : s) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x & 0xFF);
  }
  return s;
}

}  // namespace numsieve::online::testing
