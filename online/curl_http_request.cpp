// HttpRequest on libcurl's multi interface: send() only queues the transfer;
// readyState() and waitForResponse() drive it, so every wait is bounded, and
// abort() from another thread wakes the poll through curl_multi_wakeup.
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <new>
#include <utility>
#include <vector>

#include "online/curl_library.h"
#include "online/http_request.h"

namespace numsieve::online {

namespace {

// The length test comes first because std::equal reads as many characters from b as a has. The
// casts matter too: std::tolower is undefined for a negative char, which a non-ASCII header byte
// can be.
bool iequals(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

class CurlHttpRequest final : public HttpRequest {
 public:
  CurlHttpRequest(const CurlFunctions& curl, CURLM* multi, CURL* easy)
      : curl_(curl), multi_(multi), easy_(easy) {}

  // detach() goes first: the easy handle has to leave the multi handle before either is cleaned
  // up, and a running transfer still reads the header list.
  ~CurlHttpRequest() override {
    detach();
    if (headers_out_) curl_.slist_free_all(headers_out_);
    curl_.easy_cleanup(easy_);
    curl_.multi_cleanup(multi_);
  }

  // Ends a transfer still in progress before its header list is freed, and clears the flag a
  // previous abort() left set; without that, the next readyState() would report kUnsent again.
  void open(const std::string& method, const std::string& url, bool /*asynchronous*/) override {
    detach();
    aborted_.store(false);
    method_ = method;
    url_ = url;
    if (headers_out_) curl_.slist_free_all(headers_out_);
    headers_out_ = nullptr;
    clear_response();
    state_ = kOpened;
  }

  // Headers count only between open() and send(); in any other state the call is ignored.
  void setRequestHeader(const std::string& name, const std::string& value) override {
    if (state_ != kOpened) return;
    // "Name:" with nothing after it sends no such header (an empty Referer is left out).
    const std::string line = value.empty() ? name + ":" : name + ": " + value;
    headers_out_ = curl_.slist_append(headers_out_, line.c_str());
  }

  void send() override {
    if (state_ != kOpened) return;
    // The reset drops every option of the previous request, so all of them are set again below.
    // Redirects stay at libcurl's default, not followed, so a 3xx reaches the caller as the
    // answer.
    curl_.easy_reset(easy_);
    curl_.easy_setopt(easy_, CURLOPT_URL, url_.c_str());
    // A null custom method leaves libcurl on its default, GET.
    curl_.easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, method_ == "GET" ? nullptr : method_.c_str());
    // libcurl keeps this pointer rather than a copy, so headers_out_ must outlive the transfer.
    curl_.easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_out_);
    curl_.easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    // Bounds the connection phase only. How long the caller waits for the rest is up to
    // waitForResponse().
    curl_.easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, 15000L);
    curl_.easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_.easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlHttpRequest::on_body);
    curl_.easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_.easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlHttpRequest::on_header);
    curl_.easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    clear_response();
    if (curl_.multi_add_handle(multi_, easy_) != CURLM_OK) {
      fail(TransferFault::cannot_start);
      return;
    }
    attached_ = true;
    state_ = kSent;
    drive();
  }

  // Acts on a pending abort here, on the caller's thread, since abort() itself only raises the
  // flag. While the request is sent, each call also moves the transfer on, so polling this method
  // is enough to finish it.
  int readyState() override {
    if (aborted_.load()) {
      detach();
      return state_ = kUnsent;
    }
    if (state_ == kSent) drive();
    return state_;
  }

  bool waitForResponse(int seconds) override {
    // A negative wait counts as 0: the transfer is driven once and the result reported without
    // polling.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(std::max(seconds, 0));
    while (state_ == kSent) {
      if (aborted_.load()) {
        detach();
        state_ = kUnsent;
        return false;
      }
      drive();
      if (state_ != kSent) break;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      // Running out of time leaves the transfer attached and in kSent, so the caller may wait
      // again. Less than one whole millisecond left counts as none.
      if (left.count() <= 0) return false;
      // Sleeps until there is socket activity, a wakeup or the end of the slice: with 2500 ms
      // left, at most 1000 ms before the loop looks at the flag and the clock again.
      curl_.multi_poll(multi_, nullptr, 0,
                       static_cast<int>(std::min<long long>(left.count(), 1000)), nullptr);
    }
    return state_ == kDone;
  }

  int status() const override { return state_ == kDone ? status_ : 0; }
  TransferEnd transferEnd() const override {
    return state_ == kDone ? end_ : TransferEnd::no_answer;
  }
  void setBodyPolicy(const BodyPolicy& policy) override { policy_ = policy; }
  std::string statusText() const override { return status_text_; }
  TransferProblem transferProblem() const override {
    TransferProblem p = problem_;
    p.address = url_;
    return p;
  }
  const std::string& responseBody() const override { return body_; }

  // Returns the first header of that name, whatever its case. An absent header and an empty one
  // both read as "".
  std::string getResponseHeader(const std::string& name) const override {
    for (const auto& [n, v] : headers_in_)
      if (iequals(n, name)) return v;
    return {};
  }

  void abort() override {
    // The flag is raised before the wakeup, so the woken thread finds it set instead of going back
    // to sleep.
    aborted_.store(true);
    curl_.multi_wakeup(multi_);  // documented as safe to call from another thread
  }

 private:
  // Returning anything but size * n stops the transfer (CURLE_WRITE_ERROR);
  // `stop_` says why, and drive() turns it into the answer.
  static size_t on_body(char* data, size_t size, size_t n, void* self) {
    auto* me = static_cast<CurlHttpRequest*>(self);
    const size_t len = size * n;
    if (me->aborted_.load()) return 0;  // stops the transfer at once
    if (me->policy_.only_status != 0 && me->line_status_ != me->policy_.only_status) {
      me->stop_ = Stop::refused;  // status and headers are all the caller wants
      return 0;
    }
    // Compares with the room left, so no sum can overflow, and body_ never outgrows the bound
    // under one policy. With a bound of 1000 and 900 bytes held, a chunk of 100 is taken and one
    // of 101 stops the transfer.
    if (len > me->policy_.max_bytes - me->body_.size()) {
      me->stop_ = Stop::too_large;
      return 0;
    }
    try {
      // kUnlimited is left out because reserving that much would throw std::length_error, which
      // the handler below does not catch.
      if (me->policy_.max_bytes != kUnlimited && me->body_.capacity() < me->policy_.max_bytes)
        me->body_.reserve(
            me->policy_.max_bytes);  // one buffer of the bound, reused by later requests
      me->body_.append(data, len);
    } catch (const std::bad_alloc&) {
      me->stop_ = Stop::out_of_memory;
      return 0;
    }
    return len;
  }

  static size_t on_header(char* data, size_t size, size_t n, void* self) {
    auto* me = static_cast<CurlHttpRequest*>(self);
    try {
      std::string line(data, size * n);
      while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
      if (line.rfind("HTTP/", 0) == 0) {
        // A new status line (after a 100 Continue, say): forget earlier headers.
        me->headers_in_.clear();
        // "HTTP/1.1 404 Not Found" has its spaces at 8 and 12, giving 404 and "Not Found". Without
        // a second space the text is empty.
        const auto sp1 = line.find(' ');
        const auto sp2 = sp1 == std::string::npos ? std::string::npos : line.find(' ', sp1 + 1);
        me->line_status_ = sp1 == std::string::npos ? 0 : std::atoi(line.c_str() + sp1 + 1);
        me->status_text_ = sp2 == std::string::npos ? std::string() : line.substr(sp2 + 1);
      } else if (const auto colon = line.find(':'); colon != std::string::npos) {
        // Splits at the first colon only, so a value that holds colons itself, such as a URL,
        // stays whole.
        std::string value = line.substr(colon + 1);
        const auto first = value.find_first_not_of(" \t");
        value = first == std::string::npos ? std::string() : value.substr(first);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
        std::string name = line.substr(0, colon);
        // Looked at only when the status is a wanted one; otherwise on_body() refuses the answer
        // and its size does not matter. An answer without this header is still bounded chunk by
        // chunk there.
        if (iequals(name, "Content-Length") && me->wants_body()) {
          // Refused before a byte of the body is read.
          const unsigned long long length = std::strtoull(value.c_str(), nullptr, 10);
          if (length > me->policy_.max_bytes) {
            me->stop_ = Stop::too_large;
            return 0;
          }
        }
        // Headers past the hundredth are dropped without an error; the length check above has
        // already seen them.
        if (me->headers_in_.size() < kMaxHeaders)
          me->headers_in_.emplace_back(std::move(name), std::move(value));
      }
    } catch (const std::bad_alloc&) {
      me->stop_ = Stop::out_of_memory;
      return 0;
    }
    return size * n;
  }

  bool wants_body() const {
    return policy_.only_status == 0 || line_status_ == policy_.only_status;
  }

  void drive() {
    int running = 0;
    curl_.multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* msg = curl_.multi_info_read(multi_, &left)) {
      if (msg->msg != CURLMSG_DONE || msg->easy_handle != easy_) continue;
      // The result is copied out first, because removing the handle from the multi handle
      // invalidates msg.
      const CURLcode rc = msg->data.result;
      detach();
      finish(rc);
    }
  }

  // The order of the tests decides the outcome: an abort wins over everything, and the callbacks'
  // own stop reasons come before the generic cases, since libcurl reports those merely as a write
  // error.
  void finish(CURLcode rc) {
    if (aborted_.load()) {
      fail(TransferFault::stopped);
      return;
    }
    if (rc == CURLE_OK) {
      long code = 0;
      curl_.easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
      status_ = static_cast<int>(code);
      end_ = TransferEnd::complete;
      state_ = kDone;
      return;
    }
    // A refused status is still a complete answer: status and headers remain, the body is empty.
    if (stop_ == Stop::refused) {
      answered(TransferEnd::complete);
      body_.clear();
      return;
    }
    if (stop_ == Stop::too_large || stop_ == Stop::out_of_memory) {
      answered(stop_ == Stop::too_large ? TransferEnd::too_large : TransferEnd::out_of_memory);
      problem_.fault =
          stop_ == Stop::too_large ? TransferFault::too_large : TransferFault::out_of_memory;
      if (stop_ == Stop::too_large && policy_.max_bytes != kUnlimited)
        problem_.limit = static_cast<int64_t>(policy_.max_bytes);
      body_.clear();
      return;
    }
    // Anything else after a status line means the connection ended early.
    if (line_status_ != 0) {
      // Unlike the cases above, this one keeps the part of the body that did arrive.
      answered(TransferEnd::cut_off);
      problem_.fault = TransferFault::cut_off;
      return;
    }
    fail(transfer_fault(rc), curl_.easy_strerror(rc));
  }

  void answered(TransferEnd end) {
    status_ = line_status_;
    end_ = end;
    state_ = kDone;
  }

  // Ends the request as kDone with no_answer, so a waiting caller returns. The problem is filled
  // in after clear_response(), which would otherwise wipe it.
  void fail(TransferFault fault, std::string why = {}) {
    detach();
    clear_response();
    problem_.fault = fault;
    problem_.english_reason = std::move(why);
    end_ = TransferEnd::no_answer;
    state_ = kDone;
  }

  void detach() {
    if (attached_) curl_.multi_remove_handle(multi_, easy_);
    attached_ = false;
  }

  // Leaves policy_ and aborted_ alone: the body policy holds across requests, and only open()
  // lowers the abort flag.
  void clear_response() {
    status_ = 0;
    line_status_ = 0;
    stop_ = Stop::none;
    end_ = TransferEnd::no_answer;
    problem_ = TransferProblem{};
    status_text_.clear();
    body_.clear();
    headers_in_.clear();
  }

  static constexpr size_t kUnlimited = std::numeric_limits<size_t>::max();
  static constexpr size_t kMaxHeaders = 100;
  enum class Stop { none, refused, too_large, out_of_memory };

  const CurlFunctions& curl_;
  CURLM* multi_;
  CURL* easy_;
  BodyPolicy policy_;
  Stop stop_ = Stop::none;
  int line_status_ = 0;  // from the status line, known before the transfer ends
  TransferEnd end_ = TransferEnd::no_answer;
  TransferProblem problem_;  // how the last transfer failed, when it did
  bool attached_ = false;
  // The one field abort() writes from another thread; the rest of the state belongs to the thread
  // that drives the request.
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

// Creates both handles or neither: if one fails, the other is released here. On success the
// request object owns the two.
std::unique_ptr<HttpRequest> make_curl_http_request() {
  const CurlFunctions* curl = online::curl();
  if (!curl) return nullptr;  // no libcurl: no transfers, as when offline
  CURLM* multi = curl->multi_init();
  CURL* easy = curl->easy_init();
  if (!multi || !easy) {
    if (multi) curl->multi_cleanup(multi);
    if (easy) curl->easy_cleanup(easy);
    return nullptr;
  }
  return std::make_unique<CurlHttpRequest>(*curl, multi, easy);
}

}  // namespace numsieve::online
