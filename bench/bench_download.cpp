// Throughput of the block downloader (208 KB blocks, one request per block)
// against one plain curl transfer of the same 50 MB file, both from the nginx
// stand-in on loopback and both writing to disk. Prints the ratio of the two
// times at the end: how much the block-by-block protocol costs.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "online/range_downloader.h"
#include "vendor_server.h"

namespace {

namespace fs = std::filesystem;
using numsieve::online::RangeDownloader;
using numsieve::vendor::VendorServer;

constexpr size_t kFileSize = 50u * 1024 * 1024;
constexpr const char* kRemoteName = "/qmtsoft/bench50m.jpg";

VendorServer* g_server = nullptr;
fs::path g_local;

size_t write_to_file(char* data, size_t size, size_t n, void* file) {
  return std::fwrite(data, size, n, static_cast<FILE*>(file)) * size;
}

void BM_PlainCurlSingleRequest(benchmark::State& state) {
  for (auto _ : state) {
    fs::remove(g_local);  // as the block downloader's run does
    FILE* out = std::fopen(g_local.c_str(), "wb");
    if (!out) {
      state.SkipWithError("cannot create the local file");
      break;
    }
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, g_server->url(kRemoteName).c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &write_to_file);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, out);
    const CURLcode rc = curl_easy_perform(easy);
    curl_easy_cleanup(easy);
    std::fclose(out);
    if (rc != CURLE_OK || fs::file_size(g_local) != kFileSize) state.SkipWithError("plain transfer failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

void BM_RangeDownloader208K(benchmark::State& state) {
  for (auto _ : state) {
    fs::remove(g_local);
    RangeDownloader dl;
    dl.initialise(nullptr, nullptr);
    dl.set_address(g_server->url(kRemoteName), "");
    dl.set_local_file(g_local.string());
    dl.set_block_size(208);
    if (!dl.download() || fs::file_size(g_local) != kFileSize) state.SkipWithError(dl.message().c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

BENCHMARK(BM_PlainCurlSingleRequest)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_RangeDownloader208K)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Console output plus the real time per iteration of each benchmark.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs)
      if (r.run_type == Run::RT_Iteration && !r.error_occurred) times[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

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

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto plain = reporter.times.find("BM_PlainCurlSingleRequest/iterations:5/real_time");
  const auto blocks = reporter.times.find("BM_RangeDownloader208K/iterations:5/real_time");
  if (plain != reporter.times.end() && blocks != reporter.times.end() && plain->second > 0)
    std::printf("ratio (block downloader time / plain curl time, 50 MB, 208 KB blocks): %.2f\n",
                blocks->second / plain->second);
  std::error_code ec;
  fs::remove(g_local, ec);
  benchmark::Shutdown();
  return 0;
}
