/*
 * Merges the selections of several schemes and saved lists into one report. Sources are loaded and
 * checked one by one, the --agree range is read against their number, and the schemes are run with
 * a common seed before merge_sources combines the results. Any failure returns 2 through fail with
 * out left empty.
 */
#include "cli/merge_command.h"

#include <chrono>
#include <vector>

#include "common/gbk.h"
#include "panel/panel_state.h"
#include "results/import.h"
#include "scheme/merge.h"
#include "scheme/message.h"

namespace numsieve::cli {
namespace {

int fail(std::string& err, const std::string& message) {
  constexpr std::string_view prefix = "numsieve-cli: ";
  err = std::string(prefix) +
        scheme::printable_excerpt(message, scheme::kMaxErrorLineBytes - prefix.size()) + "\n";
  return 2;
}

}  // namespace

int run_merge_command(const Command& c, std::string& out, std::string& err) {
  std::vector<scheme::MergeSource> sources;
  for (const std::string& path : c.merge_paths) {
    auto source = scheme::load_source(path);
    if (!source) {
      const std::string& m = source.error().message;
      // Avoids naming the file twice: "a.json: not found" stays as it is, while "not found"
      // becomes "a.json: not found".
      return fail(err, m.starts_with(path) ? m : path + ": " + m);
    }
    // Compares the new source with those accepted so far, so it has to come before the push_back.
    if (auto problem = scheme::joining_problem(sources, *source)) return fail(err, *problem);
    sources.push_back(std::move(source).value());
  }
  auto range = scheme::parse_agree(c.agree, sources.size());
  if (!range) return fail(err, range.error().message);

  // Stays empty without --base, which keeps "no base given" distinct from a base file whose text
  // is empty.
  std::optional<std::string> base;
  if (!c.base_path.empty()) {
    auto text = results::read_import_file(c.base_path, panel::kBaseTextMax);
    if (!text) {
      const std::string& m = text.error().message;
      return fail(err, "--base: " + (m.starts_with(c.base_path) ? m : c.base_path + ": " + m));
    }
    base = std::move(text).value();
  }
  // The clock's count is cut to its low 32 bits: 4294967301 becomes 5. One seed is drawn for the
  // whole merge, not one per scheme.
  const std::uint32_t seed =
      c.seed ? *c.seed : std::uint32_t(std::chrono::steady_clock::now().time_since_epoch().count());
  scheme::run_sources(sources, seed, base);
  const scheme::Merge merge = scheme::merge_sources(sources, *range);
  out = c.json ? scheme::merge_json(sources, merge) : scheme::merge_report(sources, merge);
  if (c.encoding == OutputEncoding::gbk) {
    auto gbk = numsieve::utf8_to_gbk(out);
    if (!gbk) {
      // out already holds the UTF-8 report, and the caller prints out whatever the status, so it
      // must be emptied here.
      out.clear();
      return fail(err, "the report cannot be printed in GBK: " + gbk.error().message);
    }
    out = std::move(gbk).value();
  }
  return 0;
}

}  // namespace numsieve::cli
