#include "online/fetch.h"

#include <curl/curl.h>

#include "online/curl_global.h"

namespace numsieve::online {

namespace {

struct Sink {
  std::string body;
  int64_t max_bytes;
};

size_t on_body(char* data, size_t size, size_t n, void* user) {
  auto* sink = static_cast<Sink*>(user);
  if (static_cast<int64_t>(sink->body.size() + size * n) > sink->max_bytes) return 0;  // aborts
  sink->body.append(data, size * n);
  return size * n;
}

}  // namespace

std::string fetch(const std::string& url, const FetchOptions& options) {
  ensure_curl_global_init();
  CURL* easy = curl_easy_init();
  if (!easy) return {};
  Sink sink{{}, options.max_bytes};
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options.connect_timeout_ms);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, options.total_timeout_ms);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &on_body);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
  const CURLcode rc = curl_easy_perform(easy);
  curl_easy_cleanup(easy);
  if (rc != CURLE_OK) return {};
  return std::move(sink.body);
}

}  // namespace numsieve::online
