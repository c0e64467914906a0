#include "common/environment.h"

// Linux and other POSIX systems: texts are already UTF-8 bytes.

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace numsieve {

std::optional<std::string> environment_value(const char* name) {
  const char* v = std::getenv(name);
  if (!v) return std::nullopt;
  return std::string(v);
}

std::vector<std::string> utf8_arguments(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);  // argc may be 0
  return args;
}

void use_binary_standard_streams() {}

bool standard_output_open() { return ::fcntl(STDOUT_FILENO, F_GETFD) != -1; }

std::tm local_time(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

}  // namespace numsieve
