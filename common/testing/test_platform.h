#pragma once
// What the tests need of the system, the same on Linux and Windows
// (test_platform_posix.cpp / test_platform_windows.cpp): the process id for
// scratch names, whether file permissions stop this user, setting an
// environment variable, a program's file name, things at a name that are no
// regular file (a device, a pipe), running a built program with its
// standard output in a file, on a full disk or closed, and killing a copy of
// this process in the middle of its work.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace numsieve::test_platform {

int process_id();

// A new, empty folder in the system's temporary folder, named `prefix` and
// random characters (mkdtemp); empty when it cannot be made.
std::filesystem::path make_scratch_folder(const std::string& prefix);

// True when a folder or file without write permission can still be written
// by this process (root on Linux; on Windows, where the tests' folders carry
// no access rights of their own to take away).
bool permissions_do_not_apply();

// Sets (or, with nullopt, removes) an environment variable (UTF-8).
void set_environment(const std::string& name, const std::optional<std::string>& value);

// The C library's write on a descriptor (write / _write).
long write_descriptor(int fd, const void* data, std::size_t size);

// Whether only this user may write into `folder` (Linux: mode 0700;
// Windows: its access list grants nothing to anyone but this user and the
// system itself).
bool only_this_user_may_write(const std::filesystem::path& folder);

// A shared library every system has, by the name the program's loader
// takes, and one function in it that returns the length of a C string.
const char* system_library();
const char* system_library_strlen();

// A name that opens but is no regular file and never ends when read
// (/dev/zero; Windows: NUL, which ends at once).
std::string device_name();

// A name that takes an open for writing but is no regular file (/dev/full;
// Windows: NUL).
std::string writable_device_name();

// Whether a test can start the machine's own tools (/usr/bin/python3): not
// under wine, where the test is a Windows program and the tools are Linux's.
bool can_start_linux_tools();

// Whether the program finds the user's settings through the environment
// ($XDG_CONFIG_HOME), so that a test can give it settings of its own; on
// Windows they are in the known folder %APPDATA%, which no test can move.
bool settings_follow_environment();

// Every device name there is to try opening as a file (/dev/full,
// /dev/null; Windows: NUL, CON).
std::vector<std::string> device_names();

// A file's mode bits (st_mode), or -1 when it cannot be read; and setting
// its permission bits (Windows knows only the owner's write bit).
long file_mode(const std::filesystem::path& path);
bool set_file_mode(const std::filesystem::path& path, unsigned mode);

// A pipe at a name, there while the object lives. On Linux a FIFO at
// `where`; on Windows a named pipe (\\.\pipe\...), as no folder holds one.
class NamedPipe {
 public:
  explicit NamedPipe(const std::filesystem::path& where);
  ~NamedPipe();
  NamedPipe(const NamedPipe&) = delete;
  NamedPipe& operator=(const NamedPipe&) = delete;
  const std::string& name() const { return name_; }  // the path to give the program (UTF-8)
  bool ok() const { return ok_; }

 private:
  std::string name_;
  bool ok_ = false;
  void* handle_ = nullptr;
};

// Makes a pipe (a FIFO) at `where`, a name in a folder, left there; false
// where that cannot be had (Windows keeps its pipes apart from folders).
bool make_fifo(const std::filesystem::path& where);

// Runs `work` in a copy of this process (fork) and kills that copy (SIGKILL)
// after `delay`, waiting for its end; false, with nothing run, where a
// process cannot be copied (Windows).
bool run_and_kill(const std::function<bool()>& work, std::chrono::microseconds delay);

// Where a started program's standard output goes.
enum class ChildStdout {
  file,       // the file given
  full_disk,  // every write fails with ENOSPC (/dev/full; not on Windows)
  closed,     // no standard output at all
};

// Whether ChildStdout::full_disk can be had here.
bool have_full_disk();

struct ChildRun {
  std::vector<std::string> argv;  // argv[0] is the program's path
  ChildStdout stdout_to = ChildStdout::file;
  std::filesystem::path out;  // for ChildStdout::file
  std::filesystem::path err;
  // Address space allowed, in KiB (0: no limit).
  long memory_limit_kb = 0;
};

// Runs the program and waits for it; its exit status, or -1 when it did not
// exit normally (or could not be started).
int run_child(const ChildRun& run);

// Whether run_child honours a memory limit here.
bool memory_limit_honoured();

}  // namespace numsieve::test_platform
