#pragma once
// The values of numsieve-cli's options, read the same way by every command
// that takes them. Each error (ErrorCode::input) starts with the option's
// name and quotes what was given, e.g. "--last: \"0\" is not a number of
// draws 1 or more".

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "cli/options.h"
#include "common/result.h"
#include "history/bought.h"
#include "history/draw.h"

namespace numsieve::cli {

enum class OutputEncoding { utf8, gbk };

// --encoding: "utf-8" (also "utf8", "UTF-8") or "gbk" ("GBK"); utf-8 when not given.
numsieve::Result<OutputEncoding> encoding_option(const Arguments& args);

// --seed: 0..4294967295; nullopt when not given (the clock seeds the generator).
numsieve::Result<std::optional<std::uint32_t>> seed_option(const Arguments& args);

// --lottery: "3d" or "pl3"; nullopt when not given.
numsieve::Result<std::optional<history::Lottery>> lottery_option(const Arguments& args);
// The same, and an error when it is not given.
numsieve::Result<history::Lottery> required_lottery(const Arguments& args);

// --last: a number of draws from 1 up to `max` (no limit when `max` is 0);
// nullopt when not given.
numsieve::Result<std::optional<int>> last_option(const Arguments& args, int max = 0);

// --issue as "N" or "N-M" (1 <= N <= M): the first and the last issue;
// nullopt when not given.
struct IssueRange {
  long long first = 0;
  long long last = 0;
};
numsieve::Result<std::optional<IssueRange>> issue_range_option(const Arguments& args);

// --as-of ISSUE (run): an issue number 1 or more; nullopt when not given.
numsieve::Result<std::optional<long long>> as_of_option(const Arguments& args);
// --play: 直选, 组选, 组三 or 组六 (history/bought.h); nullopt when not given.
numsieve::Result<std::optional<history::Play>> play_option(const Arguments& args);
// --multiple: the 倍数, 1 to history::kMostMultiple; 1 when not given.
numsieve::Result<int> multiple_option(const Arguments& args);

// --db: the path given (an empty one is refused), else
// history::default_store_path().
numsieve::Result<std::filesystem::path> store_path_option(const Arguments& args);

}  // namespace numsieve::cli
