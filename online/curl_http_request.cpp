// HttpRequest on libcurl's multi interface: send() only queues the transfer;
// readyState() and waitForResponse() drive it, so every wait is bounded, and
// abort() from another thread wakes the poll through curl_multi_wakeup.
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

#include "online/curl_global.h"
#include "online/http_request.h"

namespace numsieve::online {

namespace {

constexpr unsigned long long kMaxReserve = 64ull * 1024 * 1024;

bool iequals(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

class CurlHttpRequest final : public HttpRequest {
 public:
  CurlHttpRequest(CURLM* multi, CURL* easy) : multi_(multi), easy_(easy) {}

  ~CurlHttpRequest() override {
    detach();
    if (headers_out_) curl_slist_free_all(headers_out_);
    curl_easy_cleanup(easy_);
    curl_multi_cleanup(multi_);
  }

  void open(const std::string& method, const std::string& url, bool /*asynchronous*/) override {
    detach();
    aborted_.store(false);
    method_ = method;
    url_ = url;
    if (headers_out_) curl_slist_free_all(headers_out_);
    headers_out_ = nullptr;
    clear_response();
    state_ = kOpened;
  }

  void setRequestHeader(const std::string& name, const std::string& value) override {
    if (state_ != kOpened) return;
    // "Name:" with nothing after it sends no such header (an empty Referer is left out).
    const std::string line = value.empty() ? name + ":" : name + ": " + value;
    headers_out_ = curl_slist_append(headers_out_, line.c_str());
  }

  void send() override {
    if (state_ != kOpened) return;
    curl_easy_reset(easy_);
    curl_easy_setopt(easy_, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, method_ == "GET" ? nullptr : method_.c_str());
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_out_);
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, 15000L);
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlHttpRequest::on_body);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlHttpRequest::on_header);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    clear_response();
    if (curl_multi_add_handle(multi_, easy_) != CURLM_OK) {
      fail("cannot start the request");
      return;
    }
    attached_ = true;
    state_ = kSent;
    drive();
  }

  int readyState() override {
    if (aborted_.load()) {
      detach();
      return state_ = kUnsent;
    }
    if (state_ == kSent) drive();
    return state_;
  }

  bool waitForResponse(int seconds) override {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::max(seconds, 0));
    while (state_ == kSent) {
      if (aborted_.load()) {
        detach();
        state_ = kUnsent;
        return false;
      }
      drive();
      if (state_ != kSent) break;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      curl_multi_poll(multi_, nullptr, 0, static_cast<int>(std::min<long long>(left.count(), 1000)), nullptr);
    }
    return state_ == kDone;
  }

  int status() const override { return state_ == kDone ? status_ : 0; }
  std::string statusText() const override { return status_text_; }
  const std::string& responseBody() const override { return body_; }

  std::string getResponseHeader(const std::string& name) const override {
    for (const auto& [n, v] : headers_in_)
      if (iequals(n, name)) return v;
    return {};
  }

  void abort() override {
    aborted_.store(true);
    curl_multi_wakeup(multi_);  // documented as safe to call from another thread
  }

 private:
  static size_t on_body(char* data, size_t size, size_t n, void* self) {
    auto* me = static_cast<CurlHttpRequest*>(self);
    if (me->aborted_.load()) return 0;  // stops the transfer at once
    me->body_.append(data, size * n);
    return size * n;
  }

  static size_t on_header(char* data, size_t size, size_t n, void* self) {
    auto* me = static_cast<CurlHttpRequest*>(self);
    std::string line(data, size * n);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.rfind("HTTP/", 0) == 0) {
      // A new status line (after a 100 Continue, say): forget earlier headers.
      me->headers_in_.clear();
      const auto sp1 = line.find(' ');
      const auto sp2 = sp1 == std::string::npos ? std::string::npos : line.find(' ', sp1 + 1);
      me->status_text_ = sp2 == std::string::npos ? std::string() : line.substr(sp2 + 1);
    } else if (const auto colon = line.find(':'); colon != std::string::npos) {
      std::string value = line.substr(colon + 1);
      const auto first = value.find_first_not_of(" \t");
      value = first == std::string::npos ? std::string() : value.substr(first);
      while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
      std::string name = line.substr(0, colon);
      if (iequals(name, "Content-Length")) {
        // One allocation for the whole block instead of repeated growth.
        const unsigned long long length = std::strtoull(value.c_str(), nullptr, 10);
        me->body_.reserve(static_cast<size_t>(std::min<unsigned long long>(length, kMaxReserve)));
      }
      me->headers_in_.emplace_back(std::move(name), std::move(value));
    }
    return size * n;
  }

  void drive() {
    int running = 0;
    curl_multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
      if (msg->msg != CURLMSG_DONE || msg->easy_handle != easy_) continue;
      const CURLcode rc = msg->data.result;
      detach();
      if (rc == CURLE_OK) {
        long code = 0;
        curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
        status_ = static_cast<int>(code);
        state_ = kDone;
      } else {
        fail(curl_easy_strerror(rc));
      }
    }
  }

  void fail(const std::string& why) {
    detach();
    clear_response();
    status_text_ = why;
    state_ = kDone;
  }

  void detach() {
    if (attached_) curl_multi_remove_handle(multi_, easy_);
    attached_ = false;
  }

  void clear_response() {
    status_ = 0;
    status_text_.clear();
    body_.clear();
    headers_in_.clear();
  }

  CURLM* multi_;
  CURL* easy_;
  bool attached_ = false;
  std::atomic<bool> aborted_{false};
  int state_ = kUnsent;
  std::string method_;
  std::string url_;
  curl_slist* headers_out_ = nullptr;
  int status_ = 0;
  std::string status_text_;
  std::string body_;
  std::vector<std::pair<std::string, std::string>> headers_in_;
};

}  // namespace

void ensure_curl_global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::unique_ptr<HttpRequest> make_curl_http_request() {
  ensure_curl_global_init();
  CURLM* multi = curl_multi_init();
  CURL* easy = curl_easy_init();
  if (!multi || !easy) {
    if (multi) curl_multi_cleanup(multi);
    if (easy) curl_easy_cleanup(easy);
    return nullptr;
  }
  return std::make_unique<CurlHttpRequest>(multi, easy);
}

}  // namespace numsieve::online
