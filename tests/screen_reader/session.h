#pragma once
// A desktop session of its own for one run of the program, as a screen
// reader's user has one: a virtual X server on a display found free when it
// starts, a private D-Bus session bus, the accessibility bus (at-spi2-core's
// launcher, which starts the registry on it), and the program on the xcb
// platform with its accessibility bridge on. Every process started here is
// ended again by stop(), also when a check fails, and by the watchdog when
// the run hangs. Plain C++ and POSIX: no Qt.

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace numsieve::screen_reader {

class Session {
 public:
  enum class Outcome { started, no_session_bus, failed };

  // `deadline` bounds the whole run: past it every process is ended and this
  // process exits with a failure.
  explicit Session(std::chrono::seconds deadline);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The X server, the session bus and the accessibility bus, in that order.
  // `why` says what failed.
  Outcome start(std::string* why);

  // A copy of `program` in a folder of its own (it keeps its files beside
  // itself), started with a home folder of its own in this session.
  bool launch(const std::filesystem::path& program, std::string* why);

  pid_t program_pid() const { return program_; }
  const std::string& display() const { return display_; }
  const std::filesystem::path& folder() const { return folder_; }

  // Waits up to `timeout` for the program to end; its exit status, or -1
  // while it still runs (or ended by a signal).
  int wait_for_program_exit(std::chrono::milliseconds timeout);

  // What the program wrote on stdout and stderr so far.
  std::string program_output() const;

  // Ends every process started here (and whatever they started), waits for
  // them and removes the session's folder. Called by the destructor too.
  void stop();

 private:
  pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
              int keep_fd, const std::filesystem::path& log);
  void end_everything();

  std::filesystem::path folder_;
  std::string display_;
  pid_t x_server_ = 0;
  pid_t session_bus_ = 0;
  pid_t bus_launcher_ = 0;
  pid_t program_ = 0;
  bool program_reaped_ = false;
  int program_status_ = -1;

  std::mutex mutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;
  std::thread watchdog_;
};

}  // namespace numsieve::screen_reader
