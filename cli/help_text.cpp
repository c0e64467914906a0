/*
 * Builds the help and version texts from the command and option tables plus a few fixed passages.
 * Usage lines, summaries, option descriptions and exit statuses pass through wrap, which measures
 * terminal columns instead of bytes because the texts mix ASCII with Chinese. The fixed passages
 * and each command's details are added as they stand, so their line breaks are the ones typed in
 * the source.
 */
#include "cli/help_text.h"

#include "common/version.h"

namespace numsieve::cli {
namespace {

constexpr std::string_view kIntroduction =
    R"(numsieve-cli: the number sieve of 福彩3D and 排列3 on the command line: run a
selection from a scheme file, keep past draws and backtest schemes on them,
check numbers against them (对奖), chart their trend and merge schemes.
)";

// What the keys of a scheme file and the group names are (run, explain,
// backtest and merge read such files).
constexpr std::string_view kSchemeFile =
    R"(Scheme file: one JSON object (UTF-8) describing the condition panel. Every key
is optional; a missing key leaves its control in its initial state. Nothing is
derived: a select-all listed is checked, a button not listed is unchecked.

  type            "直选号" (initial), "组六直选", "组三直选", "组选号", "组六组选", "组三组选"
  method          "定位" (initial), "不定位", "胆拖", "大底"
  exclude         true/false: 排 除                          (initial false)
  random_pick     true/false: 条件随机                       (initial false)
  gold            true/false: 启用金选                       (initial false)
  include         array of "二码", "组三对码", "组三单码": the checked 包含 boxes
  checked         object: group name -> array of the captions checked in it,
                  e.g. {"和值": ["10", "11"], "大中小": ["小中大"]}
  select_all      array of group names whose select-all is checked
                  ("二码" is the shared select-all of 二码 and 组三对码)
  digits          string: 不定位 digit sequence box
  banker, drag    strings: 胆码 and 拖码 boxes
  position        integer -1..3: 位置 list (0 不定位, 1 百位, 2 十位, 3 个位,
                  -1 nothing selected; initial 0)
  base            string: 大底 box
  intersect       true/false: 取 交 集
  to_straight     true/false: 组选转直
  pick_count      string of digits: 选择注数 box ("" leaves it empty; a sign,
                  a letter or a space first is refused)
  compound        array of up to 4 strings: the 复式排除 boxes in order
  single          string: 单式排除 box
  classification  "常规" (initial), "和值", "和尾", "跨度", "奇偶比", "大小比"
  tolerance       integer 0..41: 容错 (initial 0). A number survives when it
                  fails at most this many of the checked condition groups
                  (the digit inputs, the number type and the exclusion boxes
                  stay strict); the report then names the tolerance and lists
                  which groups each number failed.
  tolerance_sets  array of at most 8 容错组 {"name": "稳胆", "groups": ["百位",
                  "十位"], "min": 0, "max": 1}: a number survives when in every
                  set the count of groups it fails lies in min..max (0 <= min
                  <= max <= the set's groups; name, min, max optional: 组N,
                  0, 0); checked groups in no set must pass. A group in two
                  sets, an unknown group or member, a bad range or a repeated
                  name is refused; not together with tolerance above 0.
  anchor          {"lottery": "3d"|"pl3", "issue": N}: the draw the history
                  conditions read up to (written beside them by the window).
                  run, explain and backtest read the draws from the history
                  store; a scheme with history conditions and no anchor reads
                  the newest draws of --lottery.

Group names: 百位 十位 个位 和尾 跨度 和值 除三余 大中小 奇偶形态 大小形态 质合形态
大中小比 除三余比 二码 连号 奇偶比 大小比 质合比 废码 胆码 组三对码 组三单码 组三特征
组六高低形态 组三高低形态 连号定位 连号奇偶 连号高低 散度 百十合 十个合 百个合 百十差
十个差 百个差 百十位和 十个位和 百个位和 任意合 任意差 任意位和; the history conditions,
read against the draws before the issue: 重号 重号定位 邻号 斜连 和值升降 跨度升降 和值遗漏
和尾遗漏 跨度遗漏 热温冷比 近期直选 近期组选. Captions are the button captions exactly
("0", "27", "小中大", "3:0:0", "12", "无连", "单号大", "左斜", "升", "10-19", "5期", ...).
See docs/scheme-format.md for the full description.

History conditions, read against the stored draws before the issue ("the
last draw" is the newest of them; with none, a checked one keeps nothing):
  重号 0-3        digits of the number the last draw had, each of its digits
                  matched once: after 123, 111 has 1; after 112, 121 has 3
  重号定位 0-3    positions holding the last draw's digit of that position:
                  after 123, 193 has 2
  邻号 0-3        positions whose digit is one above or below a digit of the
                  last draw, 9 next to 0: after 900, 819 has 3
  斜连            左斜 / 右斜: some position holds the last draw's digit there
                  less / plus one (0 has no left, 9 no right); 无斜连: none.
                  After 357: 246 左斜, 468 右斜, 258 both
  和值升降, 跨度升降  升 / 平 / 降 against the last draw: after 123, 007 升
  和值遗漏, 和尾遗漏, 跨度遗漏  0, 1-4, 5-9, 10-19, 20-49, 50+: the current 遗漏
                  of the number's 和值 (和尾, 跨度), the draws count when it
                  never showed: after 100 345 012 129, 111 (和值 3) is 1-4
  热温冷比 h:w:c  positions whose digit is 热 (遗漏 there at most 9 draws),
                  温 (at most 18) or 冷 (more), as the 走势图 colours them:
                  after 123 and twelve 456, 156 is 2:1:0
  近期直选, 近期组选  N期: removes the numbers drawn in the last N draws (组选:
                  in any order)

)";

// Typed by hand and not derived from the code: the 2 here has to agree with kFailed in
// error_line.h.
constexpr std::string_view kExitStatus =
    R"(Exit status:
  0  done: the report, table or chart was printed
  2  bad input: an unknown command or option, an option given twice or
     without its value, an unreadable scheme file, invalid JSON, an unknown
     key, group, caption or value, a value of the wrong type, a position out
     of range, more than 4 compound boxes, a report that cannot be printed in
     GBK, a history store that does not exist (for the commands that only
     read it); or stdout could not be written. One message naming the
     culprit goes to stderr and nothing is printed on stdout.
  3  history import only: draws were stored, but some lines were refused
     (unreadable, or in conflict with a stored draw); they are summarised on
     stdout. An import that stores nothing exits with 2.
COMMAND --help says what counts as bad input for each command.
)";

// Counted without the two spaces that entry puts before the name, so the text itself starts after
// 18 columns.
constexpr std::size_t kColumn = 16;  // where the text after a name starts

// The display width of one UTF-8 character starting at s[i]; i moves past it.
std::size_t char_width(std::string_view s, std::size_t& i) {
  // The lead byte gives the length of the sequence: below 0x80 one byte, below 0xE0 two, below
  // 0xF0 three, otherwise four.
  const auto lead = static_cast<unsigned char>(s[i]);
  const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  // The shifted mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
  // 0x07 for four. For 和 (E5 92 8C) the lead leaves 5, the next byte makes 0x152 and the last
  // 0x548C, which lies in the wide range and counts 2.
  char32_t cp = length == 1 ? lead : lead & (0x3F >> (length - 1));
  for (std::size_t k = 1; k < length && i + k < s.size(); ++k)
    cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  // Moves by the full length even when the text ends inside a character, so i can pass s.size(); a
  // caller has to test with < and not with !=.
  i += length;
  // CJK ideographs, their punctuation and the full-width forms take two
  // columns on a terminal, as do the pictographs beyond them.
  return (cp >= 0x2E80 && cp <= 0xFF60) || cp >= 0x1F000 ? 2 : 1;
}

// Differs from s.size() as soon as the text is not ASCII: 和值 is 6 bytes but 4 columns.
std::size_t display_width(std::string_view s) {
  std::size_t w = 0;
  for (std::size_t i = 0; i < s.size();) w += char_width(s, i);
  return w;
}

// "  NAME" and the text wrapped beside it from column kColumn + 2 (below it
// when the name reaches that column).
std::string entry(std::string_view name, std::string_view text) {
  const std::string indent(kColumn + 2, ' ');
  std::string s = "  ";
  s += name;
  // The name needs at least one space after it, so a width of 15 still fits beside the text and 16
  // does not. This test also keeps the subtraction below from wrapping around, as both sides are
  // unsigned.
  if (display_width(name) + 1 > kColumn) {
    s += '\n';
    return s + wrap(text, indent, indent);
  }
  // "history import" is 14 columns wide and gets 2 spaces.
  s.append(kColumn - display_width(name), ' ');
  // The name goes in as the start of the first line, so its columns count towards the width but it
  // is not itself split at its spaces.
  return wrap(text, s, indent);
}

// "numsieve-cli NAME USAGE" on lines of at most 79 columns, broken only
// between the parts of the usage ("[--issue N | --last N]" stays whole),
// the lines after the first indented under the usage.
std::string usage_lines(const CommandSpec& c, std::string_view first) {
  // first is the margin: general_help passes two spaces, command_help none. It is part of head, so
  // later lines shift with it.
  std::string head(first);
  head.append("numsieve-cli ").append(c.name).append(" ");
  std::string joined;  // the usage with the spaces inside brackets made unbreakable
  // A counter and not a flag, so that a space after an inner closing bracket still counts as
  // inside the outer pair.
  int depth = 0;
  for (char ch : c.usage) {
    if (ch == '[') ++depth;
    if (ch == ']') --depth;
    joined += ch == ' ' && depth > 0 ? '\x1F' : ch;
  }
  // For explain with a two-space margin, head takes 23 columns and the parts up to [--encoding
  // utf-8|gbk] reach 66. [--lottery 3d|pl3] would need 19 more, 85 in all, so it starts the next
  // line under SCHEME.json.
  std::string lines = wrap(joined, head, std::string(display_width(head), ' '));
  // Must follow the wrapping; done earlier, the brackets would be split again.
  for (char& ch : lines)
    if (ch == '\x1F') ch = ' ';
  return lines;
}

std::string option_list() {
  std::string s;
  for (const OptionInfo& o : known_options()) {
    std::string users;
    // A command is named only when its entry lists the option and read_by agrees for that command,
    // so an option that is accepted need not name the command here.
    for (const CommandSpec* c : commands())
      if (c->takes(o.name) && o.read_by(c->name)) {
        if (!users.empty()) users += ", ";
        users += c->name;
      }
    std::string name(o.name);
    if (!o.value.empty()) name.append(" ").append(o.value);
    s += entry(name, std::string(o.description).append(" Taken by ").append(users).append("."));
  }
  // These two are written out because run_command_line answers them itself, before a command's
  // options are parsed.
  s += entry("--help, -h", "Print the details of the command it follows, or this text, and exit.");
  s += entry("--version", "Print the program's version and exit.");
  return s;
}

}  // namespace

// Fills each line greedily: a word goes on the current line if it fits with the space before it,
// otherwise on a new one. Only ' ' separates words; a line break inside text would be copied and
// counted as a column, so text has to be a single line. Empty text yields first and a line break.
std::string wrap(std::string_view text, std::string_view first, std::string_view indent,
                 std::size_t width) {
  std::string out(first);
  std::size_t column = display_width(first);
  // True at the start of each line, also right after first or indent. It keeps a space from being
  // added there, and lets a word wider than the line be placed at once instead of leaving an empty
  // line before it.
  bool line_empty = true;
  while (!text.empty()) {
    const auto space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    // Two spaces in a row give an empty word; skipping it folds them into one.
    if (word.empty()) continue;
    const std::size_t w = display_width(word);
    // The 1 is the space before the word. A line may fill the width exactly: with width 10, "abcd
    // efghi" takes 4 + 1 + 5 = 10 and stays whole.
    if (!line_empty && column + 1 + w > width) {
      out += "\n";
      out += indent;
      // The indent counts towards the new line's width, just as first did for the first line.
      column = display_width(indent);
      line_empty = true;
    }
    if (!line_empty) {
      out += ' ';
      ++column;
    }
    out += word;
    column += w;
    line_empty = false;
  }
  return out + "\n";
}

// Usage lines and summaries each walk commands(), so a new table entry appears in both, and its
// options in option_list, without a change here.
std::string general_help() {
  std::string s(kIntroduction);
  s += "\nUsage:\n";
  for (const CommandSpec* c : commands()) s += usage_lines(*c, "  ");
  s += "  numsieve-cli COMMAND --help\n  numsieve-cli --help\n  numsieve-cli --version\n";
  s += "\nCommands:\n";
  for (const CommandSpec* c : commands()) s += entry(c->name, c->summary);
  s += "\nCOMMAND --help (or help COMMAND) prints the details of one command: its\n"
       "arguments and options, its exit statuses and an example.\n";
  s += "\nOptions (each command takes those its usage shows, in any place, as\n"
       "\"--opt value\" or \"--opt=value\"; none may be given twice):\n";
  s += option_list();
  s += "\n";
  s += kSchemeFile;
  s += kExitStatus;
  return s;
}

std::string command_help(const CommandSpec& c) {
  std::string s = usage_lines(c, "") + "\n";
  // Added without wrap, which would fold the aligned columns of the option descriptions. The
  // details shown end with a line break, so the one added next makes the blank line before the
  // exit statuses.
  s += c.details;
  s += "\n";
  s += wrap(c.exit_status, "Exit status: ", "");
  s += "\nExample:\n  ";
  s += c.example;
  s += "\n";
  return s;
}

// Gives an empty string when no command lies under word; run_command_line and the help command
// both check for that before they call it.
std::string group_help(std::string_view word) {
  std::string s;
  for (const CommandSpec* c : commands_under(word)) {
    // Puts a blank line between two commands' texts, but none before the first.
    if (!s.empty()) s += '\n';
    s += command_help(*c);
  }
  return s;
}

std::string version_text() {
  return "numsieve-cli " + std::string(numsieve::kCurrentVersion) + "\n";
}

}  // namespace numsieve::cli
