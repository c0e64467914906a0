// Settings of the online subsystem: one typed table of keys and build-time
// defaults, overridden by plain "key=value" settings files in layers, as
// desktop programs read theirs: the system's files (the folders of
// $XDG_CONFIG_DIRS, /etc/xdg among them, where the package puts the vendor's
// settings), then the user's own, each value of a later file replacing the
// earlier one.
//
// File format: one "key=value" per line; blanks around key and value are
// dropped; empty lines and lines starting with '#' are ignored; unknown keys
// are reported as warnings (SettingsProblem, settings_problem.h) and
// otherwise ignored. The file is UTF-8.
//
// Secret values (daily_file_password) never appear in describe() or in any
// warning text.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "online/settings_problem.h"

namespace numsieve::online {

enum class SettingKey {
  vendor_host,          // host[:port] of the vendor's web server
  daily_file_password,  // key of the daily file (secret; no default)
  update_public_key,    // Ed25519 public key (64 hex digits) of installer signatures
  tutorial_player,      // command that plays the tutorial movie ("": the item opens the manual)
  draw_updates,         // "on"/"off": fetch the vendor's draw lists after each daily check
};

// on_off values are written on/off, true/false, yes/no or 1/0 and kept as
// "on" or "off".
enum class SettingType { text, host_port, public_key, on_off };

struct SettingDef {
  SettingKey key;
  std::string_view name;  // the key as written in the settings file
  SettingType type;
  bool secret;
  std::string_view build_default;
};

// The table of every setting; vendor_host's default comes from the CMake cache
// variable NUMSIEVE_DEFAULT_VENDOR_HOST. No secret has a default.
const std::vector<SettingDef>& setting_table();
const SettingDef& setting_def(SettingKey key);

class Settings {
 public:
  // All keys at their build-time defaults.
  Settings();

  const std::string& get(SettingKey key) const;
  void set(SettingKey key, std::string value);

  // Reads `path` over the current values. A missing file is not an error
  // (the defaults stay). Lines with bad values leave the key unchanged and
  // add a warning. Returns an error (a SettingsProblem) only when the file
  // exists but cannot be read.
  Result<Done> load(const std::filesystem::path& path,
                    std::vector<SettingsProblem>* warnings = nullptr);
  // As load(), but a missing file is an error (for a file named by the user).
  Result<Done> load_existing(const std::filesystem::path& path,
                             std::vector<SettingsProblem>* warnings = nullptr);

  // "key=value" lines for people, with secrets masked.
  std::string describe() const;

 private:
  std::vector<std::string> values_;
};

// $XDG_CONFIG_HOME/numsieve/numsieve.conf, else $HOME/.config/numsieve/numsieve.conf,
// else "numsieve.conf" in the working folder (Windows: %APPDATA%\numsieve\numsieve.conf).
// Where the files are is settings_places_posix.cpp / settings_places_windows.cpp.
std::filesystem::path default_settings_path();

// What the layers are found by.
struct SettingsEnvironment {
  std::string xdg_config_dirs;      // $XDG_CONFIG_DIRS, "" when unset
  std::filesystem::path user_file;  // default_settings_path()
  // Windows: the machine's files, read before the user's: numsieve.conf
  // beside the program (the vendor's settings, put there by the installer),
  // then %ProgramData%\numsieve\numsieve.conf. Empty on Linux.
  std::vector<std::filesystem::path> machine_files;
};
SettingsEnvironment settings_environment();

// The files read, first to last (a later one wins): /etc/xdg/numsieve/numsieve.conf,
// then <dir>/numsieve/numsieve.conf for each absolute folder of
// $XDG_CONFIG_DIRS from its least to its most important (the first named),
// then the user's file. A folder named twice is read once, at its most
// important place. Windows: the machine's files, then the user's.
std::vector<std::filesystem::path> settings_layers(const SettingsEnvironment& env);

// Reads every layer that exists over the build-time defaults. A file that
// cannot be read, and every line of a file that cannot be used, adds a
// warning naming the file (its full path) and the line; the values that
// could be read still apply.
Settings load_layered_settings(const SettingsEnvironment& env,
                               std::vector<SettingsProblem>* warnings = nullptr);

// host[:port] split; the port is empty when absent. IPv6 literals in [..]
// keep their brackets off in `host`.
struct HostPort {
  std::string host;
  std::string port;
};
HostPort split_host_port(std::string_view text);

// A host name, a dotted IPv4 address or a bracketed IPv6 address, each with
// an optional ":port" of 1-65535, and nothing else: the value is put into
// addresses and must not be able to add a user, path or query.
bool valid_vendor_host(std::string_view text);

// 64 hexadecimal digits.
bool valid_public_key(std::string_view text);

// "on" for on/true/yes/1, "off" for off/false/no/0 (any case), "" for
// anything else.
std::string_view on_off_value(std::string_view text);
// True when the setting (of type on_off) is on.
bool setting_on(const Settings& settings, SettingKey key);

}  // namespace numsieve::online
