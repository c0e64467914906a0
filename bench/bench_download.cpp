// Throughput of the product download (RangeDownloader, 208 KB blocks, one
// kept-alive connection for every block) against one plain curl transfer of
// the same 50 MB file, both from the nginx stand-in on loopback and both
// writing to disk.
//
// Printed at the end:
//   - the ratio of the two times, as the median of interleaved pairs (each
//     pair runs both transfers back to back, so a busy machine slows both);
//   - the connections nginx saw for one block download;
//   - the peak resident memory of each transfer, each run alone in a forked
//     child from the same parent state.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "online/range_downloader.h"
#include "vendor_server.h"

namespace {

namespace fs = std::filesystem;
using numsieve::online::RangeDownloader;
using numsieve::vendor::VendorServer;

constexpr size_t kFileSize = 50u * 1024 * 1024;
constexpr const char* kRemoteName = "/qmtsoft/bench50m.jpg";
constexpr int kPairs = 9;

VendorServer* g_server = nullptr;
fs::path g_local;

size_t write_to_file(char* data, size_t size, size_t n, void* file) {
  return std::fwrite(data, size, n, static_cast<FILE*>(file)) * size;
}

bool plain_curl_once() {
  fs::remove(g_local);
  FILE* out = std::fopen(g_local.c_str(), "wb");
  if (!out) return false;
  CURL* easy = curl_easy_init();
  curl_easy_setopt(easy, CURLOPT_URL, g_server->url(kRemoteName).c_str());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &write_to_file);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, out);
  const CURLcode rc = curl_easy_perform(easy);
  curl_easy_cleanup(easy);
  std::fclose(out);
  return rc == CURLE_OK && fs::file_size(g_local) == kFileSize;
}

bool block_download_once(std::string* message = nullptr) {
  fs::remove(g_local);
  RangeDownloader dl;
  dl.initialise(nullptr, nullptr);
  dl.set_address(g_server->url(kRemoteName), "");
  dl.set_local_file(g_local.string());
  dl.set_block_size(208);
  const bool ok = dl.download() && fs::file_size(g_local) == kFileSize;
  if (message) *message = dl.message();
  return ok;
}

void BM_PlainCurlSingleRequest(benchmark::State& state) {
  for (auto _ : state)
    if (!plain_curl_once()) state.SkipWithError("plain transfer failed");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

void BM_RangeDownloader208K(benchmark::State& state) {
  for (auto _ : state) {
    std::string message;
    if (!block_download_once(&message)) state.SkipWithError(message.c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

BENCHMARK(BM_PlainCurlSingleRequest)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_RangeDownloader208K)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

double seconds_of(const std::function<bool()>& run) {
  const auto t0 = std::chrono::steady_clock::now();
  if (!run()) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Peak resident set (KB) of `run` alone in a child process.
long peak_kb_in_child(const std::function<bool()>& run) {
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) _exit(run() ? 0 : 1);
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1;
  return usage.ru_maxrss;
}

// Distinct nginx connections among the access log's lines from `first_line` on.
size_t connections_since(const fs::path& log, size_t first_line, size_t* requests) {
  std::ifstream in(log);
  std::string line;
  std::set<std::string> conns;
  size_t n = 0;
  for (size_t i = 0; std::getline(in, line); ++i) {
    if (i < first_line) continue;
    ++n;
    const auto at = line.find(" conn=");
    if (at != std::string::npos) conns.insert(line.substr(at + 6, line.find(' ', at + 6) - at - 6));
  }
  *requests = n;
  return conns.size();
}

size_t line_count(const fs::path& log) {
  std::ifstream in(log);
  return static_cast<size_t>(std::count(std::istreambuf_iterator<char>(in), {}, '\n'));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  VendorServer server(NUMSIEVE_VENDOR_SCRIPT, NUMSIEVE_DAYNEWS_TOOL);
  if (!server.running()) {
    std::fprintf(stderr, "vendor stand-in did not start: %s\n", server.error().c_str());
    return 1;
  }
  g_server = &server;
  {
    const fs::path remote = server.site() / "qmtsoft" / "bench50m.jpg";
    std::ofstream out(remote, std::ios::binary);
    std::string chunk(1024 * 1024, '\0');
    uint32_t x = 2463534242u;
    for (size_t i = 0; i < kFileSize / chunk.size(); ++i) {
      for (auto& c : chunk) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x);
      }
      out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    }
    out.close();
    fs::permissions(remote, fs::perms::others_read, fs::perm_options::add);
  }
  g_local = server.site().parent_path() / "bench-local.bin";

  benchmark::RunSpecifiedBenchmarks();

  // Interleaved pairs: the median ratio sees through a busy machine.
  std::vector<double> ratios;
  std::vector<double> plain_times, block_times;
  for (int i = 0; i < kPairs; ++i) {
    const bool block_first = i % 2 == 1;  // alternate the order within a pair
    double plain = 0, blocks = 0;
    if (block_first) blocks = seconds_of([] { return block_download_once(); });
    plain = seconds_of(plain_curl_once);
    if (!block_first) blocks = seconds_of([] { return block_download_once(); });
    if (plain <= 0 || blocks <= 0) {
      std::fprintf(stderr, "a transfer failed in pair %d\n", i);
      return 1;
    }
    plain_times.push_back(plain);
    block_times.push_back(blocks);
    ratios.push_back(blocks / plain);
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  std::printf("pairs: %d; median plain curl %.1f ms, median block download %.1f ms\n", kPairs,
              median(plain_times) * 1000, median(block_times) * 1000);
  std::printf(
      "ratio (block download time / plain curl time, 50 MB, 208 KB blocks): median %.3f, min %.3f, "
      "max %.3f\n",
      median(ratios), *std::min_element(ratios.begin(), ratios.end()),
      *std::max_element(ratios.begin(), ratios.end()));

  const size_t before = line_count(server.access_log());
  if (block_download_once()) {
    size_t requests = 0;
    const size_t conns = connections_since(server.access_log(), before, &requests);
    std::printf("one block download: %zu requests over %zu connection(s)\n", requests, conns);
  }

  const long plain_kb = peak_kb_in_child(plain_curl_once);
  const long block_kb = peak_kb_in_child([] { return block_download_once(); });
  std::printf("peak resident memory: plain curl %ld KB, block download %ld KB, difference %ld KB\n",
              plain_kb, block_kb, block_kb - plain_kb);

  std::error_code ec;
  fs::remove(g_local, ec);
  benchmark::Shutdown();
  return 0;
}
