/*
 * Turns a description into a record. The first character that is not blank picks the form: '{'
 * means JSON, anything else means lines. Both forms check names with known_field() and fill a
 * local record, so the caller's record is replaced only when the whole text was accepted.
 */
#include "online/tools/daynews_description.h"

#include <nlohmann/json.hpp>

#include <sstream>

namespace numsieve::online {

namespace {

bool known_field(const std::string& name) {
  for (const char* f : daily_field_names())
    if (name == f) return true;
  return false;
}

// Skipping the second character keeps pairs apart: two backslashes and an 'n' give one backslash
// and an 'n', not a line break. Other backslashes stay as written.
std::string unescape(const std::string& v) {
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i] == '\\' && i + 1 < v.size() && (v[i + 1] == 'n' || v[i + 1] == '\\')) {
      out += v[i + 1] == 'n' ? "\r\n" : "\\";
      ++i;
    } else {
      out += v[i];
    }
  }
  return out;
}

std::string trim(const std::string& s) {
  const auto a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  const auto b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

}  // namespace

Result<Done> parse_daynews_description(const std::string& text, DailyRecord& out) {
  DailyRecord record;
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first != std::string::npos && text[first] == '{') {
    // The false turns exceptions off, so bad JSON comes back as a discarded value.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object())
      return Error{ErrorCode::input, "the description is not a JSON object"};
    for (const auto& [name, value] : json.items()) {
      if (!known_field(name)) return Error{ErrorCode::input, "unknown field '" + name + "'"};
      if (!value.is_string()) return Error{ErrorCode::input, "field '" + name + "' must be a text"};
      record[name] = value.get<std::string>();
    }
  } else {
    std::istringstream in(text);
    std::string line;
    int line_no = 0;
    while (std::getline(in, line)) {
      ++line_no;
      const std::string t = trim(line);
      if (t.empty() || t[0] == '#') continue;
      // Only the first '=' splits the line, so a value may contain more.
      const auto eq = t.find('=');
      if (eq == std::string::npos)
        return Error{ErrorCode::input, "line " + std::to_string(line_no) + ": no '='"};
      const std::string name = trim(t.substr(0, eq));
      if (!known_field(name)) return Error{ErrorCode::input, "unknown field '" + name + "'"};
      // Trimming comes before unescaping, so a line break written as an escape at either end
      // survives. A repeated name keeps its last value.
      record[name] = unescape(trim(t.substr(eq + 1)));
    }
  }
  out = std::move(record);
  return Done{};
}

}  // namespace numsieve::online
