/*
 * Builds a private desktop out of child processes, runs a program in it and takes everything down
 * again. start() has to come before launch(): it puts the new display and bus address into this
 * process's own environment, and environment_with() copies that for the children started later.
 * Children are made by spawn() and write to log files under folder_, which the error messages
 * quote. stop() and the watchdog thread both use end_everything(); mutex_ and stopping_ decide
 * which of them does the work.
 */
#include "tests/screen_reader/session.h"

#include <dbus/dbus.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

extern char** environ;

namespace numsieve::screen_reader {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

// One line written by a child on `fd` (the X server's display number, the
// bus's address), or empty when it ends or `timeout` passes first.
std::string read_line(int fd, std::chrono::milliseconds timeout) {
  std::string line;
  const auto until = Clock::now() + timeout;
  while (Clock::now() < until) {
    pollfd p{fd, POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    // The wait is at least 1 ms: with 0.4 ms left the cast gives 0, and poll() would return at
    // once and spin. A timeout or an interrupting signal leads back to the loop condition, which
    // decides whether to go on.
    if (poll(&p, 1, static_cast<int>(std::max<long>(left.count(), 1))) <= 0) continue;
    char c = 0;
    const ssize_t n = read(fd, &c, 1);
    // End of file before a newline drops what was read, so a child that dies after writing "1"
    // counts as having given no answer.
    if (n <= 0) return {};
    if (c == '\n') return line;
    line += c;
  }
  return {};
}

std::string read_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The environment of this process with `changes` applied: "NAME=value" sets,
// a bare "NAME" removes.
std::vector<std::string> environment_with(const std::vector<std::string>& changes) {
  // The map holds one entry per name, so a change replaces the inherited value instead of adding a
  // second one. A name ends at the first '=': "A=b=c" is A with the value "b=c".
  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const auto eq = entry.find('=');
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (const auto& c : changes) {
    const auto eq = c.find('=');
    if (eq == std::string::npos)
      env.erase(c);
    else
      env[c.substr(0, eq)] = c.substr(eq + 1);
  }
  std::vector<std::string> out;
  for (const auto& [k, v] : env) out.push_back(k + "=" + v);
  return out;
}

// Every process below this one (its children, theirs, and so on).
std::set<pid_t> descendants() {
  std::map<pid_t, pid_t> parent;
  if (DIR* d = opendir("/proc")) {
    while (dirent* e = readdir(d)) {
      // atoi() gives 0 for entries that are not processes, such as "self".
      const pid_t pid = static_cast<pid_t>(std::atoi(e->d_name));
      if (pid <= 0) continue;
      const std::string stat = read_text(fs::path("/proc") / e->d_name / "stat");
      // pid (comm) state ppid ...: comm may hold spaces and parentheses.
      const auto close = stat.rfind(')');
      // A process that ended after the directory was listed leaves an empty text here.
      if (close == std::string::npos) continue;
      char state = 0;
      int ppid = 0;
      if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) == 2)
        parent[pid] = static_cast<pid_t>(ppid);
    }
    closedir(d);
  }
  std::set<pid_t> below;
  const pid_t self = getpid();
  for (const auto& [pid, ppid] : parent) {
    pid_t p = ppid;
    // Climbs from parent to parent until it meets this process: if this is 100, 200 its child and
    // 300 a child of 200, then 300 climbs over 200 to 100 and is kept. The table is not read in
    // one instant, so a link may be missing or, with a reused pid, form a loop; the limit of 64
    // steps ends that.
    for (int depth = 0; p > 1 && depth < 64; ++depth) {
      if (p == self) {
        below.insert(pid);
        break;
      }
      const auto it = parent.find(p);
      if (it == parent.end()) break;
      p = it->second;
    }
  }
  return below;
}

// Collects the children that have ended, adopted ones too, without waiting for the others. Their
// statuses are thrown away, so wait_for_program_exit() has to be called before this if the
// program's status matters.
void reap_all() {
  while (waitpid(-1, nullptr, WNOHANG) > 0) {
  }
}

// Waits until the bus name `name` has an owner on the bus at `address`.
bool wait_for_bus_name(const std::string& address, const char* name,
                       std::chrono::milliseconds timeout) {
  DBusError error;
  dbus_error_init(&error);
  // libdbus wants a private connection closed before its last reference is dropped, hence the
  // close and unref pairs below.
  DBusConnection* c = dbus_connection_open_private(address.c_str(), &error);
  if (!c || !dbus_bus_register(c, &error)) {
    dbus_error_free(&error);
    if (c) {
      dbus_connection_close(c);
      dbus_connection_unref(c);
    }
    return false;
  }
  bool owned = false;
  const auto until = Clock::now() + timeout;
  while (!owned && Clock::now() < until) {
    owned = dbus_bus_name_has_owner(c, name, &error);
    // A failed query counts as "no owner yet" and is tried again; freeing the error also resets it
    // for the next round.
    dbus_error_free(&error);
    if (!owned) std::this_thread::sleep_for(20ms);
  }
  dbus_connection_close(c);
  dbus_connection_unref(c);
  return owned;
}

}  // namespace

Session::Session(std::chrono::seconds deadline) {
  // Whatever the processes started here start in turn stays below this
  // process when its parent ends, so that stop() finds it.
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  std::string pattern = (fs::temp_directory_path() / "numsieve-screen-reader-XXXXXX").string();
  if (mkdtemp(pattern.data())) folder_ = pattern;
  watchdog_ = std::thread([this, deadline] {
    // Once the deadline passes, this lock stays held until _exit(), so a stop() called meanwhile
    // blocks on it and does not clean up at the same time. The predicate also covers a stop() that
    // came before the wait began.
    std::unique_lock lock(mutex_);
    if (stopped_.wait_for(lock, deadline, [this] { return stopping_; })) return;
    std::fprintf(stderr,
                 "screen reader test: still running after %lld s; ending every process it "
                 "started\n",
                 static_cast<long long>(deadline.count()));
    end_everything();
    // The log is read after its writers have been ended and before the folder that holds it goes.
    std::fprintf(stderr, "--- the program's output ---\n%s\n", program_output().c_str());
    std::error_code ec;
    fs::remove_all(folder_, ec);
    _exit(1);
  });
}

Session::~Session() { stop(); }

// Returns the child's pid, or -1 when fork() fails. A command that cannot be executed does not
// show here: its child exits with 127. Linux sends the parent-death signal when the forking thread
// ends, so start() and launch() belong on a thread that outlives the session.
pid_t Session::spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
                     int keep_fd, const fs::path& log) {
  // Everything the child needs is made before the fork.
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // The child ends with this process, however it ends.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // Had the parent died before the prctl() above, its death signal would never come; the changed
  // parent pid shows that case.
  if (getppid() != parent) _exit(127);
  const int in = open("/dev/null", O_RDONLY);
  const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  if (in < 0 || out < 0) _exit(127);
  dup2(in, 0);
  dup2(out, 1);
  dup2(out, 2);
  // keep_fd stays open under its own number, because that number stands in the child's arguments;
  // -1 keeps none.
  for (int fd = 3; fd < 1024; ++fd)
    if (fd != keep_fd) close(fd);
  execvpe(argv[0], argv.data(), envp.data());
  _exit(127);
}

Session::Outcome Session::start(std::string* why) {
  if (folder_.empty()) {
    *why = "no temporary folder could be made";
    return Outcome::failed;
  }
  // The private session bus, its socket in this session's folder.
  int fds[2];
  if (pipe(fds) != 0) {
    *why = "no pipe";
    return Outcome::failed;
  }
  const std::string bus_socket = (folder_ / "session-bus").string();
  session_bus_ =
      spawn({"dbus-daemon", "--session", "--nofork", "--nopidfile",
             "--address=unix:path=" + bus_socket, "--print-address=" + std::to_string(fds[1])},
            environment_with({}), fds[1], folder_ / "session-bus.log");
  // While this process held the write end too, a dead daemon would not end the pipe, and
  // read_line() would wait its full 10 s instead of seeing end of file.
  close(fds[1]);
  const std::string bus_address = read_line(fds[0], 10s);
  close(fds[0]);
  if (bus_address.empty()) {
    // A failed exec writes nothing to the log, which is why an empty one is reported as a command
    // that could not be run.
    const std::string said = read_text(folder_ / "session-bus.log");
    *why = "no D-Bus session bus could be started (dbus-daemon --session " +
           (said.empty() ? std::string("could not be run") : "said: " + said) +
           "); scripts/install-deps.sh installs dbus-daemon";
    return Outcome::no_session_bus;
  }

  // The X server picks a free display itself and says which.
  if (pipe(fds) != 0) {
    *why = "no pipe";
    return Outcome::failed;
  }
  x_server_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24",
                     "-nolisten", "tcp", "-noreset"},
                    environment_with({}), fds[1], folder_ / "x-server.log");
  close(fds[1]);
  const std::string number = read_line(fds[0], 15s);
  close(fds[0]);
  if (number.empty()) {
    *why = "Xvfb did not start: " + read_text(folder_ / "x-server.log");
    return Outcome::failed;
  }
  display_ = ":" + number;

  // This process reads the tree on the same display and buses.
  setenv("DISPLAY", display_.c_str(), 1);
  setenv("DBUS_SESSION_BUS_ADDRESS", bus_address.c_str(), 1);
  // An address inherited from the surrounding desktop would lead clients to that desktop's
  // accessibility bus instead of the private one.
  unsetenv("AT_SPI_BUS_ADDRESS");
  unsetenv("WAYLAND_DISPLAY");

  // The accessibility bus: the launcher starts its own bus at once, and the
  // registry on it when first asked for.
  bus_launcher_ = spawn({NUMSIEVE_ATSPI_BUS_LAUNCHER, "--launch-immediately"}, environment_with({}),
                        -1, folder_ / "accessibility-bus.log");
  // The program's bridge finds the accessibility bus through this name, so it needs an owner
  // before launch() starts the program.
  if (!wait_for_bus_name(bus_address, "org.a11y.Bus", 10s)) {
    *why = "the accessibility bus launcher (" NUMSIEVE_ATSPI_BUS_LAUNCHER ") did not start: " +
           read_text(folder_ / "accessibility-bus.log");
    return Outcome::failed;
  }
  return Outcome::started;
}

bool Session::launch(const fs::path& program, std::string* why) {
  std::error_code ec;
  const fs::path bin = folder_ / "program";
  const fs::path home = folder_ / "home";
  const fs::path runtime = folder_ / "runtime";
  fs::create_directories(bin, ec);
  fs::create_directories(home, ec);
  fs::create_directories(folder_ / "xdg", ec);
  fs::create_directories(runtime, ec);
  // The XDG base directory rules demand a runtime folder that only its owner can enter.
  chmod(runtime.c_str(), 0700);
  const fs::path copy = bin / program.filename();
  if (!fs::copy_file(program, copy, fs::copy_options::overwrite_existing, ec)) {
    *why = "cannot copy " + program.string() + ": " + ec.message();
    return false;
  }
  // The bare names at the end are removals; LC_ALL, if inherited, would override the LANG set
  // here. DISPLAY and the session bus address come along from what start() set.
  program_ = spawn({copy.string()},
                   environment_with({
                       "QT_QPA_PLATFORM=xcb",
                       // The bridge on without asking the bus whether a
                       // screen reader runs.
                       "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1",
                       "HOME=" + home.string(),
                       "XDG_CONFIG_HOME=" + (home / ".config").string(),
                       "XDG_DATA_HOME=" + (home / ".local/share").string(),
                       "XDG_CACHE_HOME=" + (home / ".cache").string(),
                       "XDG_CONFIG_DIRS=" + (folder_ / "xdg").string(),
                       "XDG_RUNTIME_DIR=" + runtime.string(),
                       "LANG=C.UTF-8",
                       "LC_ALL",
                       "SESSION_MANAGER",
                   }),
                   -1, folder_ / "program.log");
  if (program_ <= 0) {
    *why = "fork failed";
    return false;
  }
  return true;
}

// Polls for this one pid, so other children's statuses are left alone. The result is kept: exit
// code 3 gives 3 on later calls too, and death by a signal gives -1. With no program started it
// returns -1 at once.
int Session::wait_for_program_exit(std::chrono::milliseconds timeout) {
  const auto until = Clock::now() + timeout;
  while (!program_reaped_ && program_ > 0) {
    int status = 0;
    if (waitpid(program_, &status, WNOHANG) == program_) {
      program_reaped_ = true;
      program_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      break;
    }
    // Checked after waitpid(), so even a timeout of 0 looks once.
    if (Clock::now() >= until) return -1;
    std::this_thread::sleep_for(10ms);
  }
  return program_status_;
}

std::string Session::program_output() const { return read_text(folder_ / "program.log"); }

void Session::end_everything() {
  // A pid already reaped may have been given to another process, so it is not signalled.
  for (pid_t pid : {program_reaped_ ? 0 : program_, bus_launcher_, session_bus_, x_server_})
    if (pid > 0) kill(pid, SIGTERM);
  const auto until = Clock::now() + 2s;
  while (Clock::now() < until) {
    // An ended child stays in /proc until it is reaped, and descendants() would go on counting it.
    reap_all();
    if (descendants().empty()) return;
    std::this_thread::sleep_for(20ms);
  }
  // One sweep may not do: a process can fork between the scan and its kill. Up to 20 rounds of 20
  // ms rescan and kill whatever appeared.
  for (int round = 0; round < 20; ++round) {
    const std::set<pid_t> left = descendants();
    if (left.empty()) break;
    for (pid_t pid : left) kill(pid, SIGKILL);
    std::this_thread::sleep_for(20ms);
    reap_all();
  }
}

void Session::stop() {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    stopping_ = true;
  }
  stopped_.notify_all();
  // Joined with the lock released, since the watchdog has to take mutex_ again to leave its wait.
  // After this no second thread can be ending processes.
  if (watchdog_.joinable()) watchdog_.join();
  end_everything();
  std::error_code ec;
  // Removed last, when the processes that write into it have been dealt with.
  if (!folder_.empty()) fs::remove_all(folder_, ec);
}

}  // namespace numsieve::screen_reader
