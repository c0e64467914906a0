/*
 * Runs the selection a scheme file describes and prints its report, or only the report's numbers.
 * run() works in stages, each needing the one before: options and file path, the panel state
 * loaded from the file, the history the conditions need, the selection itself, then the reduction
 * to numbers and the encoding. The report stays in a local string until the encoding has
 * succeeded, so a refused run leaves out as it was.
 */
#include "cli/run_command.h"

#include "cli/error_line.h"
#include "cli/history_input.h"
#include "cli/option_values.h"
#include "cli/scheme_input.h"
#include "panel/random_source.h"
#include "results/one_per_line.h"
#include "scheme/run_scheme.h"

namespace numsieve::cli {
namespace {

constexpr std::string_view kOptions[] = {"--encoding", "--seed", "--as-of",
                                         "--lottery",  "--db",   "--one-per-line"};

// A raw string, so its line breaks and column spacing are part of the text; an edit has to keep
// the indentation of the option column by hand.
constexpr std::string_view kDetails =
    R"(Loads the panel state listed in SCHEME.json, runs the selection exactly as
the window's 选号结果 button does (the digit boxes are normalised first) and
prints the result report on stdout. The report is printed exactly as the
result box shows it, with CR LF line breaks and nothing added (no final line
break). numsieve-cli --help lists the keys of a scheme file;
docs/scheme-format.md describes them in full.

SCHEME.json     The scheme file (any name: the window saves NAME.numsieve).
--encoding E    utf-8 (the default) or gbk: the encoding of the printed report.
--seed N        Seed (0..4294967295) of the random generator used when
                条件随机 trims the result to the pick count. Without it the
                generator is seeded from the clock.

The history conditions (重号, 和值遗漏, 近期直选 ...) read the stored draws up
to the scheme's anchor (its "anchor": the lottery and the newest issue read),
so a scheme gives the same numbers whenever it runs; a note on stderr says
when the store holds newer draws. A scheme without history conditions opens
no store.
--as-of ISSUE   Read the draws before issue ISSUE instead (the report names
                the newest draw read).
--lottery L     3d or pl3: the lottery of a scheme with history conditions
                and no anchor (its newest draws are read); with an anchor it
                must be the anchor's.
--db PATH       The history database (default: $NUMSIEVE_HISTORY_DB, else
                $XDG_DATA_HOME/numsieve/history.db, else
                ~/.local/share/numsieve/history.db).
--one-per-line  Instead of the report, only its numbers, one bet a line
                (three digits and CR LF each, nothing else), as lottery
                sites' upload pages take them; the 大底 box's import reads
                them back.
)";

// The encoding and the seed are checked before the file is touched, so a bad value for either is
// reported even when the scheme could not be read. Messages are passed on as they come, without a
// command name put in front.
int run(const Arguments& args, std::string& out, std::string& err) {
  auto encoding = encoding_option(args);
  if (!encoding) return refuse(err, encoding.error().message);
  auto seed = seed_option(args);
  if (!seed) return refuse(err, seed.error().message);
  auto path = scheme_path_argument(args, "run");
  if (!path) return refuse(err, path.error().message);
  auto state = load_scheme(*path);
  if (!state) return refuse(err, state.error().message);
  auto as_of = as_of_option(args);
  if (!as_of) return refuse(err, as_of.error().message);
  // Has to come before the selection, which reads the same state. err is handed in as well because
  // a note about newer draws can appear there although the run goes on and succeeds.
  if (auto resolved = resolve_history(*state, args, *as_of, err); !resolved)
    return refuse(err, resolved.error().message);

  panel::RandomSource random;
  // The test asks whether a seed was given, not whether it is nonzero, so --seed 0 seeds the
  // generator too. Without the option the generator keeps the start its constructor gave it.
  if (*seed) random.seed(**seed);
  std::string text = scheme::run_scheme(*state, random);
  // The reduction reads the finished UTF-8 report, so it has to happen before the conversion to
  // GBK below.
  if (args.has("--one-per-line")) text = results::report_one_per_line(text);
  auto report = encoded_report(std::move(text), *encoding, *path);
  if (!report) return refuse(err, report.error().message);
  // No line break is appended, unlike the JSON output of other commands: the printed bytes have to
  // equal the report.
  out += *report;
  return 0;
}

}  // namespace

const CommandSpec& run_command() {
  static const CommandSpec spec{
      .name = "run",
      .summary = "print the report of a scheme's selection (选号结果)",
      .usage =
          "SCHEME.json [--encoding utf-8|gbk] [--seed N] [--as-of ISSUE] [--lottery 3d|pl3] "
          "[--db PATH] [--one-per-line]",
      .options = kOptions,
      .details = kDetails,
      .exit_status =
          "0 the report was printed; 2 bad input (an unknown option, a scheme file "
          "that cannot be read or is not a valid scheme, a report that cannot be "
          "printed in GBK; for history conditions: no lottery, no store or no draws "
          "before the issue) or stdout could not be written: one line on stderr names "
          "the culprit and nothing is printed on stdout.",
      .example = "numsieve-cli run my-scheme.numsieve --seed 7 --encoding gbk > report.txt",
      .run = run,
      .errors_name_command = false,
  };
  return spec;
}

}  // namespace numsieve::cli
