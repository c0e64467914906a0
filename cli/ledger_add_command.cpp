/*
 * Records a bet in the ledger of the history store. The numbers of a file are read and turned into
 * a checked list, the list is narrowed to what the chosen play can buy, and the resulting bet is
 * validated before the store is opened, since opening for writing may create it. What is printed
 * comes from the bet the store hands back, because the store is where it gets its number and may
 * be settled at once.
 */
#include "cli/ledger_add_command.h"

#include <cstdio>

#include "cli/error_line.h"
#include "cli/option_values.h"
#include "cli/store_access.h"
#include "history/bought.h"
#include "history/ledger.h"
#include "history/ledger_text.h"
#include "history/prize_check.h"
#include "results/time_text.h"
#include "scheme/given_file.h"

namespace numsieve::cli {
namespace {

constexpr std::string_view kOptions[] = {"--lottery", "--issue", "--play", "--multiple", "--db"};

constexpr std::string_view kDetails =
    R"(Records a bet in the 投注记录 of the history store: the numbers of FILE
bought for issue N of the lottery as one play, at a 倍数. 直选: every number
is a bet; 组选: a number and its arrangements are one bet and a 豹子 is left
out; 组三 and 组六: only the numbers of that form, one bet per set of digits.
Prints the bet as recorded (its number, the bets, the cost); when the draw
of that issue is stored already, the bet is settled at once and the line of
its settlement follows. Every draw stored later (history import, the
vendor's lists, a draw typed in the window) settles the bets of its issue.
A store that does not exist yet is created, with its folder.

FILE            A saved report (the numbers of its last report), a saved merge
                report (the numbers it kept), a scheme (the numbers it selects
                now) or any text of numbers, told by its content.
--lottery L     3d (福彩3D) or pl3 (排列3). Required.
--issue N       The issue (期号) the bet is for. Required.
--play P        直选, 组选, 组三 or 组六: the play bought. Required.
--multiple K    The 倍数, 1 to 99 (default 1).
--db PATH       The history database (default: $NUMSIEVE_HISTORY_DB, else
                $XDG_DATA_HOME/numsieve/history.db, else
                ~/.local/share/numsieve/history.db).
)";

// Where the numbers came from, as the 投注记录 names it.
std::string source_of(const std::filesystem::path& file, results::ListedKind kind) {
  const std::string name = file.filename().string();
  // The label records how the file was understood, judged by its content and not by its extension:
  // a report saved as a.txt gives "报告：a.txt". Only the file name is kept, without its folder.
  switch (kind) {
    case results::ListedKind::report: return "报告：" + name;
    case results::ListedKind::merge_report: return "合并报告：" + name;
    case results::ListedKind::scheme: return "方案：" + name;
    case results::ListedKind::numbers: return "号码：" + name;
  }
  // Not reached for the four kinds above; it gives every path a return value.
  return name;
}

// Local time to the minute, with zeros filled in: five past nine on 14 June 2026 gives "2026-06-14
// 09:05". The fixed width makes such texts sort by time.
std::string placed_now() {
  const results::LocalTime t = results::local_now();
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute);
  return buf;
}

int run(const Arguments& args, std::string& out, std::string& err) {
  const std::string name = "ledger add: ";
  auto lottery = required_lottery(args);
  if (!lottery) return refuse(err, name + lottery.error().message);
  auto issues = issue_range_option(args);
  if (!issues) return refuse(err, name + issues.error().message);
  // issue_range_option() also accepts ranges, but a bet is for one draw. A single issue has equal
  // ends, so 2026155 passes, while 2026150-2026155 is refused with the same message as a missing
  // option.
  if (!*issues || (*issues)->first != (*issues)->last)
    return refuse(err, name + "--issue N (one issue) is required");
  auto play = play_option(args);
  if (!play) return refuse(err, name + play.error().message);
  // An absent --play is refused rather than given a default, because the play decides which
  // numbers count and what the bet costs.
  if (!*play) return refuse(err, name + "--play 直选, 组选, 组三 or 组六 is required");
  auto multiple = multiple_option(args);
  if (!multiple) return refuse(err, name + multiple.error().message);
  auto path = store_path_option(args);
  if (!path) return refuse(err, name + path.error().message);
  if (args.positional.size() != 1) return refuse(err, name + "give exactly one FILE of numbers");
  const std::filesystem::path file = args.positional[0];
  // The file may be a report, a merge report, a scheme or plain numbers; the kind found is kept in
  // the result and used for the source label below.
  auto listed = scheme::listed_numbers_of_file(file, std::nullopt);
  if (!listed) return refuse(err, listed.error().message);
  const history::CheckList list = history::check_list(*listed);
  // The size of the whole list is passed beside the bought list because the two can differ. With
  // 组选, the numbers 123, 321 and 111 are three numbers but one bet: the first two are arrangements
  // of each other and the 豹子 is left out.
  auto bet =
      history::make_bet(*lottery, (*issues)->first, history::bought_list(list, **play, *multiple),
                        int(list.numbers.size()), source_of(file, listed->kind), placed_now());
  if (!bet) return refuse(err, name + bet.error().message);
  // Opened only now, for writing, which creates a missing store; all input has been accepted by
  // this point.
  auto store = open_store(*path, StoreUse::write);
  if (!store) return refuse(err, store.error().message);
  auto added = (*store)->add_bet(*bet);
  if (!added) return refuse(err, added.error().message);
  // Printed from *added and not from *bet, since the number and any settlement come from the
  // store.
  out += "已记下" + history::bet_line(*added) + "\n";
  // Holds when the draw of that issue was stored already; otherwise the bet stays open and a later
  // import or update settles it.
  if (added->settled) out += history::settled_line(*added) + "\n";
  return 0;
}

}  // namespace

const CommandSpec& ledger_add_command() {
  static const CommandSpec spec{
      .name = "ledger add",
      .summary = "投注记录: record a bet (numbers, issue, play, 倍数)",
      .usage =
          "FILE --lottery 3d|pl3 --issue N --play 直选|组选|组三|组六 [--multiple K] [--db PATH]",
      .options = kOptions,
      .details = kDetails,
      .exit_status =
          "0 the bet was recorded; 2 bad input (an unknown option, a FILE that cannot be read "
          "or holds no numbers the play can buy, an issue or 倍数 out of range), a store that "
          "cannot be opened or written, or stdout could not be written: one line on stderr "
          "names the culprit.",
      .example =
          "numsieve-cli ledger add report.txt --lottery 3d --issue 2026155 --play 组选 "
          "--multiple 5",
      .run = run,
  };
  return spec;
}

}  // namespace numsieve::cli
