// Whatever the network sent, 退出 ends the program within 2 s, and a start is
// never held up by a stored file: the real numsieve in a desktop session of
// its own (session.h), with a stored daily file that is a view over a query
// that never ends (readable with the key, so that only the program's own
// checks stand between it and a spinning read) and a vendor on 127.0.0.1
// that takes every request and never answers. The windows are worked over
// the accessibility bus, as in the screen reader test.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sqlcipher/sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/screen_reader/session.h"
#include "tests/screen_reader/tree.h"

using namespace numsieve::screen_reader;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

constexpr int kSkipped = 77;
constexpr const char* kKey = "hostile-exit-key-22chr";  // ASCII: the same bytes in GBK

Session* g_session = nullptr;
AtspiAccessible* g_app = nullptr;

// A vendor that accepts every connection, reads the request and never says
// a word: every transfer of the program stalls.
class SilentVendor {
 public:
  SilentVendor() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(fd_, 16) != 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      return;
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { run(); });
  }
  ~SilentVendor() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (int c : clients_) ::close(c);
    if (fd_ >= 0) ::close(fd_);
  }
  int port() const { return port_; }
  // The request lines that came in ("GET /qmtdata/1-21daynews.jpg").
  std::vector<std::string> requests() {
    std::lock_guard lock(m_);
    return requests_;
  }

 private:
  void run() {
    std::vector<std::string> pending;
    while (!stop_) {
      std::vector<pollfd> fds{{fd_, POLLIN, 0}};
      for (int c : clients_) fds.push_back({c, POLLIN, 0});
      if (::poll(fds.data(), fds.size(), 20) <= 0) continue;
      if (fds[0].revents & POLLIN) {
        const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c >= 0) {
          clients_.push_back(c);
          pending.emplace_back();
        }
      }
      for (std::size_t i = 1; i < fds.size(); ++i) {
        if (!(fds[i].revents & POLLIN)) continue;
        char buf[2048];
        const ssize_t n = ::recv(fds[i].fd, buf, sizeof buf, 0);
        if (n <= 0) continue;
        std::string& in = pending[i - 1];
        const bool had_line = in.find("\r\n") != std::string::npos;
        in.append(buf, static_cast<std::size_t>(n));
        if (!had_line && in.find("\r\n") != std::string::npos) {
          std::lock_guard lock(m_);
          requests_.push_back(in.substr(0, in.rfind(' ', in.find("\r\n"))));
        }
      }
    }
  }
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::vector<int> clients_;
  std::mutex m_;
  std::vector<std::string> requests_;
};

SilentVendor* g_vendor = nullptr;

template <typename F>
bool wait_until(F ready, std::chrono::milliseconds timeout) {
  const auto until = Clock::now() + timeout;
  for (;;) {
    pump_events();
    if (ready()) return true;
    if (Clock::now() >= until) return false;
    std::this_thread::sleep_for(20ms);
  }
}

std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The daily file as a hostile server or a broken-into machine could leave
// it: keyed as the program's, a view named daynews over an endless query.
bool write_hostile_daily_file(const fs::path& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
  const std::string sql =
      std::string("PRAGMA key='") + kKey +
      "';CREATE VIEW daynews AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) "
      "SELECT n AS \"排3日期\", n AS \"新版本号\" FROM r WHERE n < 0;";
  const bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

AtspiAccessible* find_application(pid_t pid) {
  AtspiAccessible* desktop = atspi_get_desktop(0);
  AtspiAccessible* found = nullptr;
  const gint n = atspi_accessible_get_child_count(desktop, nullptr);
  for (gint i = 0; i < n && !found; ++i) {
    AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, nullptr);
    if (!app) continue;
    if (static_cast<pid_t>(atspi_accessible_get_process_id(app, nullptr)) == pid)
      found = app;
    else
      g_object_unref(app);
  }
  g_object_unref(desktop);
  return found;
}

AtspiAccessible* top_level(const std::string& name) {
  const gint n = atspi_accessible_get_child_count(g_app, nullptr);
  for (gint i = 0; i < n; ++i) {
    AtspiAccessible* w = atspi_accessible_get_child_at_index(g_app, i, nullptr);
    if (!w) continue;
    if (name_of(w) == name && ((states_of(w) >> ATSPI_STATE_SHOWING) & 1u)) return w;
    g_object_unref(w);
  }
  return nullptr;
}

// The one push button named `name` under `root`, or nullptr.
AtspiAccessible* button(AtspiAccessible* root, const std::string& name) {
  Tree tree(root);
  AtspiAccessible* found = nullptr;
  for (const Control* c : tree.named(name))
    if (c->role == ATSPI_ROLE_PUSH_BUTTON) found = found ? nullptr : c->object;
  if (found) g_object_ref(found);
  return found;
}

fs::path program_folder() { return g_session->folder() / "program"; }

}  // namespace

TEST(HostileExit, TheStartIsNotHeldUpByTheStoredFile) {
  // The welcome window comes, and 开 始 opens the main window.
  AtspiAccessible* start = nullptr;
  ASSERT_TRUE(wait_until(
      [&] {
        start = button(g_app, "开 始");
        return start && ((states_of(start) >> ATSPI_STATE_ENABLED) & 1u);
      },
      10s))
      << "no usable 开 始 on the welcome window";
  ASSERT_TRUE(do_action(start, "Press"));
  g_object_unref(start);
  AtspiAccessible* main_window = nullptr;
  ASSERT_TRUE(
      wait_until([&] { return (main_window = top_level("云算子选号缩水")) != nullptr; }, 15s))
      << "the main window did not come after 开 始";
  g_object_unref(main_window);
}

TEST(HostileExit, TheStoredFileIsSetAsideAsItWas) {
  const std::string hostile = read_bytes(g_session->folder() / "hostile-daynews.dat");
  fs::path aside;
  ASSERT_TRUE(wait_until(
      [&] {
        for (const auto& e : fs::directory_iterator(program_folder()))
          if (e.path().filename().string().rfind("daynews.dat.refused-", 0) == 0) aside = e.path();
        return !aside.empty();
      },
      10s))
      << "daynews.dat was not set aside";
  EXPECT_FALSE(fs::exists(program_folder() / "daynews.dat"));
  EXPECT_TRUE(read_bytes(aside) == hostile) << "set aside byte for byte";
}

TEST(HostileExit, ExitDuringAStalledTransferEndsTheProcessWithinTwoSeconds) {
  // The first tick of 视频时钟 (5 s after the main window) asks for the day's
  // file, which the vendor never sends.
  ASSERT_TRUE(wait_until([] { return !g_vendor->requests().empty(); }, 20s))
      << "the daily check never reached the vendor";
  AtspiAccessible* main_window = top_level("云算子选号缩水");
  ASSERT_TRUE(main_window);
  AtspiAccessible* exit = button(main_window, "退出");
  g_object_unref(main_window);
  ASSERT_TRUE(exit) << "no 退出 on the main window";
  const auto t0 = Clock::now();
  ASSERT_TRUE(do_action(exit, "Press"));
  g_object_unref(exit);
  const int status = g_session->wait_for_program_exit(2s);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0);
  EXPECT_EQ(status, 0) << "the process was still there after " << took.count() << " ms";
  std::string asked;
  for (const auto& r : g_vendor->requests()) asked += "\n  " + r;
  RecordProperty("requests", asked);
  std::printf("the stalled vendor was asked:%s\nthe program ended %lld ms after 退出\n",
              asked.c_str(), static_cast<long long>(took.count()));
}

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  Session session(90s);
  std::string why;
  switch (session.start(&why)) {
    case Session::Outcome::started: break;
    case Session::Outcome::no_session_bus:
      std::printf("SKIPPED: %s\n", why.c_str());
      return kSkipped;
    case Session::Outcome::failed:
      std::fprintf(stderr, "hostile exit test: %s\n", why.c_str());
      return 1;
  }
  if (atspi_init() > 1) {
    std::fprintf(stderr, "hostile exit test: libatspi cannot reach the accessibility bus\n");
    return 1;
  }
  SilentVendor vendor;
  if (vendor.port() == 0) {
    std::fprintf(stderr, "hostile exit test: no port for the vendor\n");
    return 1;
  }
  g_vendor = &vendor;
  g_session = &session;
  // The program keeps its files beside itself (its folder is writable): the
  // stored daily file goes there; its settings in the session's home.
  fs::create_directories(program_folder());
  const fs::path config = session.folder() / "home" / ".config" / "numsieve";
  fs::create_directories(config);
  std::ofstream(config / "numsieve.conf") << "vendor_host=127.0.0.1:" << vendor.port() << "\n"
                                          << "daily_file_password=" << kKey << "\n"
                                          << "update_public_key=" << std::string(64, '7') << "\n";
  if (!write_hostile_daily_file(session.folder() / "hostile-daynews.dat")) {
    std::fprintf(stderr, "hostile exit test: cannot write the hostile daily file\n");
    return 1;
  }
  fs::copy_file(session.folder() / "hostile-daynews.dat", program_folder() / "daynews.dat");
  int status = 1;
  if (!session.launch(NUMSIEVE_PROGRAM, &why)) {
    std::fprintf(stderr, "hostile exit test: %s\n", why.c_str());
  } else if (!wait_until(
                 [&] { return (g_app = find_application(session.program_pid())) != nullptr; },
                 20s)) {
    std::fprintf(stderr,
                 "hostile exit test: the program did not appear on the accessibility bus\n"
                 "--- its output ---\n%s\n",
                 session.program_output().c_str());
  } else {
    atspi_accessible_set_cache_mask(g_app, ATSPI_CACHE_ALL);
    status = RUN_ALL_TESTS();
    if (status != 0)
      std::fprintf(stderr, "--- the program's output ---\n%s\n", session.program_output().c_str());
    g_object_unref(g_app);
  }
  session.stop();
  atspi_exit();
  return status;
}
