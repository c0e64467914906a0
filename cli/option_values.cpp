/*
 * Turns the text given for an option into a checked value, one function per option. Most of them
 * look the option up, answer nullopt or a default when it is absent, and otherwise parse and check
 * the range. Being absent is therefore a success, and an error means a value that was given is
 * bad, except where an option is required. Numbers go through one strict parser, so the commands
 * agree on what counts as a number.
 */
#include "cli/option_values.h"

#include <charconv>
#include <string>

#include "common/utf8_path.h"
#include "history/history_store.h"

namespace numsieve::cli {
namespace {

numsieve::Error bad(std::string message) {
  return {numsieve::ErrorCode::input, std::move(message)};
}

// Reads the whole of s as a T, or gives nullopt. from_chars stops at the first character that does
// not fit and still reports success, so the end test is what refuses "12a". Overflow sets ec:
// "4294967296" fails as a uint32_t. A leading space or plus sign fails too, and so does a minus
// for an unsigned T.
template <typename T>
std::optional<T> whole_number(std::string_view s) {
  T v{};
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

numsieve::Result<OutputEncoding> encoding_option(const Arguments& args) {
  const std::string* v = args.value("--encoding");
  // The spellings are compared exactly: "Utf-8" matches none of them and is refused below.
  if (v == nullptr || *v == "utf-8" || *v == "utf8" || *v == "UTF-8") return OutputEncoding::utf8;
  if (*v == "gbk" || *v == "GBK") return OutputEncoding::gbk;
  return bad("--encoding: unknown encoding \"" + *v + "\" (utf-8 or gbk)");
}

numsieve::Result<std::optional<std::uint32_t>> seed_option(const Arguments& args) {
  const std::string* v = args.value("--seed");
  if (v == nullptr) return std::optional<std::uint32_t>();
  const auto seed = whole_number<std::uint32_t>(*v);
  if (!seed) return bad("--seed: \"" + *v + "\" is not a number 0..4294967295");
  return std::optional<std::uint32_t>(*seed);
}

numsieve::Result<std::optional<history::Lottery>> lottery_option(const Arguments& args) {
  const std::string* v = args.value("--lottery");
  if (v == nullptr) return std::optional<history::Lottery>();
  const auto lottery = history::parse_lottery(*v);
  if (!lottery) return bad("--lottery: unknown lottery \"" + *v + "\" (3d or pl3)");
  return lottery;
}

numsieve::Result<history::Lottery> required_lottery(const Arguments& args) {
  auto lottery = lottery_option(args);
  if (!lottery) return lottery.error();
  // Two layers are unwrapped here: the test above asks whether the value was bad, this one whether
  // the option was there at all.
  if (!*lottery) return bad("--lottery 3d or --lottery pl3 is required");
  return **lottery;
}

numsieve::Result<std::optional<int>> last_option(const Arguments& args, int max) {
  const std::string* v = args.value("--last");
  if (v == nullptr) return std::optional<int>();
  const auto n = whole_number<int>(*v);
  // A max of 0 switches the upper limit off. With max 30, "31" is refused as not "1 to 30"; with 0
  // it passes.
  if (!n || *n < 1 || (max > 0 && *n > max))
    return bad("--last: \"" + *v + "\" is not a number of draws " +
               (max > 0 ? "1 to " + std::to_string(max) : std::string("1 or more")));
  return std::optional<int>(*n);
}

numsieve::Result<std::optional<IssueRange>> issue_range_option(const Arguments& args) {
  const std::string* v = args.value("--issue");
  if (v == nullptr) return std::optional<IssueRange>();
  const std::string_view text = *v;
  const auto dash = text.find('-');
  // Without a dash, substr takes the whole text and last is a copy of first, so "12" gives 12 to
  // 12. "12-15" splits at 2 into 12 and 15. "-5" and "5-" leave one side empty, and "1-2-3" leaves
  // "2-3" as the last number; these fail to parse.
  const auto first = whole_number<long long>(text.substr(0, dash));
  const auto last =
      dash == std::string_view::npos ? first : whole_number<long long>(text.substr(dash + 1));
  // The missing numbers are tested first because the comparisons after them dereference both.
  // "15-12" is refused here, so a range handed out is not reversed.
  if (!first || !last || *first < 1 || *last < *first)
    return bad("--issue: \"" + *v + "\" is not an issue number N or a range N-M");
  return std::optional<IssueRange>(IssueRange{*first, *last});
}

numsieve::Result<std::optional<long long>> as_of_option(const Arguments& args) {
  const std::string* v = args.value("--as-of");
  if (v == nullptr) return std::optional<long long>();
  const auto issue = whole_number<long long>(*v);
  if (!issue || *issue < 1) return bad("--as-of: \"" + *v + "\" is not an issue number");
  return std::optional<long long>(*issue);
}

numsieve::Result<std::optional<history::Play>> play_option(const Arguments& args) {
  const std::string* v = args.value("--play");
  if (v == nullptr) return std::optional<history::Play>();
  const auto play = history::parse_play(*v);
  if (!play) return bad("--play: \"" + *v + "\" is not a play (直选, 组选, 组三 or 组六)");
  return std::optional<history::Play>(*play);
}

numsieve::Result<int> multiple_option(const Arguments& args) {
  const std::string* v = args.value("--multiple");
  if (v == nullptr) return 1;
  const auto n = whole_number<int>(*v);
  if (!n || *n < 1 || *n > history::kMostMultiple)
    return bad("--multiple: \"" + *v + "\" is not a multiple 1 to " +
               std::to_string(history::kMostMultiple));
  return *n;
}

numsieve::Result<std::filesystem::path> store_path_option(const Arguments& args) {
  const std::string* v = args.value("--db");
  if (v == nullptr) return history::default_store_path();
  // "--db=" arrives as an empty value. Refusing it keeps a command from quietly working on the
  // default store when the path came out empty, say from an unset shell variable.
  if (v->empty()) return bad("--db: empty path");
  return path_from_utf8(*v);
}

}  // namespace numsieve::cli
