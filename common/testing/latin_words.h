#pragma once
// For the tests that render every kind of a module's problems: the Latin
// words left in a Chinese text once what it quotes (between “ and ”, or
// ASCII double quotes: a path, a key, a value from a file), byte values
// (0xF0), units (MB) and the names of encodings and formats are taken
// out. A Chinese text with a Latin word left shows English to a player.

#include <initializer_list>
#include <regex>
#include <string>
#include <string_view>

namespace numsieve::chinese_check {

inline std::string latin_words(std::string text,
                               std::initializer_list<std::string_view> names = {}) {
  static const std::regex quoted(R"(“[^”]*”|"[^"]*")");
  text = std::regex_replace(text, quoted, "");
  static const std::regex formats(R"(\b(GBK|UTF-8|UTF|JSON|KB|MB|GB)\b|0x[0-9A-Fa-f]+)");
  text = std::regex_replace(text, formats, "");
  for (std::string_view name : names)
    for (auto at = text.find(name); at != std::string::npos; at = text.find(name))
      text.erase(at, name.size());
  static const std::regex word(R"([A-Za-z]{2,})");
  std::string found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator();
       ++it)
    found += it->str() + " ";
  return found;
}

}  // namespace numsieve::chinese_check
