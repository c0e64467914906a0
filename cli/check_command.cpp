/*
 * Checks a file's listed numbers against stored draws and appends the prizes to `out` as UTF-8
 * text, GBK bytes or JSON. `run` first has `check_options` turn the arguments into one
 * `CheckOptions`, then reads the list, opens the store and fetches the chosen draws. From there
 * the play decides the path: without one, every play is priced side by side and `check_json`
 * serves --json; with one, `run_bought` prices the list as a single purchase and `bought_json`
 * does. On both paths --json is looked at before the encoding.
 */
#include "cli/check_command.h"

#include <charconv>
#include <optional>

#include <nlohmann/json.hpp>

#include "cli/error_line.h"
#include "cli/option_values.h"
#include "cli/store_access.h"
#include "common/utf8_path.h"
#include "history/backtest_text.h"
#include "history/bought.h"
#include "history/bought_text.h"
#include "history/prize_check.h"
#include "history/prize_check_text.h"
#include "scheme/given_file.h"

namespace numsieve::cli {
namespace {

using history::Lottery;

constexpr std::string_view kOptions[] = {"--lottery",  "--issue", "--last",     "--play",
                                         "--multiple", "--json",  "--encoding", "--db"};

// The prizes, the price of a bet and the defaults are typed into this text and do not follow the
// constants in `history`, so both have to be changed together. As a raw string it must not contain
// a closing parenthesis directly followed by a double quote.
constexpr std::string_view kDetails =
    R"(对奖: checks the numbers of FILE against one stored draw (--issue N) or the
last N stored draws (--last N, default 1) and prints the table the window's
对奖 shows: per draw the hits by play (直选: the same digits in the same
order; 组三 and 组六: the same digits in any order, by the draw's form; a 豹子
is no 组选 bet and a 豹子 draw pays no 组选), the prizes (直选 1040 元, 组三
346 元, 组六 173 元) and the listed numbers with the draw's digits; then the
cost at 2 元 a bet and the totals by play. Without --play the table asks
what each play would have paid, counting every listed number as a bet of
its own: in its 组选 columns each arrangement of the same digits (123, 321)
is a bet and a hit. With --play the list is priced as it was bought: one
play and a 倍数 for the whole list (直选: each number; 组选: a number and its
arrangements are one bet, a 豹子 is left out; 组三 and 组六: only the numbers
of that form, one bet per set of digits), per draw the winning bets and the
prize, then the cost, the prize and the profit. A store that does not exist
is refused and not created.

FILE            A saved report (the numbers of its last report), a saved merge
                report (the numbers it kept), a scheme (the numbers it selects)
                or any text of numbers (GBK or UTF-8; three digits in a row,
                full-width ones too, make a number), told by its content; a
                number listed twice is one bet; a file without a number of
                three digits is refused.
--lottery L     3d (福彩3D) or pl3 (排列3). Required.
--issue N       Only the draw of that issue (期号).
--last N        The last N draws (1 or more; default 1). Not with --issue.
--play P        直选, 组选, 组三 or 组六: the play the list was bought as.
--multiple K    The 倍数 it was bought at, 1 to 99 (default 1). Only with
                --play.
--json          One JSON object instead of the table.
--encoding E    utf-8 (the default) or gbk: gbk prints the table exactly as
                the window saves it (GBK, CR LF line breaks).
--db PATH       The history database (default: $NUMSIEVE_HISTORY_DB, else
                $XDG_DATA_HOME/numsieve/history.db, else
                ~/.local/share/numsieve/history.db).
)";

// The options after checking. `check_options` hands one out only when all its checks have passed,
// so the code after it need not test the values again.
struct CheckOptions {
  // The default never reaches a caller: a command without --lottery is refused before the options
  // are returned.
  Lottery lottery = Lottery::fc3d;
  // Holds the issue or the count of last draws. Both may be filled while parsing, but a command
  // that gives both is refused.
  history::DrawChoice choice;
  // Empty means no --play, which selects the table that compares the plays instead of pricing one
  // purchase.
  std::optional<history::Play> play;
  // Read only together with `play`; `check_options` refuses --multiple without it.
  int multiple = 1;
  OutputEncoding encoding = OutputEncoding::utf8;
  std::filesystem::path db;
};

// Parses each value first and tests the combinations afterwards, so a malformed value is reported
// before a conflict: "--issue 0 --last 5" complains about the issue number, not about the pair.
Result<CheckOptions> check_options(const Arguments& args) {
  // Puts the command's name before each message, so the callers of this function must not add it
  // again.
  auto bad = [](std::string m) { return Error{ErrorCode::input, "check: " + std::move(m)}; };
  CheckOptions o;
  auto lottery = lottery_option(args);
  if (!lottery) return bad(lottery.error().message);
  if (const std::string* issue = args.value("--issue")) {
    long long v = 0;
    const auto [end, ec] = std::from_chars(issue->data(), issue->data() + issue->size(), v);
    // `from_chars` stops at the first character it cannot use, so comparing `end` with the end of
    // the text is what refuses "2024001x". `ec` catches text without a leading number and values
    // too large for `long long`, and `v < 1` refuses 0 and negative numbers.
    if (issue->empty() || ec != std::errc() || end != issue->data() + issue->size() || v < 1)
      return bad("--issue: \"" + *issue + "\" is not an issue number");
    o.choice.issue = v;
  }
  auto last = last_option(args);
  if (!last) return bad(last.error().message);
  // Assigned only when --last was given, so that `choice` otherwise keeps its own default.
  if (*last) o.choice.last = **last;
  auto play = play_option(args);
  if (!play) return bad(play.error().message);
  o.play = *play;
  auto multiple = multiple_option(args);
  if (!multiple) return bad(multiple.error().message);
  o.multiple = *multiple;
  // Depends on `o.play` having been set above. It asks whether the option was typed, not what its
  // value is, so even "--multiple 1" needs --play.
  if (args.has("--multiple") && !o.play) return bad("--multiple is given with --play only");
  auto encoding = encoding_option(args);
  if (!encoding) return bad(encoding.error().message);
  o.encoding = *encoding;
  auto db = store_path_option(args);
  if (!db) return bad(db.error().message);
  o.db = *db;
  if (args.has("--issue") && args.has("--last")) return bad("give --issue or --last, not both");
  if (args.positional.size() != 1) return bad("give exactly one FILE of numbers");
  if (!*lottery) return bad("--lottery 3d or --lottery pl3 is required");
  o.lottery = **lottery;
  return o;
}

// The JSON of the comparing table. Drawn and listed numbers go out as text, because a JSON number
// cannot carry leading zeros.
nlohmann::json check_json(const history::PrizeCheck& c, Lottery l) {
  using nlohmann::json;
  json draws = json::array();
  for (const auto& d : c.draws) {
    json matching = json::array();
    for (int m : d.matching) matching.push_back(history::draw_number_text(m));
    // A draw has a single `group_hits` count, and its form decides which key receives it: two hits
    // on a 组三 draw give "group_three_hits" 2 and "group_six_hits" 0. A draw of neither form writes
    // 0 under both.
    draws.push_back(
        {{"issue", d.draw.issue},
         {"date", d.draw.date},
         {"number", history::draw_number_text(d.draw.number)},
         {"form", std::string(history::form_name(d.form))},
         {"direct_hits", d.direct_hits},
         {"group_three_hits", d.form == history::DrawForm::group_three ? d.group_hits : 0},
         {"group_six_hits", d.form == history::DrawForm::group_six ? d.group_hits : 0},
         {"direct_prize", d.direct_prize},
         {"group_prize", d.group_prize},
         {"matching", matching}});
  }
  const auto& t = c.totals;
  // The net values are worked out here, one per way of playing and never added together: a direct
  // prize of 1040 against a direct cost of 200 gives "direct_net" 840. "repeats" comes from the
  // check itself, not from its totals.
  return {{"lottery", history::lottery_key(l)},
          {"numbers", t.numbers},
          {"repeats", c.repeats},
          {"group_bets", t.group_bets},
          {"price_per_bet", history::kPricePerBet},
          {"prizes",
           {{"direct", history::kPrizeDirect},
            {"group_three", history::kPrizeGroupThree},
            {"group_six", history::kPrizeGroupSix}}},
          {"draws", draws},
          {"totals",
           {{"draws", t.draws},
            {"direct_hits", t.direct_hits},
            {"group_three_hits", t.group_three_hits},
            {"group_six_hits", t.group_six_hits},
            {"direct_cost", t.direct_cost},
            {"group_cost", t.group_cost},
            {"direct_prize", t.direct_prize},
            {"group_prize", t.group_prize},
            {"direct_net", t.direct_prize - t.direct_cost},
            {"group_net", t.group_prize - t.group_cost}}}};
}

// The JSON of a list priced as bought. `listed` is passed in separately because "numbers" reports
// the length of the list before the play's rules, while "bets" holds what was left to pay for; for
// 组选, the listed 123 and 321 are two numbers but one bet.
nlohmann::json bought_json(const history::BoughtCheck& c, Lottery l, int listed) {
  using nlohmann::json;
  json draws = json::array();
  for (const auto& d : c.draws) {
    json won = json::array();
    for (int m : d.hits.won) won.push_back(history::draw_number_text(m));
    draws.push_back({{"issue", d.draw.issue},
                     {"date", d.draw.date},
                     {"number", history::draw_number_text(d.draw.number)},
                     {"form", std::string(history::form_name(d.form))},
                     {"hits", d.hits.hits},
                     {"prize", d.hits.prize},
                     {"won", won}});
  }
  const history::BoughtList& b = c.bought;
  json bets = json::array();
  for (int n : b.bets) bets.push_back(history::draw_number_text(n));
  // "cost_per_draw" is the price of the list for one draw, while the "cost" in the totals covers
  // all the draws checked; "net" is taken from the latter.
  return {{"lottery", history::lottery_key(l)},
          {"play", std::string(history::play_name(b.play))},
          {"multiple", b.multiple},
          {"numbers", listed},
          {"bets", bets},
          {"left_out", b.left_out},
          {"arrangements", b.arrangements},
          {"repeats", b.repeats},
          {"price_per_bet", history::kPricePerBet},
          {"cost_per_draw", b.cost()},
          {"draws", draws},
          {"totals",
           {{"draws", c.draws.size()},
            {"hits", c.hits},
            {"cost", c.cost},
            {"prize", c.prize},
            {"net", c.prize - c.cost}}}};
}

// --play: the list priced as it was bought.
int run_bought(const CheckOptions& o, const Arguments& args, const history::CheckList& list,
               std::span<const history::Draw> draws, std::string& out, std::string& err) {
  // `*o.play` is read without a test, so this function may be called only when a play was given,
  // as `run` does. The list is first turned into bets at the chosen multiple, and only those bets
  // are held against the draws.
  const history::BoughtCheck check =
      history::check_bought(history::bought_list(list, *o.play, o.multiple), draws);
  // Tested before the encoding, so --json together with --encoding gbk still gives the plain JSON.
  if (args.has("--json")) {
    out += bought_json(check, o.lottery, int(list.numbers.size())).dump(2) + "\n";
    return 0;
  }
  // The GBK form can fail, unlike the text below, so its bytes are appended only once they are
  // complete and a failure leaves `out` as it was.
  if (o.encoding == OutputEncoding::gbk) {
    auto bytes = history::bought_check_file(check, o.lottery, o.choice);
    if (!bytes) return refuse(err, bytes.error().message);
    out += *bytes;
    return 0;
  }
  out += history::bought_check_text(check, o.lottery, o.choice);
  return 0;
}

// Works from the cheapest check to the dearest: options, then the file, then the store. A file
// that cannot be used is therefore refused before the store is opened.
int run(const Arguments& args, std::string& out, std::string& err) {
  auto o = check_options(args);
  if (!o) return refuse(err, o.error().message);
  // Whatever the file is (a text of numbers, a saved report, a scheme), the
  // classifier of handed files says what it lists.
  auto listed = scheme::listed_numbers_of_file(path_from_utf8(args.positional[0]), std::nullopt);
  if (!listed) return refuse(err, listed.error().message);
  // Both paths below share this one prepared list, so repeated numbers are handled the same way
  // with and without --play.
  const history::CheckList list = history::check_list(*listed);
  auto store = open_store(o->db, StoreUse::read);
  if (!store) return refuse(err, store.error().message);
  // `choice` carries either the issue or the count, so the code from here on works on a list of
  // draws and need not know which was asked for.
  auto draws = history::chosen_draws(**store, o->lottery, o->choice);
  if (!draws) return refuse(err, draws.error().message);

  // This has to come before the general check: a bought list has its own bets, prizes and output
  // forms, and the rest of this function handles only the table without a play.
  if (o->play) return run_bought(*o, args, list, *draws, out, err);
  const history::PrizeCheck check = history::check_numbers(list, *draws);
  if (args.has("--json")) {
    out += check_json(check, o->lottery).dump(2) + "\n";
    return 0;
  }
  // The same order as in `run_bought`: JSON first, then GBK bytes that may be refused, and UTF-8
  // text as the remaining case.
  if (o->encoding == OutputEncoding::gbk) {
    auto bytes = history::prize_check_file(check, o->lottery, o->choice);
    if (!bytes) return refuse(err, bytes.error().message);
    out += *bytes;
    return 0;
  }
  out += history::prize_check_text(check, o->lottery, o->choice);
  return 0;
}

}  // namespace

// Returns the same object at each call; its `.run` is the function above, and its usage and exit
// status texts have to be kept in step with what `check_options` and `run` accept and refuse.
const CommandSpec& check_command() {
  static const CommandSpec spec{
      .name = "check",
      .summary = "对奖: check a list of numbers against stored draws",
      .usage =
          "FILE --lottery 3d|pl3 [--issue N | --last N] [--play 直选|组选|组三|组六 "
          "[--multiple K]] [--json] [--encoding utf-8|gbk] [--db PATH]",
      .options = kOptions,
      .details = kDetails,
      .exit_status =
          "0 the table was printed; 2 bad input (an unknown option, a FILE that "
          "cannot be read, is not a text or holds no numbers), a store that does not "
          "exist or cannot be opened, no draw of the lottery or of the issue stored, "
          "or stdout could not be written: one line on stderr names the culprit.",
      .example = "numsieve-cli check report.txt --lottery 3d --last 30",
      .run = run,
  };
  return spec;
}

}  // namespace numsieve::cli
