#pragma once
// What went wrong with a settings file, as a value: a file that exists but
// cannot be read, and each line that cannot be used (its file, its number,
// its key; never its value, which may be a secret). Worded in English for
// the terminal ("PATH:3: unknown key 'colour', ignored") and in Chinese.

#include <string>

#include "common/result.h"

namespace numsieve::online {

enum class SettingsFault {
  cannot_read,     // the file exists but cannot be read (`os_error`)
  skipped_layer,   // a layer that cannot be read is left out (`os_error`)
  no_equals,       // a line without '='
  not_utf8,        // `key`'s value is not UTF-8 text (or holds a control character)
  unknown_key,     // `key` is no setting
  not_host_port,   // `key`'s value is not host[:port]
  not_public_key,  // `key`'s value is not 64 hexadecimal digits
  not_on_off,      // `key`'s value is none of the switch words
  empty_secret,    // `key` is a secret given as an empty value
};

struct SettingsProblem {
  SettingsFault fault = SettingsFault::cannot_read;
  std::string path;
  int line = 0;  // 1-based; 0 for the file as a whole
  std::string key;
  int os_error = 0;
};

std::string english(const SettingsProblem& p);
std::string chinese(const SettingsProblem& p);

// The error of a settings file that cannot be read (ErrorCode::io).
Error settings_error(SettingsProblem p);

}  // namespace numsieve::online
