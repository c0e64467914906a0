#include "cli/check_command.h"

#include <charconv>
#include <optional>

#include <nlohmann/json.hpp>

#include "cli/options.h"
#include "common/gbk.h"
#include "history/backtest_text.h"
#include "history/history_store.h"
#include "history/prize_check.h"
#include "history/prize_check_text.h"
#include "results/saved_file.h"
#include "scheme/given_file.h"
#include "scheme/message.h"

namespace numsieve::cli {
namespace {

using history::Lottery;

constexpr std::string_view kHelp =
    R"(numsieve-cli check FILE --lottery 3d|pl3 [--issue N | --last N] [--json] [--encoding utf-8|gbk] [--db PATH]

check           对奖: checks the numbers of FILE against one stored draw
                (--issue N) or the last N stored draws (--last N, default 1)
                and prints the table the window's 对奖 shows: per draw the
                hits by play (直选: the same digits in the same order; 组三 and
                组六: the same digits in any order, by the draw's form; a 豹子
                is no 组选 bet and a 豹子 draw pays no 组选), the prizes
                (直选 1040 元, 组三 346 元, 组六 173 元) and the listed numbers
                with the draw's digits; then the cost at 2 元 a bet and the
                totals by play. FILE is a saved report (the numbers of its last
                report) or any text of numbers (GBK or UTF-8; three digits in
                a row make a number); a number listed twice is one bet.
--issue N       Only the draw of that issue (期号).
--last N        The last N draws (1 or more; default 1).
--json          One JSON object instead of the table.
--encoding E    utf-8 (the default) or gbk: gbk prints the table exactly as
                the window saves it (GBK, CR LF line breaks).
--db PATH       The history database (as for numsieve-cli history).

Exit status: 0 done, 1 stdout could not be written, 2 bad input or nothing to
check (one line on stderr naming the culprit).
)";

struct CheckOptions {
  std::vector<std::string> positional;
  std::optional<Lottery> lottery;
  history::DrawChoice choice;
  bool issue_given = false;
  bool last_given = false;
  bool json = false;
  OutputEncoding encoding = OutputEncoding::utf8;
  std::string db;
};

std::string error_line(std::string_view message) {
  constexpr std::string_view prefix = "numsieve-cli: ";
  return std::string(prefix) +
         scheme::printable_excerpt(message, scheme::kMaxErrorLineBytes - prefix.size()) + "\n";
}

int fail(std::string& err, const std::string& message) {
  err += error_line(message);
  return 2;
}

template <typename T>
std::optional<T> positive(std::string_view s) {
  T v{};
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < 1) return std::nullopt;
  return v;
}

Result<CheckOptions> parse_check_options(std::span<const std::string_view> args) {
  CheckOptions o;
  auto bad = [](std::string m) { return Error{ErrorCode::input, "check: " + std::move(m)}; };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    if (!a.starts_with("--")) {
      o.positional.emplace_back(a);
      continue;
    }
    const OptionArgument opt = split_option(a);
    const std::string_view name = opt.name;
    if (name == "--json" && !opt.has_value) {
      o.json = true;
      continue;
    }
    if (name != "--lottery" && name != "--issue" && name != "--last" && name != "--db" &&
        name != "--encoding")
      return bad("unknown option \"" + std::string(name) + "\"");
    auto taken = take_value(opt, args, i);
    if (!taken) return bad(taken.error().message);
    const std::string value(taken.value());
    if (name == "--lottery") {
      o.lottery = history::parse_lottery(value);
      if (!o.lottery) return bad("--lottery: unknown lottery \"" + value + "\" (3d or pl3)");
    } else if (name == "--issue") {
      const auto v = positive<long long>(value);
      if (!v) return bad("--issue: \"" + value + "\" is not an issue number");
      o.choice.issue = *v;
      o.issue_given = true;
    } else if (name == "--last") {
      const auto v = positive<int>(value);
      if (!v) return bad("--last: \"" + value + "\" is not a number of draws 1 or more");
      o.choice.last = *v;
      o.last_given = true;
    } else if (name == "--encoding") {
      if (value == "utf-8" || value == "utf8" || value == "UTF-8")
        o.encoding = OutputEncoding::utf8;
      else if (value == "gbk" || value == "GBK")
        o.encoding = OutputEncoding::gbk;
      else
        return bad("--encoding: unknown encoding \"" + value + "\" (utf-8 or gbk)");
    } else {
      if (value.empty()) return bad("--db: empty path");
      o.db = value;
    }
  }
  if (o.issue_given && o.last_given) return bad("give --issue or --last, not both");
  if (o.positional.size() != 1) return bad("give exactly one FILE of numbers");
  if (!o.lottery) return bad("--lottery 3d or --lottery pl3 is required");
  return o;
}

nlohmann::json check_json(const history::PrizeCheck& c, Lottery l) {
  using nlohmann::json;
  json draws = json::array();
  for (const auto& d : c.draws) {
    json matching = json::array();
    for (int m : d.matching) matching.push_back(history::draw_number_text(m));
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

}  // namespace

std::string_view check_help_text() { return kHelp; }

bool is_check_command(std::span<const std::string_view> args) {
  return !args.empty() && args[0] == "check";
}

int run_check_command(std::span<const std::string_view> args, std::string& out, std::string& err) {
  for (auto a : args)
    if (a == "--help" || a == "-h") {
      out += kHelp;
      return 0;
    }
  auto o = parse_check_options(args.subspan(1));
  if (!o) return fail(err, o.error().message);
  // Whatever the file is (a text of numbers, a saved report, a scheme), the
  // classifier of handed files says what it lists.
  auto listed = scheme::listed_numbers_of_file(o->positional[0], std::nullopt);
  if (!listed) return fail(err, listed.error().message);
  const history::CheckList list = history::check_list(*listed);
  const std::filesystem::path db =
      o->db.empty() ? history::default_store_path() : std::filesystem::path(o->db);
  auto store = history::HistoryStore::open(db);
  if (!store) return fail(err, store.error().message);
  auto draws = history::chosen_draws(**store, *o->lottery, o->choice);
  if (!draws) return fail(err, draws.error().message);

  const history::PrizeCheck check = history::check_numbers(list, *draws);
  if (o->json) {
    out += check_json(check, *o->lottery).dump(2) + "\n";
    return 0;
  }
  if (o->encoding == OutputEncoding::gbk) {
    auto bytes = history::prize_check_file(check, *o->lottery, o->choice);
    if (!bytes) return fail(err, bytes.error().message);
    out += *bytes;
    return 0;
  }
  out += history::prize_check_text(check, *o->lottery, o->choice);
  return 0;
}

}  // namespace numsieve::cli
