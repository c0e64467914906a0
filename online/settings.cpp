#include "online/settings.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "online/ping_system.h"
#include "settings_defaults.h"

namespace numsieve::online {

namespace {

std::string_view trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_alnum(char c) { return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool valid_port(std::string_view p) {
  // Five digits at most keep the sum at 99999 or below, so it cannot overflow before the range
  // test. Leading zeros pass: "00080" is port 80.
  if (p.empty() || p.size() > 5) return false;
  long port = 0;
  for (char c : p) {
    if (!is_digit(c)) return false;
    port = port * 10 + (c - '0');
  }
  return port >= 1 && port <= 65535;
}

// Takes one number and its dot per round. "1.2.3." leaves an empty rest, so n is 0 and it fails;
// in "1234.1.1.1" the scan stops after three digits at '4', which is not a dot.
bool valid_ipv4(std::string_view h) {
  int parts = 0;
  while (true) {
    size_t n = 0;
    int value = 0;
    while (n < h.size() && is_digit(h[n]) && n < 3) value = value * 10 + (h[n++] - '0');
    if (n == 0 || value > 255 || (n < h.size() && h[n] != '.')) return false;
    ++parts;
    if (n == h.size()) return parts == 4;
    h.remove_prefix(n + 1);
  }
}

// Letters, digits and '-' in labels of 1-63 characters joined by '.', no
// label beginning or ending with '-'; a name made of digits and dots only
// must be a dotted IPv4 address.
bool valid_host_name(std::string_view h) {
  if (h.empty() || h.size() > 253) return false;
  bool letters = false;
  size_t label = 0;
  // Runs one step past the end so that the last label gets the same checks as one followed by a
  // dot. Testing label == 0 first keeps h[i - 1] from being read at i = 0, and refuses "a..b" and
  // a trailing dot.
  for (size_t i = 0; i <= h.size(); ++i) {
    if (i == h.size() || h[i] == '.') {
      if (label == 0 || label > 63 || h[i - 1] == '-') return false;
      label = 0;
      continue;
    }
    const char c = h[i];
    if (!is_alnum(c) && c != '-') return false;
    if (c == '-' && label == 0) return false;
    // A '-' counts as a letter here, so "1-2" passes as a name, while "1.2.3" must pass valid_ipv4
    // and fails with three parts.
    letters = letters || !is_digit(c);
    ++label;
  }
  return letters || valid_ipv4(h);
}

bool valid_ipv6(std::string_view h) {
  if (h.empty() || h.size() >= 46) return false;  // INET6_ADDRSTRLEN
  for (char c : h)
    if (!is_alnum(c) && c != ':' && c != '.') return false;
  return ping_system::is_ipv6_address(std::string(h));
}

}  // namespace

// "[::1]:8080" has its bracket closing at 4, so "::1" is checked as IPv6 and ":8080" must hold a
// valid port. Without brackets the first colon splits the text, so a bare "::1" has an empty host
// and is refused, as is "host:" for its empty port.
bool valid_vendor_host(std::string_view v) {
  if (!v.empty() && v.front() == '[') {
    const auto close = v.find(']');
    if (close == std::string_view::npos || !valid_ipv6(v.substr(1, close - 1))) return false;
    const std::string_view rest = v.substr(close + 1);
    return rest.empty() || (rest.front() == ':' && valid_port(rest.substr(1)));
  }
  const auto colon = v.find(':');
  if (colon == std::string_view::npos) return valid_host_name(v);
  return valid_host_name(v.substr(0, colon)) && valid_port(v.substr(colon + 1));
}

bool valid_public_key(std::string_view v) {
  if (v.size() != 64) return false;
  for (char c : v)
    if (!is_digit(c) && !(c >= 'a' && c <= 'f') && !(c >= 'A' && c <= 'F')) return false;
  return true;
}

// The result views a string literal, not the local copy, so it stays valid after the return.
// Callers recognise a bad value by the empty view.
std::string_view on_off_value(std::string_view text) {
  std::string lower;
  for (char c : text) lower += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  if (lower == "on" || lower == "true" || lower == "yes" || lower == "1") return "on";
  if (lower == "off" || lower == "false" || lower == "no" || lower == "0") return "off";
  return {};
}

bool setting_on(const Settings& settings, SettingKey key) {
  return on_off_value(settings.get(key)) == "on";
}

namespace {

// The lead byte's high bits give the sequence length: 0xE7 >> 4 is 0xE, so three bytes. A
// continuation byte in lead position matches no case and gives 0, which is refused.
bool valid_utf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    const size_t n = c < 0x80           ? 1
                     : (c >> 5) == 0x6  ? 2
                     : (c >> 4) == 0xE  ? 3
                     : (c >> 3) == 0x1E ? 4
                                        : 0;
    // Has to precede the loop below, which would otherwise read past the end when the text stops
    // in mid-character.
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
    if (n == 1 && c < 0x20 && c != '\t') return false;  // a control character in a value
    i += n;
  }
  return true;
}

}  // namespace

// Rows stand in the order of SettingKey because lookups use the enum's number as the index. A new
// setting needs its enum entry and its row at the same position.
const std::vector<SettingDef>& setting_table() {
  static const std::vector<SettingDef> table = {
      {SettingKey::vendor_host, "vendor_host", SettingType::host_port, false,
       NUMSIEVE_DEFAULT_VENDOR_HOST},
      // No default: the build carries no secret. Without one the daily
      // file counts as absent.
      {SettingKey::daily_file_password, "daily_file_password", SettingType::text, true, ""},
      // Checks the manifests of downloaded installers; none: nothing verifies.
      // Not secret: the build may carry the vendor's.
      {SettingKey::update_public_key, "update_public_key", SettingType::public_key, false,
       NUMSIEVE_DEFAULT_UPDATE_PUBLIC_KEY},
      // Program that plays the introductory tutorial movie; none: nothing plays.
      {SettingKey::tutorial_player, "tutorial_player", SettingType::text, false, ""},
      // The published draw lists, merged into the history store.
      {SettingKey::draw_updates, "draw_updates", SettingType::on_off, false, "on"},
  };
  return table;
}

const SettingDef& setting_def(SettingKey key) {
  return setting_table().at(static_cast<size_t>(key));
}

Settings::Settings() {
  // Gives values_ its final size, one entry per row; get and set use at() and would throw on a key
  // beyond it.
  for (const auto& def : setting_table()) values_.emplace_back(def.build_default);
}

const std::string& Settings::get(SettingKey key) const {
  return values_.at(static_cast<size_t>(key));
}

void Settings::set(SettingKey key, std::string value) {
  values_.at(static_cast<size_t>(key)) = std::move(value);
}

Result<Done> Settings::load(const std::filesystem::path& path,
                            std::vector<SettingsProblem>* warnings) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return Done{};
  return load_existing(path, warnings);
}

Result<Done> Settings::load_existing(const std::filesystem::path& path,
                                     std::vector<SettingsProblem>* warnings) {
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) return settings_error({SettingsFault::cannot_read, path.string(), 0, {}, errno});
  std::string line;
  int line_no = 0;
  const auto warn = [&](SettingsFault fault, std::string_view key = {}) {
    if (warnings) warnings->push_back({fault, path.string(), line_no, std::string(key)});
  };
  while (std::getline(in, line)) {
    ++line_no;
    const std::string_view t = trim(line);
    if (t.empty() || t.front() == '#') continue;
    const auto eq = t.find('=');
    if (eq == std::string_view::npos) {
      warn(SettingsFault::no_equals);
      continue;
    }
    const std::string_view key = trim(t.substr(0, eq));
    const std::string_view value = trim(t.substr(eq + 1));
    if (!valid_utf8(value)) {
      warn(SettingsFault::not_utf8, key);
      continue;
    }
    const SettingDef* def = nullptr;
    for (const auto& d : setting_table())
      if (d.name == key) def = &d;
    if (!def) {
      warn(SettingsFault::unknown_key, key);
      continue;
    }
    if (def->type == SettingType::host_port && !valid_vendor_host(value)) {
      warn(SettingsFault::not_host_port, key);
      continue;
    }
    if (def->type == SettingType::public_key && !valid_public_key(value)) {
      warn(SettingsFault::not_public_key, key);
      continue;
    }
    if (def->type == SettingType::on_off) {
      const std::string_view v = on_off_value(value);
      if (v.empty()) {
        warn(SettingsFault::not_on_off, key);
        continue;
      }
      set(def->key, std::string(v));
      continue;
    }
    if (def->type == SettingType::text && value.empty() && def->secret) {
      warn(SettingsFault::empty_secret, key);
      continue;
    }
    set(def->key, std::string(value));
  }
  return Done{};
}

// The mask has a fixed length and appears even when the secret is unset, so the output tells
// neither its length nor its presence.
std::string Settings::describe() const {
  std::ostringstream out;
  for (const auto& def : setting_table())
    out << def.name << '=' << (def.secret ? std::string("********") : get(def.key)) << '\n';
  return out.str();
}

// Splits without validating. "[::1]:80" gives "::1" and "80", "host:" gives an empty port, and a
// '[' that is never closed returns the whole text as the host.
HostPort split_host_port(std::string_view text) {
  HostPort hp;
  if (!text.empty() && text.front() == '[') {
    const auto close = text.find(']');
    if (close == std::string_view::npos) return {std::string(text), {}};
    hp.host = std::string(text.substr(1, close - 1));
    if (close + 1 < text.size() && text[close + 1] == ':')
      hp.port = std::string(text.substr(close + 2));
    return hp;
  }
  const auto colon = text.find(':');
  // More than one ':' without brackets: a bare IPv6 address, no port.
  if (colon == std::string_view::npos || text.find(':', colon + 1) != std::string_view::npos) {
    hp.host = std::string(text);
    return hp;
  }
  hp.host = std::string(text.substr(0, colon));
  hp.port = std::string(text.substr(colon + 1));
  return hp;
}

}  // namespace numsieve::online

namespace numsieve::online {

Settings load_layered_settings(const SettingsEnvironment& env,
                               std::vector<SettingsProblem>* warnings) {
  Settings settings;
  for (const auto& path : settings_layers(env)) {
    const Result<Done> loaded = settings.load(path, warnings);
    if (!loaded && warnings)
      warnings->push_back(
          {SettingsFault::skipped_layer, path.string(), 0, {}, loaded.error().os_error});
  }
  return settings;
}

}  // namespace numsieve::online
