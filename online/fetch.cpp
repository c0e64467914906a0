/*
 * Downloads one address into a string by running a curl easy handle inside its own multi handle,
 * so the loop in fetch() regains control between polls and can look at the stop flag. curl passes
 * body bytes to on_body, which shares a Sink with fetch(). When on_body refuses bytes, curl ends
 * with a plain write error, so the Sink records the reason and fetch() looks there before it looks
 * at curl's result code.
 */
#include "online/fetch.h"

#include <curl/curl.h>

#include <new>

#include "online/curl_library.h"

namespace numsieve::online {

namespace {

// Status 0 means the answer's status has not been asked for yet. The two flags tell fetch() why
// on_body stopped the transfer.
struct Sink {
  const CurlFunctions& curl;
  CURL* easy;
  std::string body;
  int64_t max_bytes;
  long status = 0;
  bool too_large = false;
  bool out_of_memory = false;
};

// curl takes any return value other than the number of bytes offered as a failed write and ends
// the transfer.
size_t on_body(char* data, size_t size, size_t n, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const size_t len = size * n;
  // The headers are in by the first byte of the body: an answer other than
  // 200 ends here, before any of its body is held.
  if (sink->status == 0) sink->curl.easy_getinfo(sink->easy, CURLINFO_RESPONSE_CODE, &sink->status);
  if (sink->status != 200) return 0;
  // Compares with the room left instead of adding, so the sum cannot overflow: with max_bytes 100
  // and 90 held, a block of 10 is kept and one of 11 is refused.
  if (static_cast<int64_t>(len) > sink->max_bytes - static_cast<int64_t>(sink->body.size())) {
    sink->too_large = true;
    return 0;  // stops the transfer
  }
  // An exception must not travel through curl's C code, so it becomes a flag here.
  try {
    sink->body.append(data, len);
  } catch (const std::bad_alloc&) {
    sink->out_of_memory = true;
    return 0;
  }
  return len;
}

// Cleans up on every return path of fetch(), also when only one handle was created. The easy
// handle has to leave the multi handle before either is cleaned up.
struct EasyHandles {
  const CurlFunctions& curl;
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  bool attached = false;
  ~EasyHandles() {
    if (attached) curl.multi_remove_handle(multi, easy);
    if (easy) curl.easy_cleanup(easy);
    if (multi) curl.multi_cleanup(multi);
  }
};

constexpr int kStopPollMs = 100;

}  // namespace

Result<std::string> fetch(const std::string& url, const FetchOptions& options) {
  const auto failed = [&url](TransferFault fault, std::string reason = {}) {
    TransferProblem p;
    p.fault = fault;
    p.address = url;
    p.english_reason = std::move(reason);
    return transfer_error(std::move(p));
  };
  const CurlFunctions* curl = online::curl();
  if (!curl) {
    TransferProblem p;
    p.fault = TransferFault::no_library;
    p.detail = curl_load_error();
    return transfer_error(std::move(p));
  }
  EasyHandles h{*curl};
  h.multi = curl->multi_init();
  h.easy = curl->easy_init();
  if (!h.multi || !h.easy) return transfer_error({TransferFault::cannot_start});
  Sink sink{*curl, h.easy, {}, options.max_bytes};
  curl->easy_setopt(h.easy, CURLOPT_URL, url.c_str());
  curl->easy_setopt(h.easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Keeps curl from using signals for its time-outs, which would not suit a program with several
  // threads.
  curl->easy_setopt(h.easy, CURLOPT_NOSIGNAL, 1L);
  curl->easy_setopt(h.easy, CURLOPT_CONNECTTIMEOUT_MS, options.connect_timeout_ms);
  curl->easy_setopt(h.easy, CURLOPT_TIMEOUT_MS, options.total_timeout_ms);
  curl->easy_setopt(h.easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.max_bytes));
  curl->easy_setopt(h.easy, CURLOPT_WRITEFUNCTION, &on_body);
  curl->easy_setopt(h.easy, CURLOPT_WRITEDATA, &sink);
  if (curl->multi_add_handle(h.multi, h.easy) != CURLM_OK)
    return transfer_error({TransferFault::cannot_start});
  h.attached = true;

  CURLcode rc = CURLE_OK;
  for (bool finished = false; !finished;) {
    // Looked at before each round, the first included, so a flag already set ends the fetch before
    // multi_perform has run.
    if (options.stop && options.stop->load()) return failed(TransferFault::stopped);
    int running = 0;
    if (curl->multi_perform(h.multi, &running) != CURLM_OK)
      return failed(TransferFault::no_answer, "transfer failed");
    int left = 0;
    // Empties the message queue and copies the result at once, as a message does not outlive the
    // handle's removal.
    while (CURLMsg* msg = curl->multi_info_read(h.multi, &left)) {
      if (msg->msg == CURLMSG_DONE && msg->easy_handle == h.easy) {
        rc = msg->data.result;
        finished = true;
      }
    }
    // Returns early on socket activity; the limit bounds how long a quiet connection delays the
    // next look at the stop flag.
    if (!finished) curl->multi_poll(h.multi, nullptr, 0, kStopPollMs, nullptr);
  }
  // An answer without a body never reaches on_body, so its status is fetched here. It stays 0 when
  // no answer came, and the result code then decides.
  if (sink.status == 0) curl->easy_getinfo(h.easy, CURLINFO_RESPONSE_CODE, &sink.status);
  if (sink.status != 0 && sink.status != 200) {
    TransferProblem p;
    p.fault = TransferFault::http_status;
    p.address = url;
    p.status = static_cast<int>(sink.status);
    return transfer_error(std::move(p));
  }
  if (sink.out_of_memory) return failed(TransferFault::out_of_memory);
  if (sink.too_large || rc == CURLE_FILESIZE_EXCEEDED) {
    TransferProblem p;
    p.fault = TransferFault::too_large;
    p.address = url;
    p.limit = options.max_bytes;
    return transfer_error(std::move(p));
  }
  if (rc != CURLE_OK) return failed(transfer_fault(rc), curl->easy_strerror(rc));
  // The body is a member of a local, so without the move it would be copied.
  return std::move(sink.body);
}

Fetcher default_fetcher() {
  return [](const std::string& url, int64_t max_bytes, const std::atomic<bool>& stop) {
    FetchOptions options;
    options.stop = &stop;
    options.max_bytes = max_bytes;
    return fetch(url, options);
  };
}

}  // namespace numsieve::online
