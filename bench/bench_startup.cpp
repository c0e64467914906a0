// Start-up of numsieve on the running X display, against the smallest Qt
// Widgets program (baseline_window) on the same display:
//   BM_WelcomeWindow: process start until the welcome window is mapped, for
//     numsieve and for the baseline, alternately; counter "ratio". Timed from
//     numsieve's second start on (the first, whose first paint is
//     "first_start_paint_ms", draws the pictures the later ones reuse). The
//     counters *_paint_ms and "paint_ratio" time the same runs up to the
//     window's first drawing (the first damage on the screen inside it after
//     the map; nothing else draws there meanwhile).
//   BM_StartToMainWindow: a click on 开 始 until the main window is mapped
//     ("main_ms"), timed from starting `xdotool click` (whose own start-up
//     takes tens of ms). The full-screen window's first drawing is not timed:
//     the welcome window's going also damages the screen inside it.
//   BM_ClickToMainWindow: the same, the click made here through XTest and
//     timed from the button's release ("click_to_main_ms").
// The program runs from a folder of its own with a daily file beside it, as
// installed, and both programs with a D-Bus session bus (see SessionBus).
// Run under Xvfb without a window manager (top-level windows are then
// children of the root window): DISPLAY=:N build/bench/bench_startup

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "online/daily_file.h"
#include "online/settings.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct Mapped {
  Window window = 0;
  int width = 0;
  double ms = -1;        // mapped
  double paint_ms = -1;  // first drawn into after the map
};

// Damage on the root window reports every drawing on the screen (no
// compositor runs); 0 when the server lacks the extension.
int g_damage_event_base = 0;

double ms_since(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// Waits for the next top-level window to be mapped and then for the first
// drawing inside it; -1 ms on time-out.
Mapped wait_for_map(Display* d, Clock::time_point since, int timeout_ms) {
  const auto deadline = since + std::chrono::milliseconds(timeout_ms);
  Mapped m;
  XWindowAttributes a{};
  while (Clock::now() < deadline) {
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      if (m.window == 0) {
        if (e.type != MapNotify || e.xmap.override_redirect) continue;
        m.ms = ms_since(since);
        m.window = e.xmap.window;
        XGetWindowAttributes(d, m.window, &a);
        m.width = a.width;
        if (g_damage_event_base == 0) return m;
        continue;
      }
      if (e.type != g_damage_event_base + XDamageNotify) continue;
      const auto& area = reinterpret_cast<const XDamageNotifyEvent&>(e).area;
      if (area.x < a.x + a.width && a.x < area.x + area.width && area.y < a.y + a.height &&
          a.y < area.y + area.height) {
        m.paint_ms = ms_since(since);
        return m;
      }
    }
    usleep(200);
  }
  return m.window != 0 && g_damage_event_base == 0 ? m : Mapped{};
}

pid_t launch(const fs::path& program, const fs::path& config) {
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);  // the built-in settings
    const std::string p = program.string();
    execl(p.c_str(), p.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

void stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

void run_tool(const std::vector<std::string>& args) {
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  waitpid(pid, nullptr, 0);
}

// A desktop session has a D-Bus session bus, which Qt's accessibility bridge
// asks for when a program sets its first text or shows its first window;
// without one libdbus tries to start one, in every program. Both programs
// run here with a bus of their own, as in a desktop session (none is started
// when one is set already, or when dbus-daemon is missing).
struct SessionBus {
  pid_t pid = 0;
  explicit SessionBus(const fs::path& dir) {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS")) return;
    const fs::path socket = dir / "bus";
    const std::string address = "--address=unix:path=" + socket.string();
    pid = fork();
    if (pid == 0) {
      execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", address.c_str(),
             static_cast<char*>(nullptr));
      _exit(127);
    }
    std::error_code ec;
    for (int i = 0; i < 300 && !fs::exists(socket, ec); ++i) usleep(10 * 1000);
    if (!fs::exists(socket, ec)) {
      stop(pid);
      pid = 0;
      return;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + socket.string()).c_str(), 1);
  }
  ~SessionBus() {
    if (pid <= 0) return;
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    stop(pid);
  }
  bool running() const { return pid > 0 || std::getenv("DBUS_SESSION_BUS_ADDRESS"); }
};

// numsieve copied into a folder of its own with daynews.dat beside it.
struct Install {
  fs::path dir;
  fs::path program;
  fs::path config;
  Install() {
    dir = fs::temp_directory_path() / ("numsieve-bench-" + std::to_string(getpid()));
    fs::create_directories(dir / "config");
    config = dir / "config";
    program = dir / "numsieve";
    fs::copy_file(NUMSIEVE_PROGRAM, program, fs::copy_options::overwrite_existing);
    numsieve::online::Settings settings;  // built-in values: no settings file in `config`
    const numsieve::online::DailyRecord record{
        {numsieve::online::daily_fields::kLatestVersion, "V3.70"}};
    (void)numsieve::online::write_daily_file(
        dir / "daynews.dat", settings.get(numsieve::online::SettingKey::daily_file_password),
        record);
    bus = std::make_unique<SessionBus>(dir);
  }
  ~Install() {
    bus.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::unique_ptr<SessionBus> bus;
};

Display* open_display(benchmark::State& state) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    state.SkipWithError("no X display (run under Xvfb with DISPLAY set)");
    return nullptr;
  }
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  int error_base = 0;
  int major = 1, minor = 1;
  if (XDamageQueryExtension(d, &g_damage_event_base, &error_base) &&
      XDamageQueryVersion(d, &major, &minor))
    XDamageCreate(d, DefaultRootWindow(d), XDamageReportRawRectangles);
  else
    g_damage_event_base = 0;
  return d;
}

void BM_WelcomeWindow(benchmark::State& state) {
  Display* d = open_display(state);
  if (!d) return;
  Install install;
  double baseline_total = 0, welcome_total = 0, baseline_paint = 0, welcome_paint = 0;
  int n = 0;
  // The first start draws the welcome pictures and keeps them beside the
  // program; the timed starts are the later ones, which show them from there.
  {
    const auto t0 = Clock::now();
    const pid_t pid = launch(install.program, install.config);
    const Mapped first = wait_for_map(d, t0, 5000);
    usleep(300 * 1000);  // the pictures kept
    stop(pid);
    state.counters["first_start_paint_ms"] = first.paint_ms;
  }
  for (auto _ : state) {
    auto t0 = Clock::now();
    pid_t pid = launch(NUMSIEVE_BASELINE, install.config);
    const Mapped base = wait_for_map(d, t0, 5000);
    stop(pid);
    t0 = Clock::now();
    pid = launch(install.program, install.config);
    const Mapped welcome = wait_for_map(d, t0, 5000);
    stop(pid);
    if (base.ms < 0 || welcome.ms < 0) {
      state.SkipWithError("a window did not show within 5 s");
      break;
    }
    state.SetIterationTime(welcome.ms / 1000);
    baseline_total += base.ms;
    welcome_total += welcome.ms;
    baseline_paint += base.paint_ms;
    welcome_paint += welcome.paint_ms;
    ++n;
  }
  if (n > 0) {
    state.counters["baseline_ms"] = baseline_total / n;
    state.counters["welcome_ms"] = welcome_total / n;
    state.counters["ratio"] = welcome_total / baseline_total;
    state.counters["session_bus"] = install.bus->running() ? 1 : 0;
    if (g_damage_event_base != 0) {
      state.counters["baseline_paint_ms"] = baseline_paint / n;
      state.counters["welcome_paint_ms"] = welcome_paint / n;
      state.counters["paint_ratio"] = welcome_paint / baseline_paint;
    }
  }
  XCloseDisplay(d);
}
BENCHMARK(BM_WelcomeWindow)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// How the start button is clicked: by xdotool (a process started for the
// click, as a user's tool would) or by this program through XTest.
enum class Clicker { xdotool, xtest };

void start_to_main_window(benchmark::State& state, Clicker clicker, const char* counter) {
  Display* d = open_display(state);
  if (!d) return;
  Install install;
  double total = 0;
  int n = 0;
  for (auto _ : state) {
    const pid_t pid = launch(install.program, install.config);
    const Mapped welcome = wait_for_map(d, Clock::now(), 5000);
    if (welcome.ms < 0) {
      stop(pid);
      state.SkipWithError("the welcome window did not show");
      break;
    }
    usleep(500 * 1000);  // the daily file read and the window settled
    XWindowAttributes a;
    XGetWindowAttributes(d, welcome.window, &a);
    // The start button's middle (120 + 55, 300 + 18 in the window).
    run_tool({"xdotool", "mousemove", std::to_string(a.x + 175), std::to_string(a.y + 318)});
    auto t0 = Clock::now();
    if (clicker == Clicker::xdotool) {
      run_tool({"xdotool", "click", "1"});
    } else {
      XTestFakeButtonEvent(d, 1, True, CurrentTime);
      XSync(d, False);
      usleep(12 * 1000);  // as long as xdotool holds the button down
      t0 = Clock::now();  // the button goes up now: the click
      XTestFakeButtonEvent(d, 1, False, CurrentTime);
      XFlush(d);
    }
    Mapped main_window = wait_for_map(d, t0, 5000);
    stop(pid);
    if (main_window.ms < 0) {
      state.SkipWithError("the main window did not show");
      break;
    }
    state.SetIterationTime(main_window.ms / 1000);
    total += main_window.ms;
    ++n;
  }
  if (n > 0) state.counters[counter] = total / n;
  XCloseDisplay(d);
}

// From starting `xdotool click` (its own start-up included).
void BM_StartToMainWindow(benchmark::State& state) {
  start_to_main_window(state, Clicker::xdotool, "main_ms");
}
BENCHMARK(BM_StartToMainWindow)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// From the moment the button is released.
void BM_ClickToMainWindow(benchmark::State& state) {
  start_to_main_window(state, Clicker::xtest, "click_to_main_ms");
}
BENCHMARK(BM_ClickToMainWindow)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
