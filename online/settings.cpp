#include "online/settings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "settings_defaults.h"

namespace numsieve::online {

namespace {

std::string_view trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

bool valid_host_port(std::string_view v) {
  if (v.empty()) return false;
  const HostPort hp = split_host_port(v);
  if (hp.host.empty()) return false;
  for (char c : hp.host) {
    // Names, dotted addresses and IPv6 literals only: the value ends up in
    // URLs and must not be able to add a path, user or query.
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '-' || c == ':';
    if (!ok) return false;
  }
  if (!hp.port.empty()) {
    if (hp.port.size() > 5) return false;
    for (char c : hp.port)
      if (c < '0' || c > '9') return false;
    const long port = std::strtol(hp.port.c_str(), nullptr, 10);
    if (port < 1 || port > 65535) return false;
  }
  return true;
}

}  // namespace

const std::vector<SettingDef>& setting_table() {
  static const std::vector<SettingDef> table = {
      {SettingKey::vendor_host, "vendor_host", SettingType::host_port, false,
       NUMSIEVE_DEFAULT_VENDOR_HOST},
      {SettingKey::daily_file_password, "daily_file_password", SettingType::text, true,
       NUMSIEVE_DEFAULT_DAILY_FILE_PASSWORD},
  };
  return table;
}

const SettingDef& setting_def(SettingKey key) { return setting_table().at(static_cast<size_t>(key)); }

Settings::Settings() {
  for (const auto& def : setting_table()) values_.emplace_back(def.build_default);
}

const std::string& Settings::get(SettingKey key) const { return values_.at(static_cast<size_t>(key)); }

void Settings::set(SettingKey key, std::string value) { values_.at(static_cast<size_t>(key)) = std::move(value); }

Result<Done> Settings::load(const std::filesystem::path& path, std::vector<std::string>* warnings) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return Done{};
  std::ifstream in(path, std::ios::binary);
  if (!in) return Error{ErrorCode::io, "cannot read settings file " + path.string()};
  auto warn = [&](std::string w) {
    if (warnings) warnings->push_back(std::move(w));
  };
  std::string line;
  int line_no = 0;
  while (std::getline(in, line)) {
    ++line_no;
    const std::string_view t = trim(line);
    if (t.empty() || t.front() == '#') continue;
    const auto eq = t.find('=');
    const std::string where = path.filename().string() + ":" + std::to_string(line_no);
    if (eq == std::string_view::npos) {
      warn(where + ": no '=' in line, ignored");
      continue;
    }
    const std::string_view key = trim(t.substr(0, eq));
    const std::string_view value = trim(t.substr(eq + 1));
    const SettingDef* def = nullptr;
    for (const auto& d : setting_table())
      if (d.name == key) def = &d;
    if (!def) {
      warn(where + ": unknown key '" + std::string(key) + "', ignored");
      continue;
    }
    if (def->type == SettingType::host_port && !valid_host_port(value)) {
      warn(where + ": " + std::string(key) + " is not host[:port], ignored");
      continue;
    }
    if (def->type == SettingType::text && value.empty() && def->secret) {
      warn(where + ": " + std::string(key) + " is empty, ignored");
      continue;
    }
    set(def->key, std::string(value));
  }
  return Done{};
}

std::string Settings::describe() const {
  std::ostringstream out;
  for (const auto& def : setting_table())
    out << def.name << '=' << (def.secret ? std::string("********") : get(def.key)) << '\n';
  return out.str();
}

std::filesystem::path default_settings_path() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg) return std::filesystem::path(xdg) / "numsieve" / "numsieve.conf";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::filesystem::path(home) / ".config" / "numsieve" / "numsieve.conf";
  return "numsieve.conf";
}

HostPort split_host_port(std::string_view text) {
  HostPort hp;
  if (!text.empty() && text.front() == '[') {
    const auto close = text.find(']');
    if (close == std::string_view::npos) return {std::string(text), {}};
    hp.host = std::string(text.substr(1, close - 1));
    if (close + 1 < text.size() && text[close + 1] == ':') hp.port = std::string(text.substr(close + 2));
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
