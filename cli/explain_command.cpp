/*
 * Runs the explain command: it loads a scheme, resolves its history, screens the conditions and
 * prints the result as text or JSON. The entry at the end ties the run function, the options and
 * the help text together for the command table. Each step needs the one before it, and the first
 * failure ends the run with one refusal.
 */
#include "cli/explain_command.h"

#include "cli/error_line.h"
#include "cli/history_input.h"
#include "cli/option_values.h"
#include "cli/scheme_input.h"
#include "engine/screening.h"
#include "scheme/explain.h"

namespace numsieve::cli {
namespace {

// The entry's options span points at this array. run_command_line passes it to parse_arguments,
// and takes() searches it for the "Taken by" lists of --help, so an option that run reads must be
// listed here.
constexpr std::string_view kOptions[] = {"--json", "--encoding", "--lottery", "--db"};

constexpr std::string_view kDetails =
    R"(Loads SCHEME.json and prints, for every condition group the run tests, how
many of the numbers reaching the conditions it would remove on its own
(单独淘汰) and how many only it removes (仅此淘汰): which condition is the
strongest, and which one alone costs a number. With 容错组 the same follows
for each set (the numbers its range rules out, and those only it rules out),
then how many the sets admit.

SCHEME.json     The scheme file, as for numsieve-cli run.
--json          One object {"candidates", "survivors", "groups": [{"group",
                "removed_alone", "removed_only"}]} instead of the text lines
                (with 容错组 also "admitted" and "tolerance_sets": [{"name",
                "min", "max", "removed_alone", "removed_only"}]).
--encoding E    utf-8 (the default) or gbk: the encoding of the printed text.
--lottery L     For history conditions, as for numsieve-cli run: the lottery
                of a scheme without an anchor.
--db PATH       The history database the draws up to the scheme's anchor
                are read from (as for numsieve-cli run).
)";

int run(const Arguments& args, std::string& out, std::string& err) {
  // The encoding is checked before the scheme is opened, so a bad --encoding is reported even when
  // the file is bad too.
  auto encoding = encoding_option(args);
  if (!encoding) return refuse(err, encoding.error().message);
  auto path = scheme_path_argument(args, "explain");
  if (!path) return refuse(err, path.error().message);
  auto state = load_scheme(*path);
  if (!state) return refuse(err, state.error().message);
  // This must come before the screening, which gets nothing but the state and so has no other way
  // to see --lottery or --db.
  if (auto resolved = resolve_history(*state, args, std::nullopt, err); !resolved)
    return refuse(err, resolved.error().message);

  const engine::Screening screening = engine::screen_conditions(*state);
  // The whole report is made and encoded before out is touched, so a text that GBK cannot hold
  // leaves stdout empty.
  auto report = encoded_report(
      args.has("--json") ? scheme::explain_json(screening) : scheme::explain_text(screening),
      *encoding, *path);
  if (!report) return refuse(err, report.error().message);
  out += *report;
  return 0;
}

}  // namespace

const CommandSpec& explain_command() {
  // The static entry is made on the first call and keeps its address, which the command table
  // stores. With errors_name_command false, run_command_line prints an option error without
  // "explain: " in front.
  static const CommandSpec spec{
      .name = "explain",
      .summary = "how many numbers each condition group removes (单独淘汰, 仅此淘汰)",
      .usage = "SCHEME.json [--json] [--encoding utf-8|gbk] [--lottery 3d|pl3] [--db PATH]",
      .options = kOptions,
      .details = kDetails,
      .exit_status =
          "0 the table was printed; 2 bad input (an unknown option, a scheme file "
          "that cannot be read or is not a valid scheme, a text that cannot be "
          "printed in GBK) or stdout could not be written: one line on stderr names "
          "the culprit and nothing is printed on stdout.",
      .example = "numsieve-cli explain my-scheme.numsieve --json",
      .run = run,
      .errors_name_command = false,
  };
  return spec;
}

}  // namespace numsieve::cli
