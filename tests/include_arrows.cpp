#include "tests/include_arrows.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

namespace numsieve::arrows {
namespace {

// The folders of this tree that #include lines can name.
const std::set<std::string, std::less<>> kFolders = {
    "common", "panel", "engine", "panel_model", "results", "history", "scheme", "cli",
    "online", "shell", "app",    "bench",       "fuzz",    "vendor",  "tests"};

// Which folders each folder's production files may include (its own always).
// The core is plain C++ and points down only; the window layer sits on the
// core; only its online room sees online/; app/ wires everything; nothing
// includes app/ or cli/.
const std::map<std::string, std::set<std::string>, std::less<>>& allowed() {
  static const std::map<std::string, std::set<std::string>, std::less<>> table = {
      {"common", {}},
      {"panel", {"common"}},
      {"engine", {"common", "panel"}},
      {"panel_model", {"common", "panel"}},
      {"results", {"common", "panel", "engine"}},
      {"history", {"common", "panel", "engine", "results"}},
      {"scheme", {"common", "panel", "engine", "results"}},
      // history update fetches the vendor's lists with online/ when it is built.
      {"cli", {"common", "panel", "engine", "results", "history", "scheme", "online"}},
      {"online", {"common"}},
      {"vendor", {"common", "online"}},
      {"shell", {"common", "panel", "panel_model", "engine", "results", "history", "scheme"}},
      {"shell/online",
       {"common", "panel", "panel_model", "engine", "results", "history", "scheme", "online",
        "shell"}},
      {"app",
       {"common", "panel", "panel_model", "engine", "results", "history", "scheme", "online",
        "shell", "shell/online"}},
      {"bench",
       {"common", "panel", "panel_model", "engine", "results", "history", "scheme", "online",
        "shell", "shell/online"}},
      {"fuzz",
       {"common", "panel", "panel_model", "engine", "results", "history", "scheme", "online",
        "shell"}},
      // The checks of the built program (tests/screen_reader/) read the
      // catalogue to know which condition buttons the window shows.
      {"tests", {"common", "panel"}},
  };
  return table;
}

// Folders where no Qt header may appear: the core, and tests/, whose checks
// of the built program read it from outside as a user's tools do (the
// screen reader test reads the window over the accessibility bus only).
bool is_plain(std::string_view owner) {
  static constexpr std::array<std::string_view, 10> plain = {
      "common",  "panel",  "engine", "panel_model", "results",
      "history", "scheme", "cli",    "online",      "tests"};
  return std::find(plain.begin(), plain.end(), owner) != plain.end();
}

std::string_view top_folder(std::string_view path) { return path.substr(0, path.find('/')); }

// The owner a header belongs to, in the same terms as owner_of.
std::string target_of(std::string_view header) {
  if (header.rfind("shell/online/", 0) == 0) return "shell/online";
  return std::string(top_folder(header));
}

bool may_include(std::string_view path, std::string_view owner, const std::string& target) {
  if (target == "app") return owner == "app";
  if (target == "cli") return owner == "cli";
  if (is_test_file(path)) {
    // Tests see their own folder, the core and (for the window layer's
    // tests) the whole window layer and its test helpers.
    if (target == "tests") return false;
    if (owner == "shell" || owner == "shell/online") return true;
    return target != "shell" && target != "shell/online";
  }
  if (target == owner) return true;
  if (owner == "shell/online" && target == "shell") return true;
  const auto it = allowed().find(owner);
  return it != allowed().end() && it->second.count(target) > 0;
}

}  // namespace

std::string owner_of(std::string_view path) {
  if (path.rfind("shell/online/", 0) == 0) return "shell/online";
  return std::string(top_folder(path));
}

bool is_test_file(std::string_view path) {
  return path.find("/tests/") != std::string_view::npos || path.rfind("shell/testing/", 0) == 0;
}

std::vector<std::string> violations(std::string_view path, std::string_view text) {
  std::vector<std::string> out;
  const std::string owner = owner_of(path);
  int line_number = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    const size_t end = std::min(text.find('\n', pos), text.size());
    const std::string_view line = text.substr(pos, end - pos);
    ++line_number;
    pos = end + 1;
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos || line.compare(start, 8, "#include") != 0) continue;
    const size_t open = line.find_first_of("\"<", start + 8);
    if (open == std::string_view::npos) continue;
    const size_t close = line.find(line[open] == '"' ? '"' : '>', open + 1);
    if (close == std::string_view::npos) continue;
    const std::string_view header = line.substr(open + 1, close - open - 1);
    const auto where = std::string(path) + ":" + std::to_string(line_number) + ": ";
    if (line[open] == '<') {
      if (is_plain(owner) && !is_test_file(path) && header.size() > 1 && header[0] == 'Q' &&
          header[1] >= 'A' && header[1] <= 'Z')
        out.push_back(where + owner + " is plain C++ and may not include <" + std::string(header) +
                      ">");
      continue;
    }
    if (header.find('/') == std::string_view::npos || !kFolders.count(top_folder(header))) continue;
    const std::string target = target_of(header);
    if (!may_include(path, owner, target))
      out.push_back(where + owner + " may not include " + std::string(header));
  }
  return out;
}

}  // namespace numsieve::arrows
