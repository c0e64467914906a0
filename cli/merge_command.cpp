/*
 * Merges schemes and saved lists into one report of the numbers enough of them agree on. The
 * options that need no file are checked first, then the sources are loaded in the order given, the
 * agree range is read against their count, the schemes are run and the results merged. A failure
 * on the way returns before anything is added to the output, so a refused merge prints no partial
 * report.
 */
#include "cli/merge_command.h"

#include <chrono>
#include <vector>

#include "cli/error_line.h"
#include "cli/option_values.h"
#include "common/gbk.h"
#include "common/utf8_path.h"
#include "panel/panel_state.h"
#include "results/import.h"
#include "scheme/merge.h"

namespace numsieve::cli {
namespace {

constexpr std::string_view kOptions[] = {"--agree", "--json", "--seed", "--base", "--encoding"};

constexpr std::string_view kDetails =
    R"(多方案合并: runs every scheme with the same random seed and reads every
saved list (a text of numbers, a saved report or a saved merge report, GBK or
UTF-8); keeps the numbers that between a and b of them selected. A file is
told by its content, not its name: a scheme is written as JSON (.numsieve,
.json or any name); a list without a number of three digits is refused. The report
groups the numbers by how many agreed ("3 个方案都选中：...") and names, per
number, the sources that did not select it (未选明细): the text the window's
多方案合并 shows and saves. Schemes of 直选 and 组选 types are not merged
together. At most 32 sources.

A.json B.json|LIST.txt ...
                The sources, in order: schemes and saved lists.
--agree a[-b]   Keep the numbers between a and b of the sources selected
                ("a" alone: a to all of them; default: all of them, the
                intersection).
--json          One object {"sources", "agree", "count", "numbers":
                [{"number", "agreed", "missing"}]} instead of the report.
--seed N        Seed (0..4294967295) of the random generator the schemes
                with 条件随机 share; without it, seeded from the clock.
--base FILE     The 大底 text the schemes with method 大底 run on.
--encoding E    utf-8 (the default) or gbk: the encoding of the printed report.
)";

int run(const Arguments& args, std::string& out, std::string& err) {
  const std::string* agree = args.value("--agree");
  // An empty value has to be refused here: further down an empty string stands for --agree not
  // given, so "--agree=" would otherwise pass as the default.
  if (agree != nullptr && agree->empty())
    return refuse(err, "--agree: no count given (e.g. 2 or 2-3)");
  auto seed = seed_option(args);
  if (!seed) return refuse(err, seed.error().message);
  auto encoding = encoding_option(args);
  if (!encoding) return refuse(err, encoding.error().message);
  if (args.positional.empty()) return refuse(err, "merge: no scheme or list given");

  std::vector<scheme::MergeSource> sources;
  for (const std::string& path : args.positional) {
    auto source = scheme::load_source(path_from_utf8(path));
    if (!source) {
      const std::string& m = source.error().message;
      // The path is put in front unless the message already starts with it, so the user sees it
      // once.
      return refuse(err, m.starts_with(path) ? m : path + ": " + m);
    }
    // Checked against the sources taken so far and before this one joins them, so the refusal
    // comes at the first source that does not fit and later files are not read.
    if (auto problem = scheme::joining_problem(sources, *source))
      return refuse(err, english(*problem));
    sources.push_back(std::move(source).value());
  }
  // Has to wait until the sources are loaded, because their count closes an open range: with three
  // sources "2" means 2 to 3.
  auto range = scheme::parse_agree(agree != nullptr ? *agree : std::string(), sources.size());
  if (!range) return refuse(err, range.error().message);

  // Stays nullopt without --base, which keeps "no text given" distinct from a file that is empty.
  std::optional<std::string> base;
  if (const std::string* base_path = args.value("--base")) {
    auto text = results::read_import_file(path_from_utf8(*base_path), panel::kBaseTextMax);
    if (!text) {
      const std::string& m = text.error().message;
      return refuse(err, "--base: " + (m.starts_with(*base_path) ? m : *base_path + ": " + m));
    }
    base = std::move(text).value();
  }
  // The cast keeps the low 32 bits of the clock's count, which is enough for a seed that just has
  // to differ from run to run.
  const std::uint32_t clock_seed =
      std::uint32_t(std::chrono::steady_clock::now().time_since_epoch().count());
  // A seed of 0 given by the user is kept, since the optional tells it from no seed at all. One
  // value goes to the whole call, so the schemes share it. This must come before merge_sources,
  // which works on the same sources once they have run.
  scheme::run_sources(sources, seed->value_or(clock_seed), base);
  const scheme::Merge merge = scheme::merge_sources(sources, *range);
  std::string report = args.has("--json") ? scheme::merge_json(sources, merge)
                                          : scheme::merge_report(sources, merge);
  // Converts the JSON form as well as the text. The result replaces report before out is touched,
  // so a character GBK lacks ends in a refusal with nothing on stdout.
  if (*encoding == OutputEncoding::gbk) {
    auto gbk = numsieve::utf8_to_gbk(report);
    if (!gbk) return refuse(err, "the report cannot be printed in GBK: " + gbk.error().message);
    report = std::move(gbk).value();
  }
  out += report;
  return 0;
}

}  // namespace

const CommandSpec& merge_command() {
  static const CommandSpec spec{
      .name = "merge",
      .summary = "多方案合并: the numbers enough of several schemes and lists agree on",
      .usage =
          "A.json B.json|LIST.txt ... [--agree a[-b]] [--json] [--seed N] [--base FILE] "
          "[--encoding utf-8|gbk]",
      .options = kOptions,
      .details = kDetails,
      .exit_status =
          "0 the report was printed; 2 bad input (an unknown option, a source that "
          "cannot be read or is not a scheme, schemes of both kinds, more than 32 "
          "sources, a bad --agree or --base, a report that cannot be printed in GBK) "
          "or stdout could not be written: one line on stderr names the culprit and "
          "nothing is printed on stdout.",
      .example = "numsieve-cli merge sum.numsieve span.numsieve saved.txt --agree 2 --seed 3",
      .run = run,
      .errors_name_command = false,
  };
  return spec;
}

}  // namespace numsieve::cli
