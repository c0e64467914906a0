// The Windows build under wine against the Linux build, in one run:
//
//   BM_EngineRun/linux, /wine   the selection run of bench_run (BM_FullRun),
//                               as each build's own bench_run measures it
//                               (a child run; its time per run is reported)
//   BM_CliProcess/linux, /wine  numsieve-cli as a process: start, backtest
//                               the example scheme over 10,000 stored draws,
//                               print the table, end (wine's start of a
//                               program included, the wine server kept
//                               running between the runs, as on a desktop)
//   BM_CliStart/linux, /wine    numsieve-cli --version: the same process with
//                               no work, what starting a program costs
//
// and at the end the wine / Linux ratio of each, and of the CLI's work
// alone (BM_CliProcess less BM_CliStart). Goal: a run under wine at most
// 1.5 times the Linux run.
//
// Usage: bench_windows_pair [benchmark options]; the Windows build is
// NUMSIEVE_WINDOWS_BUILD (default: build-windows beside build/), the scheme
// docs/example-scheme.json, the draws made up (one SQLite file, read by both).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string windows_build() {
  const char* v = std::getenv("NUMSIEVE_WINDOWS_BUILD");
  return v && *v ? v : NUMSIEVE_WINDOWS_BUILD;
}

// Runs `argv` with its output to `out` (/dev/null when empty); its exit status.
int run(const std::vector<std::string>& argv, const std::string& out = "") {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.empty() ? "/dev/null" : out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> under(bool wine, const std::string& linux_program,
                               const std::string& windows_program) {
  if (!wine) return {linux_program};
  return {NUMSIEVE_WINE_RUN, windows_build() + "/" + windows_program};
}

// Seconds per run of each benchmark, for the ratios.
std::map<std::string, double> g_seconds;  // "name/platform" -> seconds per run
std::string g_store;                      // the draw store of the backtest

// 10,000 made-up draws in a store of their own; its path, "" on failure.
std::string make_store() {
  const char* tmp = std::getenv("TMPDIR");
  std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/numsieve-pair-XXXXXX";
  if (!::mkdtemp(dir.data())) return {};
  const std::string draws = dir + "/draws.txt";
  FILE* f = std::fopen(draws.c_str(), "wb");
  if (!f) return {};
  unsigned x = 12345;
  for (int i = 0; i < 10000; ++i) {
    x = x * 1103515245u + 12345u;
    std::fprintf(f, "%d %03u\n", 2000001 + i, (x >> 8) % 1000);
  }
  std::fclose(f);
  const std::string store = dir + "/history.db";
  if (run({NUMSIEVE_LINUX_CLI, "history", "import", draws, "--lottery", "3d", "--db", store}) != 0)
    return {};
  return store;
}

void BM_CliProcess(benchmark::State& st, bool wine, bool work) {
  std::vector<std::string> argv = under(wine, NUMSIEVE_LINUX_CLI, "cli/numsieve-cli.exe");
  if (work)
    argv.insert(argv.end(), {"backtest", NUMSIEVE_SCHEME, "--lottery", "3d", "--db", g_store,
                             "--last", "10000"});
  else
    argv.push_back("--version");
  if (run(argv) != 0) {
    st.SkipWithError("the CLI did not run");
    return;
  }
  for (auto _ : st)
    if (run(argv) != 0) st.SkipWithError("the CLI failed");
}

void BM_CliStart(benchmark::State& st, bool wine) { BM_CliProcess(st, wine, false); }

// The child's own measurement: "real_time" of BM_FullRun in its JSON.
double engine_run_seconds(bool wine) {
  const std::string json = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                           "/numsieve-pair-" + std::to_string(::getpid()) + ".json";
  std::vector<std::string> argv = under(wine, NUMSIEVE_LINUX_BENCH_RUN, "bench/bench_run.exe");
  argv.insert(argv.end(), {"--benchmark_filter=BM_FullRun$", "--benchmark_format=json",
                           "--benchmark_min_time=1"});
  if (run(argv, json) != 0) return -1;
  FILE* f = std::fopen(json.c_str(), "rb");
  if (!f) return -1;
  std::string text;
  std::array<char, 4096> buf{};
  for (std::size_t n; (n = std::fread(buf.data(), 1, buf.size(), f)) > 0;)
    text.append(buf.data(), n);
  std::fclose(f);
  std::remove(json.c_str());
  const auto at = text.find("\"real_time\":");
  if (at == std::string::npos) return -1;
  const double value = std::strtod(text.c_str() + at + 12, nullptr);
  const bool micro = text.find("\"time_unit\": \"us\"") != std::string::npos;
  return value * (micro ? 1e-6 : 1e-9);
}

void BM_EngineRun(benchmark::State& st, bool wine) {
  for (auto _ : st) {
    const double s = engine_run_seconds(wine);
    if (s < 0) {
      st.SkipWithError("bench_run did not run");
      return;
    }
    st.SetIterationTime(s);
  }
}

// Records each benchmark's time per run for the ratios.
class Ratios : public benchmark::ConsoleReporter {
 public:
  Ratios() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (!r.error_occurred && r.iterations > 0)
        g_seconds[r.benchmark_name()] = r.GetAdjustedRealTime() * 1e-9 *
                                        (r.time_unit == benchmark::kMicrosecond   ? 1e3
                                         : r.time_unit == benchmark::kMillisecond ? 1e6
                                                                                  : 1);
    // GetAdjustedRealTime is in the run's unit: the factor makes it nanoseconds.
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

BENCHMARK_CAPTURE(BM_EngineRun, linux, false)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EngineRun, wine, true)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CliProcess, linux, false, true)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CliProcess, wine, true, true)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CliStart, linux, false)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CliStart, wine, true)->UseRealTime()->Unit(benchmark::kMillisecond);

namespace {

// Seconds per run of the benchmark whose name begins "NAME/PLATFORM/", or -1.
double seconds(const std::string& name, const char* platform) {
  const std::string start = name + "/" + platform + "/";
  for (const auto& [n, s] : g_seconds)
    if (n.rfind(start, 0) == 0) return s;
  return -1;
}

void print_ratio(const char* what, double wine, double linux_) {
  if (wine > 0 && linux_ > 0) std::printf("%-32s wine / linux = %.2f\n", what, wine / linux_);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  g_store = make_store();
  if (g_store.empty()) std::fprintf(stderr, "bench_windows_pair: cannot make the draw store\n");
  Ratios reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* name : {"BM_EngineRun", "BM_CliProcess", "BM_CliStart"})
    print_ratio(name, seconds(name, "wine"), seconds(name, "linux"));
  print_ratio("BM_CliProcess less BM_CliStart",
              seconds("BM_CliProcess", "wine") - seconds("BM_CliStart", "wine"),
              seconds("BM_CliProcess", "linux") - seconds("BM_CliStart", "linux"));
  benchmark::Shutdown();
  return 0;
}
