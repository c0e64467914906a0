// numsieve-cli: runs a selection from a scheme file and prints the report.
// See options.cpp (--help) for the command line and exit statuses.

#include <cstdio>
#include <exception>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/check_command.h"
#include "cli/history_commands.h"
#include "cli/merge_command.h"
#include "cli/options.h"
#include "cli/trend_command.h"
#include "common/gbk.h"
#include "engine/screening.h"
#include "scheme/explain.h"
#include "scheme/message.h"
#include "scheme/run_scheme.h"
#include "scheme/scheme.h"

namespace {

// One line on stderr, whatever the message quotes from the input (the path,
// a key of the scheme): control characters escaped, cut to a readable length.
int fail(const std::string& message) {
  // The prefix is taken off the limit before the message is cut, so prefix and message together
  // stay within kMaxErrorLineBytes.
  constexpr std::string_view prefix = "numsieve-cli: ";
  const std::string line = numsieve::scheme::printable_excerpt(
      message, numsieve::scheme::kMaxErrorLineBytes - prefix.size());
  // A string_view carries no promise of a closing zero, hence the explicit length, which printf
  // requires to be an int.
  std::fprintf(stderr, "%.*s%s\n", static_cast<int>(prefix.size()), prefix.data(), line.c_str());
  return 2;
}

// numsieve-cli check (对奖): the table on stdout, errors on stderr.
int run_check(std::span<const std::string_view> args) {
  std::string out, err;
  const int status = numsieve::cli::run_check_command(args, out, err);
  std::fwrite(err.data(), 1, err.size(), stderr);
  // Output is buffered, so a full disk or closed pipe may show only at fflush; without it the
  // command would report success for lost output. Such a failure gives 1 even if the command
  // itself returned 2. An empty out passes, since 0 bytes written equals its size.
  if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0)
    return 1;
  return status;
}

// Tries check, then trend and history, and leaves the rest to parse_command_line. The order
// matters: parse_command_line answers any --help with the general text and knows none of these
// commands, so they must be taken out first to give their own help and errors.
int run(int argc, char** argv) {
  using namespace numsieve;
  std::vector<std::string_view> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);  // argc may be 0
  if (cli::is_check_command(args)) return run_check(args);
  const bool trend = cli::is_trend_command(args);
  // trend is kept in a variable because it is needed twice: to enter this branch and to choose
  // which of the two commands to run.
  if (trend || cli::is_history_command(args)) {
    std::string out, err;
    const int status =
        trend ? cli::run_trend_command(args, out, err) : cli::run_history_command(args, out, err);
    std::fwrite(err.data(), 1, err.size(), stderr);
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0)
      return 1;
    return status;
  }
  auto cmd = cli::parse_command_line(args);
  if (!cmd) return fail(cmd.error().message);
  if (cmd.value().kind == cli::Command::Kind::help) {
    std::fwrite(cli::help_text().data(), 1, cli::help_text().size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (cmd.value().kind == cli::Command::Kind::version) {
    const std::string v = cli::version_text();
    std::fwrite(v.data(), 1, v.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }

  // A reference into cmd, which lives until run returns. From here the kind is merge, explain or
  // run.
  const auto& c = cmd.value();
  if (c.kind == cli::Command::Kind::merge) {
    std::string out, err;
    const int status = cli::run_merge_command(c, out, err);
    std::fwrite(err.data(), 1, err.size(), stderr);
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
      std::fprintf(stderr, "numsieve-cli: cannot write the report to stdout\n");
      return 1;
    }
    return status;
  }
  // The error gets the path in front, since the user may not see from the reason alone which file
  // is meant.
  auto state = scheme::load_scheme_file(c.scheme_path);
  if (!state) return fail(c.scheme_path + ": " + state.error().message);

  std::string report;
  // Explaining counts what the conditions remove and takes no random generator; only a run needs
  // one, seeded when --seed was given.
  if (c.kind == cli::Command::Kind::explain) {
    const engine::Screening screening = engine::screen_conditions(state.value());
    report = c.json ? scheme::explain_json(screening) : scheme::explain_text(screening);
  } else {
    panel::RandomSource random;
    if (c.seed) random.seed(*c.seed);
    report = scheme::run_scheme(state.value(), random);
  }

  // The whole report is converted before a byte is printed, so a character GBK lacks leads to an
  // error line and an empty stdout, not to half a report.
  if (c.encoding == cli::OutputEncoding::gbk) {
    auto gbk = numsieve::utf8_to_gbk(report);
    if (!gbk)
      return fail(c.scheme_path + ": the report cannot be printed in GBK: " + gbk.error().message);
    report = std::move(gbk).value();
  }
  // Written by length and with no newline added, so stdout gets exactly the bytes of the report.
  const bool written = std::fwrite(report.data(), 1, report.size(), stdout) == report.size();
  if (!written || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "numsieve-cli: cannot write the report to stdout\n");
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Last stop for exceptions from all commands. bad_alloc derives from std::exception, so its
  // handler has to stand first, or the general one would catch it and build strings while memory
  // is short.
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc&) {
    // Nothing is allocated on this way out.
    std::fputs("numsieve-cli: not enough memory\n", stderr);
    return 2;
  } catch (const std::exception& e) {
    return fail(std::string("unexpected failure: ") + e.what());
  }
}
