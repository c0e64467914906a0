// numsieve-cli: the commands of cli/commands.cpp on the command line.
// numsieve-cli --help lists them; command_line.h says how a line is read.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "cli/error_line.h"
#include "common/environment.h"

namespace {

void put_error(const std::string& lines) { std::fwrite(lines.data(), 1, lines.size(), stderr); }

// The one place anything reaches stdout. Whatever a command printed on
// stderr goes first; a failed write or flush of stdout (a full disk, a
// closed stream) is one more line and exit status 2, whatever the command's
// own status was. `stdout_open` is whether descriptor 1 was open when the
// program started: SQLite puts /dev/null on a low descriptor left free, and
// the output would vanish there without an error.
int print(const std::string& out, const std::string& err, int status, bool stdout_open) {
  put_error(err);
  errno = 0;
  const bool written =
      (stdout_open || out.empty()) && std::fwrite(out.data(), 1, out.size(), stdout) == out.size();
  if (written && std::fflush(stdout) == 0) return status;
  const int why = stdout_open ? errno : EBADF;
  put_error(numsieve::cli::error_line(std::string("cannot write to stdout") +
                                      (why != 0 ? std::string(": ") + std::strerror(why) : "")));
  return numsieve::cli::kFailed;
}

int run(int argc, char** argv) {
  const bool stdout_open = numsieve::standard_output_open();
  // Reports end their lines in CR LF themselves: nothing may add a CR.
  numsieve::use_binary_standard_streams();
  const std::vector<std::string> texts = numsieve::utf8_arguments(argc, argv);
  const std::vector<std::string_view> args(texts.begin(), texts.end());
  std::string out, err;
  const int status = numsieve::cli::run_command_line(args, out, err);
  return print(out, err, status, stdout_open);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc&) {
    // Nothing is allocated on this way out.
    std::fputs("numsieve-cli: not enough memory\n", stderr);
    return 2;
  } catch (const std::exception& e) {
    put_error(numsieve::cli::error_line(std::string("unexpected failure: ") + e.what()));
    return 2;
  }
}
