/*
 * Builds the synopsis and options of the manual page as troff text from the tables of commands and
 * options. Usage strings are cut into words, a font is chosen for each word by its spelling, and
 * the text inside a font is escaped on the way. The order of the tables is the order on the page.
 */
#include "cli/manual_page.h"

#include <cctype>

#include "cli/command.h"
#include "cli/options.h"

namespace numsieve::cli {
namespace {

// Plain text for troff: a backslash or a hyphen-minus written as such, and a
// line never starting with a control character.
std::string escaped(std::string_view text) {
  std::string s;
  for (char c : text) {
    if (c == '\\')
      s += "\\e";
    else if (c == '-')
      s += "\\-";
    else
      s += c;
  }
  // "\&" prints nothing but keeps troff from reading a leading dot or apostrophe as a request:
  // ".json" becomes "\&.json".
  if (!s.empty() && (s[0] == '.' || s[0] == '\'')) s.insert(0, "\\&");
  return s;
}

std::string in_font(char font, std::string_view text) {
  std::string s = "\\f";
  s += font;
  s += escaped(text);
  s += "\\fR";
  return s;
}
std::string bold(std::string_view text) { return in_font('B', text); }
std::string italic(std::string_view text) { return in_font('I', text); }

// One word of a usage (between spaces, brackets and bars).
std::string usage_word(std::string_view word) {
  if (word.starts_with("--")) return bold(word);
  if (word.starts_with("-"))
    return std::string("\\-").append(usage_word(word.substr(1)));                       // "[-b]"
  // This also catches the empty word left after a lone "-", so word[0] below exists.
  if (word.find_first_not_of('.') == std::string_view::npos) return std::string(word);  // "..."
  // isupper and islower are undefined for negative values, which a plain char holding a UTF-8 byte
  // can have.
  const auto first = static_cast<unsigned char>(word[0]);
  const bool value = std::isupper(first) || (word.size() == 1 && std::islower(first));
  return value ? italic(word) : bold(word);
}

// "\fBrun\fR, \fBexplain\fR": the commands that take `option` so read.
std::string commands_taking(const OptionInfo& option) {
  std::string s;
  // read_by keeps the two entries of --as-of apart: the one for run does not list backtest, nor
  // the other way round.
  for (const CommandSpec* c : commands())
    if (c->takes(option.name) && option.read_by(c->name)) {
      if (!s.empty()) s += ", ";
      s += bold(c->name);
    }
  return s;
}

}  // namespace

std::string troff_usage(std::string_view usage) {
  std::string s;
  std::size_t i = 0;
  while (i < usage.size()) {
    const std::size_t end = usage.find_first_of(" []|", i);
    // A separator at i is copied as it is. "a[-b]" is thus read as "a", "[", "-b" and "]", which
    // sets a and b in italics and the hyphen in the plain font.
    if (end == i) {
      s += usage[i++];
      continue;
    }
    s += usage_word(usage.substr(i, end - i));
    if (end == std::string_view::npos) break;
    i = end;
  }
  return s;
}

std::string manual_synopsis() {
  std::string s;
  for (const CommandSpec* c : commands()) {
    s += bold(std::string("numsieve-cli ").append(c->name));
    s += ' ';
    s += troff_usage(c->usage);
    // The newline before ".br" is needed, as troff sees a request only at the start of a line.
    s += "\n.br\n";
  }
  s += bold("numsieve-cli");
  s += ' ';
  s += italic("COMMAND");
  s += ' ';
  s += bold("--help");
  s += "\n.br\n";
  s += bold("numsieve-cli --help");
  s += "\n.br\n";
  s += bold("numsieve-cli --version");
  s += '\n';
  return s;
}

std::string manual_options() {
  std::string s;
  // ".TP" takes the next line as the tag, so tag and text go on lines of their own. The tag
  // arrives as finished troff; the text is plain and is escaped here, and escaping the tag too
  // would print its font changes as text.
  auto entry = [&s](std::string tag, std::string_view text, std::string taken_by) {
    s += ".TP\n";
    s += tag;
    s += '\n';
    s += escaped(text);
    s += '\n';
    if (!taken_by.empty()) {
      s += "Taken by ";
      s += taken_by;
      s += ".\n";
    }
  };
  for (const OptionInfo& o : known_options()) {
    std::string tag = bold(o.name);
    if (!o.value.empty()) tag.append(" ").append(troff_usage(o.value));
    entry(tag, o.description, commands_taking(o));
  }
  entry(bold("--help") + ", " + bold("-h"),
        "Print the details of the command it follows (numsieve-cli --help: every command, every "
        "option, the keys of a scheme file and the group names) and exit.",
        "");
  entry(bold("--version"), "Print the program's version and exit.", "");
  return s;
}

}  // namespace numsieve::cli
