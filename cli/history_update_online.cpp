// history update with the online part: the settings layers, the lists asked
// for by online/draw_lists.h and merged by history/published_draws.h, as the
// window's daily check does (shell/online/online_side.cpp).
#include <atomic>

#include "cli/error_line.h"
#include "cli/history_update_command.h"
#include "cli/option_values.h"
#include "history/draw.h"
#include "history/published_draws.h"
#include "online/draw_lists.h"
#include "online/settings.h"

namespace numsieve::cli {
namespace {

// The prefix put before this command's messages on stderr.
constexpr std::string_view kName = "history update: ";

// Builds the callback that joins the two sides: the online code knows lists by name and content,
// the history code knows lotteries and stores. Neither has to include the other.
online::StoreMerger history_merger(const std::filesystem::path& store) {
  // The path is captured by value, so the callback stays usable after the argument it was made
  // from is gone.
  return [store](const std::string& name, std::string_view body) -> Result<online::StoreMerge> {
    // The list's name decides the lottery; a name that matches none becomes an error before the
    // store is touched.
    const auto lottery = history::published_list_lottery(name);
    if (!lottery) return online::draw_list_error({online::DrawListFault::unknown_list, name});
    auto merged = history::merge_published_list(store, *lottery, body);
    if (!merged) return merged.error();
    return online::StoreMerge{merged->merged.added, merged->summary};
  };
}

// The words are part of the command's output on stdout and are named in its help text, so changing
// one can break scripts.
const char* outcome_word(online::ListReport::Outcome o) {
  switch (o) {
    case online::ListReport::Outcome::not_modified: return "unchanged";
    case online::ListReport::Outcome::merged: return "merged";
    case online::ListReport::Outcome::refused: return "refused";
    case online::ListReport::Outcome::failed: return "not fetched";
  }
  // Reached only if the value is none of the enumerators; the switch has no default so that the
  // compiler can point out a new one.
  return "";
}

}  // namespace

int run_history_update(const Arguments& args, std::string& out, std::string& err) {
  auto lottery = lottery_option(args);
  if (!lottery) return refuse(err, std::string(kName) + lottery.error().message);
  auto path = store_path_option(args);
  if (!path) return refuse(err, std::string(kName) + path.error().message);
  if (!args.positional.empty())
    return refuse(err, std::string(kName) + "unexpected argument \"" + args.positional[0] + "\"");

  // Problems in the settings files are reported but do not stop the command; it goes on with the
  // settings that were loaded.
  std::vector<online::SettingsProblem> warnings;
  const online::Settings settings =
      online::load_layered_settings(online::settings_environment(), &warnings);
  for (const online::SettingsProblem& w : warnings)
    err += error_line(std::string(kName) + "settings: " + english(w));
  online::DrawListConfig config = online::draw_list_config(settings, path->parent_path());
  config.enabled = true;  // asked for by name: the window's switch does not apply
  // Restricts the request to one list; left alone, the configuration covers the lists of both
  // lotteries.
  if (*lottery) config.only = history::lottery_key(**lottery);
  if (config.vendor_host.empty()) return refuse(err, std::string(kName) + "no vendor_host is set");

  // The update call wants a stop flag. It is const and false here, so a run from the command line
  // is not cancelled through it.
  const std::atomic<bool> stop{false};
  const online::StoreUpdate update =
      online::update_store_lists(config, *path, history_merger(*path), stop);
  if (update.reports.empty())
    return refuse(err, std::string(kName) + "no list was asked for (libcurl cannot be loaded)");
  // Stays 0 unless some list fails. A later success does not reset it: with 3d refused and pl3
  // merged, stdout has a line for each, stderr has one for 3d, and the status is that of the
  // refusal.
  int status = 0;
  for (const online::ListReport& r : update.reports) {
    out += r.name + ": " + outcome_word(r.outcome);
    // Only a merge adds its summary on stdout; the reason of a refusal or failure goes to stderr
    // below.
    if (r.outcome == online::ListReport::Outcome::merged) out += ": " + r.message;
    out += '\n';
    if (r.outcome == online::ListReport::Outcome::refused ||
        r.outcome == online::ListReport::Outcome::failed)
      status = refuse(err, std::string(kName) + r.name + ": " + r.message);
  }
  return status;
}

}  // namespace numsieve::cli
