/*
 * Carries out the test helpers with POSIX calls, most of them one system call or a fixed Linux
 * name. Two of them start processes: run_and_kill forks this one, while run_child spawns a program
 * with its output redirected, going through a shell when memory is limited. Both collect the child
 * with waitpid, so a later test finds no leftover process.
 */
#include "common/testing/test_platform.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace numsieve::test_platform {

int process_id() { return static_cast<int>(::getpid()); }

std::filesystem::path make_scratch_folder(const std::string& prefix) {
  // mkdtemp replaces the six X's in this buffer, so it must be writable, and afterwards it holds
  // the real name.
  std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
  if (!::mkdtemp(tmpl.data())) return {};
  return tmpl;
}

bool permissions_do_not_apply() { return ::geteuid() == 0; }

void set_environment(const std::string& name, const std::optional<std::string>& value) {
  if (value)
    ::setenv(name.c_str(), value->c_str(), 1);
  else
    ::unsetenv(name.c_str());
}

long write_descriptor(int fd, const void* data, std::size_t size) {
  return static_cast<long>(::write(fd, data, size));
}

// The permission bits must equal 0700 exactly: 0750 gives false, and so does 0500, where the owner
// lacks write permission.
bool only_this_user_may_write(const std::filesystem::path& folder) {
  return (std::filesystem::status(folder).permissions() & std::filesystem::perms::all) ==
         std::filesystem::perms::owner_all;
}

const char* system_library() { return "libc.so.6"; }
const char* system_library_strlen() { return "strlen"; }

std::string device_name() { return "/dev/zero"; }

std::string writable_device_name() { return "/dev/full"; }

bool can_start_linux_tools() { return true; }

bool settings_follow_environment() { return true; }

std::vector<std::string> device_names() { return {"/dev/full", "/dev/null"}; }

long file_mode(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_mode) : -1;
}

bool set_file_mode(const std::filesystem::path& path, unsigned mode) {
  return ::chmod(path.c_str(), static_cast<mode_t>(mode)) == 0;
}

NamedPipe::NamedPipe(const std::filesystem::path& where) : name_(where.string()) {
  // mkfifo fails when the name is taken. ok_ then stays false and the destructor leaves alone what
  // it did not make.
  ok_ = ::mkfifo(where.c_str(), 0600) == 0;
}
NamedPipe::~NamedPipe() {
  if (ok_) ::unlink(name_.c_str());
}

bool make_fifo(const std::filesystem::path& where) { return ::mkfifo(where.c_str(), 0600) == 0; }

bool run_and_kill(const std::function<bool()>& work, std::chrono::microseconds delay) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  // _exit skips exit handlers and the flushing of stdio buffers. The copy inherited both from the
  // test process, and an ordinary exit could print buffered output twice.
  if (child == 0) ::_exit(work() ? 0 : 1);
  // Work that ends before the delay does no harm: the child stays a zombie until waitpid, so its
  // process id cannot pass to another process before the kill. The result is true in that case
  // too.
  std::this_thread::sleep_for(delay);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  return true;
}

bool have_full_disk() { return ::access("/dev/full", W_OK) == 0; }

bool memory_limit_honoured() { return true; }

int run_child(const ChildRun& run) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // These actions are carried out in the child before the program starts, so descriptors 1 and 2
  // of the test itself are untouched.
  if (run.stdout_to == ChildStdout::file)
    posix_spawn_file_actions_addopen(&actions, 1, run.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
  else if (run.stdout_to == ChildStdout::full_disk)
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
  else
    posix_spawn_file_actions_addclose(&actions, 1);
  posix_spawn_file_actions_addopen(&actions, 2, run.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  std::vector<std::string> storage = run.argv;
  if (run.memory_limit_kb > 0) {
    // Through the shell's ulimit.
    storage = {"/bin/sh", "-c",
               "ulimit -v " + std::to_string(run.memory_limit_kb) + " && exec \"$0\" \"$@\""};
    // sh -c takes the first word after the script as $0 and the rest as "$@", so the program's
    // path and arguments need no quoting. exec puts the program in the shell's place, which makes
    // its exit status the one waited for.
    storage.insert(storage.end(), run.argv.begin(), run.argv.end());
  }
  // Holds pointers into the strings of storage, so storage must not change from here until the
  // spawn.
  std::vector<char*> argv;
  for (auto& a : storage) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, storage[0].c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int wstatus = 0;
  if (waitpid(pid, &wstatus, 0) != pid) return -1;
  // A program ended by a signal has no exit status and gives -1.
  return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}

}  // namespace numsieve::test_platform
