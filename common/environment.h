#pragma once
// The process's environment and its start, the same on every platform: a
// variable's value and the command line's arguments as UTF-8, standard output
// and error that pass bytes through as they are, the local time.
// environment_posix.cpp / environment_windows.cpp (where the C library's
// narrow texts are the ANSI code page, standard streams change "\n" into
// "\r\n" unless told otherwise, and the wide calls give the real texts).

#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace numsieve {

// The variable's value (UTF-8), or nothing when it is not set.
std::optional<std::string> environment_value(const char* name);

// The program's arguments after its name, as UTF-8 texts. `argv` is what
// main received; on Windows the command line is read again in UTF-16.
std::vector<std::string> utf8_arguments(int argc, char** argv);

// Standard output and error write bytes as given (no "\r" added on Windows).
void use_binary_standard_streams();

// Whether standard output was open when asked (a program may be started
// with it closed).
bool standard_output_open();

// The broken-down local time of `t`.
std::tm local_time(std::time_t t);

}  // namespace numsieve
