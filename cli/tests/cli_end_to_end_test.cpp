// numsieve-cli as a user runs it: the built program on the scheme files in
// schemes/, comparing stdout byte for byte and checking the exit status and
// the error message of bad input.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/help_text.h"
#include "common/gbk.h"
#include "common/testing/test_platform.h"
#include "common/utf8_path.h"
#include "scheme/merge.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;  // exit status, -1 when the program did not exit normally
  std::string out;
  std::string err;
};

// Reads raw bytes, so CR LF and GBK text compare exactly. A missing file gives an empty string,
// which is why the golden test checks that its file exists first.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where the program's stdout goes.
using Stdout = numsieve::test_platform::ChildStdout;

// Runs numsieve-cli with `args`, stdout and stderr captured in files; with a
// `memory_limit_kb`, under that limit of address space.
Outcome run_cli(const std::vector<std::string>& args, long memory_limit_kb = 0,
                Stdout stdout_to = Stdout::file) {
  const fs::path dir = fs::temp_directory_path() /
                       ("numsieve_cli_" + std::to_string(numsieve::test_platform::process_id()));
  fs::create_directories(dir);
  numsieve::test_platform::ChildRun run;
  run.argv = {NUMSIEVE_CLI_PATH};
  run.argv.insert(run.argv.end(), args.begin(), args.end());
  run.stdout_to = stdout_to;
  run.out = dir / "out";
  run.err = dir / "err";
  run.memory_limit_kb = memory_limit_kb;
  Outcome o;
  o.status = numsieve::test_platform::run_child(run);
  o.out = slurp(run.out);
  o.err = slurp(run.err);
  fs::remove_all(dir);
  return o;
}

std::string scheme(const char* name) { return std::string(NUMSIEVE_SCHEME_DIR) + "/" + name; }

// The whole report when no number survives: neither the chosen conditions nor an exclusion header
// precede it, so it is compared as it stands.
const std::string kEmpty = "符合条件的号码共有0注\r\n条件太苛刻了！这是火星人登陆地球的条件。";

struct ReportCase {
  const char* file;
  std::string report;
};
void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.file; }

class CliReports : public testing::TestWithParam<ReportCase> {};

TEST_P(CliReports, PrintsExactlyTheReport) {
  // A fixed seed keeps the clock out of the run, so the expected text holds on every execution.
  const Outcome o = run_cli({"run", scheme(GetParam().file), "--seed", "1"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.out, GetParam().report);
}

// Worked through for exclusion.json: hundreds 1 and tens 1 leave the ten numbers 110 to 119, and
// the five ending in an odd digit go, which leaves the five listed.
INSTANTIATE_TEST_SUITE_P(
    Schemes, CliReports,
    testing::Values(
        ReportCase{"positions.json",
                   "百位：1 \r\n十位：2 \r\n个位：3 \r\n符合条件的直选号    共有1注\r\n123 "},
        // 大底 reads 123, 456 and 789 (456 twice, kept once), classified by sum.
        ReportCase{"base_by_sum.json",
                   "符合条件的直选号    共有3注\r\n\r\n和值6的有1注\r\n123 "
                   "\r\n\r\n和值15的有1注\r\n456 \r\n"
                   "\r\n和值24的有1注\r\n789 \r\n"},
        // The compound box is normalised (97531 -> 13579) before the report
        // shows it; it removes 111, 113, 115, 117 and 119.
        ReportCase{"exclusion.json",
                   "排除复式： 13579  \r\n百位：1 \r\n十位：1 \r\n符合条件的直选号    共有5注\r\n"
                   "110 112 114 116 118 "},
        ReportCase{"nothing_left.json", kEmpty},
        // 312 passes every position and 百十合 4; the group is listed sorted.
        // The select-alls are taken as listed: 和值's restricts nothing, 二码's
        // lets every number through in include mode.
        ReportCase{"group_number.json",
                   "百位：3 \r\n十位：1 \r\n个位：2 \r\n百十合：4 \r\n符合条件的组选号    "
                   "共有1注\r\n123 "},
        // 二码's select-all in exclude mode drops every number.
        ReportCase{"pair_select_all.json", kEmpty}),
    [](const testing::TestParamInfo<ReportCase>& i) {
      // Test names may hold only letters, digits and underscores, so the extension is cut off:
      // "positions.json" becomes "positions".
      std::string n = i.param.file;
      return n.substr(0, n.find('.'));
    });

TEST(Cli, GbkOutputIsTheGbkFormOfTheReport) {
  // The option stands before the path here and after it in other tests, which covers both orders.
  // No seed is passed because this scheme picks nothing at random.
  const Outcome o = run_cli({"run", "--encoding", "gbk", scheme("positions.json")});
  EXPECT_EQ(o.status, 0) << o.err;
  auto expected = numsieve::utf8_to_gbk(
      "百位：1 \r\n十位：2 \r\n个位：3 \r\n符合条件的直选号    共有1注\r\n123 ");
  ASSERT_TRUE(expected.ok());
  EXPECT_EQ(o.out, expected.value());
}

// Only the report's numbers, one bet a line, whatever its classes.
TEST(Cli, OnePerLinePrintsTheNumbersOnly) {
  const Outcome o = run_cli({"run", scheme("base_by_sum.json"), "--one-per-line"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "123\r\n456\r\n789\r\n");
  const Outcome gbk =
      run_cli({"run", scheme("base_by_sum.json"), "--one-per-line", "--encoding", "gbk"});
  EXPECT_EQ(gbk.out, o.out);
}

TEST(Cli, RandomPickIsRepeatableWithASeed) {
  const Outcome a = run_cli({"run", scheme("random_pick.json"), "--seed", "42"});
  // The two runs differ only in spelling, "--seed 42" against "--seed=42", so equal output proves
  // both the repeatable pick and the two option forms.
  const Outcome b = run_cli({"run", scheme("random_pick.json"), "--seed=42"});
  EXPECT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.out, b.out);
  const std::string head = "百位：1 \r\n符合条件的直选号    共有3注\r\n";
  // Stops the test on a wrong heading: the listing is cut at the heading's byte length and would
  // otherwise start in the wrong place.
  ASSERT_TRUE(a.out.starts_with(head)) << a.out;
  const std::string listing = a.out.substr(head.size());
  // Three picks of three digits and a blank each make 3 * 4 = 12 bytes.
  ASSERT_EQ(listing.size(), 12u) << listing;
  for (int i = 0; i < 3; ++i) {
    // Number i starts at byte 4 * i, so bytes 0, 4 and 8 are the hundreds digits, fixed at 1 by
    // the scheme, and bytes 3, 7 and 11 are the blanks.
    EXPECT_EQ(listing[static_cast<std::size_t>(i) * 4], '1') << listing;
    EXPECT_EQ(listing[static_cast<std::size_t>(i) * 4 + 3], ' ') << listing;
  }
}

TEST(Cli, HelpDocumentsTheCommandAndExitsZero) {
  const Outcome o = run_cli({"--help"});
  EXPECT_EQ(o.status, 0);
  for (const char* word : {"numsieve-cli run SCHEME.json", "--encoding", "--seed", "classification",
                           "select_all", "Exit status"})
    EXPECT_NE(o.out.find(word), std::string::npos) << word;
}

// Golden reports: each scheme of golden/ printed by the program, compared byte
// for byte with the report recorded in golden/<name>.out. A change in the
// engine or the report that moves a single byte fails here.
struct GoldenCase {
  // Also the test's name. It is separate from `scheme` because one scheme can have several
  // recordings: random_pick is recorded as random_pick_seed7 and random_pick_seed8.
  const char* name;    // golden/<name>.out
  const char* scheme;  // golden/<scheme>.json
  std::vector<std::string> args;
};
void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

std::string golden(const std::string& file) {
  return std::string(NUMSIEVE_GOLDEN_DIR) + "/" + file;
}

// The one table behind both the golden tests and the folder check, so a row added here serves
// both. It is built on the first call and then shared by reference.
const std::vector<GoldenCase>& golden_cases() {
  static const std::vector<GoldenCase> cases = {
      {"docs_example", "docs_example", {}},
      {"docs_example_gbk", "docs_example", {"--encoding", "gbk"}},
      {"docs_captions", "docs_captions", {}},
      {"empty_scheme", "empty_scheme", {}},
      {"class_sum", "class_sum", {}},
      {"class_sum_tail", "class_sum_tail", {}},
      {"class_span", "class_span", {}},
      {"class_parity_ratio", "class_parity_ratio", {}},
      {"class_big_small_ratio", "class_big_small_ratio", {}},
      {"class_regular_all_frame", "class_regular_all_frame", {}},
      {"method_free_digits", "method_free_digits", {}},
      {"method_banker_drag", "method_banker_drag", {}},
      {"method_banker_drag_no_position", "method_banker_drag_no_position", {}},
      {"method_banker_drag_any_position", "method_banker_drag_any_position", {}},
      {"method_banker_drag_hundreds", "method_banker_drag_hundreds", {}},
      {"method_base_set", "method_base_set", {}},
      {"base_intersect", "base_intersect", {}},
      {"base_to_straight", "base_to_straight", {}},
      {"base_intersect_to_straight", "base_intersect_to_straight", {}},
      {"type_group6_direct", "type_group6_direct", {}},
      {"type_group3_direct", "type_group3_direct", {}},
      {"type_group", "type_group", {}},
      {"type_group6_group", "type_group6_group", {}},
      {"type_group3_group", "type_group3_group", {}},
      {"pair_exclude", "pair_exclude", {}},
      {"pair_include", "pair_include", {}},
      {"pair_include_select_all", "pair_include_select_all", {}},
      {"trio_codes_exclude", "trio_codes_exclude", {}},
      {"trio_codes_include", "trio_codes_include", {}},
      {"gold_all", "gold_all", {}},
      {"gold_any_pair", "gold_any_pair", {}},
      {"gold_off_ignored", "gold_off_ignored", {}},
      {"gold_group_type_rank", "gold_group_type_rank", {}},
      {"all_checked_row", "all_checked_row", {}},
      {"exclusion_compound", "exclusion_compound", {}},
      {"exclusion_single_only", "exclusion_single_only", {}},
      {"exclusion_off_boxes", "exclusion_off_boxes", {}},
      {"random_pick_seed7", "random_pick", {"--seed", "7"}},
      {"random_pick_seed8", "random_pick", {"--seed", "8"}},
      {"random_pick_zero", "random_pick_zero", {"--seed", "7"}},
      {"random_pick_large", "random_pick_large", {"--seed", "7"}},
      {"random_pick_group", "random_pick_group", {"--seed", "3"}},
      {"nothing_left", "nothing_left", {}},
      {"select_all_only", "select_all_only", {}},
      {"tolerance_one", "tolerance_one", {}},
      {"tolerance_one_gbk", "tolerance_one", {"--encoding", "gbk"}},
  };
  return cases;
}

class CliGolden : public testing::TestWithParam<GoldenCase> {};

TEST_P(CliGolden, ReportIsTheRecordedOne) {
  const GoldenCase& c = GetParam();
  std::vector<std::string> args = {"run", golden(std::string(c.scheme) + ".json")};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const Outcome o = run_cli(args);
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err, "");
  const fs::path expected = golden(std::string(c.name) + ".out");
  // Without this stop a missing recording would be read as an empty report, and the failure would
  // look like a difference in the text.
  ASSERT_TRUE(fs::exists(expected)) << expected;
  EXPECT_EQ(o.out, slurp(expected));
}

INSTANTIATE_TEST_SUITE_P(Schemes, CliGolden, testing::ValuesIn(golden_cases()),
                         [](const testing::TestParamInfo<GoldenCase>& i) {
                           return std::string(i.param.name);
                         });

// The figures follow from one digit allowed in each position. Each condition alone keeps 100 of
// the 1000 numbers and removes 900. Nine numbers meet the other two conditions and fail just this
// one, and a single number meets all three.
TEST(Cli, ExplainPrintsTheRemovalTable) {
  const std::string path = golden("tolerance_one.json");
  const Outcome text = run_cli({"explain", path});
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.out,
            "进入条件的号码：1000注\n全部符合：1注\n单条件淘汰（单独淘汰 / 仅此淘汰）：\n"
            "百位：单独淘汰900注，仅此淘汰9注\n十位：单独淘汰900注，仅此淘汰9注\n个位：单独淘汰900"
            "注，仅此淘汰9注\n");
  const Outcome json = run_cli({"explain", "--json", path});
  EXPECT_EQ(json.status, 0) << json.err;
  const auto doc = nlohmann::json::parse(json.out);
  EXPECT_EQ(doc["candidates"], 1000);
  EXPECT_EQ(doc["survivors"], 1);
  // Must stop the test when the size is wrong: indexing a constant JSON array past its end is
  // undefined.
  ASSERT_EQ(doc["groups"].size(), 3u);
  EXPECT_EQ(doc["groups"][2]["group"], "个位");
  EXPECT_EQ(doc["groups"][2]["removed_alone"], 900);
  EXPECT_EQ(doc["groups"][2]["removed_only"], 9);
  // A scheme without conditions still prints the table, closed by a note in place of the rows.
  const Outcome none = run_cli({"explain", golden("empty_scheme.json")});
  EXPECT_TRUE(none.out.ends_with("（没有选择条件）\n")) << none.out;
}

// A scheme dropped into golden/ without a row, or a recorded report without
// its row, would silently stop being compared.
TEST(CliGoldenFolder, EveryFileHasItsRow) {
  std::vector<std::string> schemes, outputs;
  for (const auto& c : golden_cases()) {
    schemes.push_back(std::string(c.scheme) + ".json");
    outputs.push_back(std::string(c.name) + ".out");
  }
  // This walks from files to rows. The opposite case, a row whose recording is gone, fails in the
  // golden test itself.
  for (const auto& entry : fs::directory_iterator(NUMSIEVE_GOLDEN_DIR)) {
    const std::string file = entry.path().filename().string();
    // Everything that is not .json is looked up among the recordings, so a stray file of another
    // kind in the folder fails too.
    const auto& known = entry.path().extension() == ".json" ? schemes : outputs;
    EXPECT_NE(std::find(known.begin(), known.end(), file), known.end()) << file << " has no row";
  }
}

struct ErrorCase {
  const char* name;
  std::vector<std::string> args;
  std::string message;  // must occur in stderr
};
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

// Instantiated twice, under Cases below and under Merge for the merge command; the prefix keeps
// equal row names apart.
class CliErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(CliErrors, ExitTwoWithOneMessageAndNothingOnStdout) {
  const Outcome o = run_cli(GetParam().args);
  EXPECT_EQ(o.status, 2);
  // Holds for late failures too: report_not_gbk fails only once the report exists, and still not a
  // byte of it may have been written.
  EXPECT_EQ(o.out, "");
  EXPECT_NE(o.err.find(GetParam().message), std::string::npos) << o.err;
  EXPECT_TRUE(o.err.starts_with("numsieve-cli: ")) << o.err;
  // Counts line feeds, so a second message or an appended usage text fails even when the expected
  // words are present.
  EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
}

// The expected texts tie each complaint to its place: the file name, then the key, or the line and
// column for broken JSON.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliErrors,
    testing::Values(ErrorCase{"missing_file",
                              {"run", "/nonexistent/scheme.json"},
                              "cannot open /nonexistent/scheme.json"},
                    ErrorCase{"invalid_json",
                              {"run", scheme("invalid.json")},
                              "invalid.json: invalid JSON at line 3, column 14: syntax error"},
                    ErrorCase{"unknown_caption",
                              {"run", scheme("unknown_caption.json")},
                              "unknown_caption.json: \"checked\".\"和值\": unknown caption \"28\""},
                    ErrorCase{"no_arguments", {}, "no command given"},
                    // The exclusion header shows the single-exclusion text, which GBK cannot hold.
                    ErrorCase{"report_not_gbk",
                              {"run", scheme("emoji_single.json"), "--encoding", "gbk"},
                              "emoji_single.json: the report cannot be printed in GBK"},
                    ErrorCase{"bad_encoding",
                              {"run", scheme("positions.json"), "--encoding", "big5"},
                              "unknown encoding \"big5\""},
                    ErrorCase{"negative_pick_count",
                              {"run", scheme("negative_pick_count.json")},
                              "negative_pick_count.json: \"pick_count\": \"-5\" is not a count"},
                    // The quoted token ends with a whole character, not half of 开.
                    ErrorCase{"chinese_literal",
                              {"run", scheme("chinese_literal.json")},
                              "chinese_literal.json: invalid JSON at line 4, column 16: syntax "
                              "error while parsing value - "
                              "invalid literal; last read: '\"和值\": [开'"}),
    [](const testing::TestParamInfo<ErrorCase>& i) { return std::string(i.param.name); });

// Scheme files that are not what they should be: each is refused with exit
// status 2 and one short printable line, before anything runs.
struct BadFileCase {
  const char* name;
  // Makes the file in `dir` and returns the path to give the program.
  std::function<std::string(const fs::path& dir)> make;
  std::string message;  // must occur in stderr
  // In kilobytes, passed on to run_cli; 0 sets no limit.
  long memory_limit_kb = 0;
};
void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

// Returns a maker instead of writing at once, because the table is built before the test folder
// exists. The closure owns the bytes. Every file gets the name scheme.json, which the expected
// messages rely on.
std::function<std::string(const fs::path&)> file_with(std::string bytes) {
  return [bytes = std::move(bytes)](const fs::path& dir) {
    const fs::path p = dir / "scheme.json";
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the program starts.
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  };
}

class CliBadSchemeFiles : public testing::TestWithParam<BadFileCase> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("numsieve_cli_bad_" + std::to_string(numsieve::test_platform::process_id()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_P(CliBadSchemeFiles, ExitTwoWithOneShortPrintableLine) {
#if defined(__SANITIZE_ADDRESS__)
  if (GetParam().memory_limit_kb > 0)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
#endif
  if (GetParam().memory_limit_kb > 0 && !numsieve::test_platform::memory_limit_honoured())
    GTEST_SKIP() << "no limit of a program's memory here";
  const std::string path = GetParam().make(dir_);
  const Outcome o = run_cli({"run", path}, GetParam().memory_limit_kb);
  EXPECT_EQ(o.status, 2) << o.err.substr(0, 500);
  EXPECT_EQ(o.out, "");
  EXPECT_NE(o.err.find(GetParam().message), std::string::npos) << o.err.substr(0, 500);
  EXPECT_TRUE(o.err.starts_with("numsieve-cli: ")) << o.err.substr(0, 500);
  ASSERT_TRUE(o.err.ends_with("\n"));
  const std::string line = o.err.substr(0, o.err.size() - 1);
  EXPECT_LE(line.size(), 400u);
  EXPECT_TRUE(numsieve::is_valid_utf8(line)) << line;
  for (char c : line) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliBadSchemeFiles,
    testing::Values(
        BadFileCase{"number_too_large", file_with(R"({"k":[1,2,1E+999]})"),
                    "scheme.json: invalid JSON: number overflow"},
        BadFileCase{"zero_byte_then_junk",
                    file_with(std::string("{\"type\":\"组选号\"}\0junk", 25)),
                    "scheme.json: invalid JSON: a zero byte at byte 20"},
        BadFileCase{"duplicate_key", file_with(R"({"method": "大底", "method": "定位"})"),
                    "the key \"method\" occurs twice in one object"},
        BadFileCase{"control_characters_in_key", file_with(R"({"\u001b]0;x\u0007\n": 1})"),
                    "unknown key \"\\x1B]0;x\\x07\\n\""},
        BadFileCase{"long_bad_token", file_with("{\"base\": \"" + std::string(3 << 20, '1')),
                    "missing closing quote"},
        BadFileCase{"fifo",
                    [](const fs::path& dir) {
                      static std::unique_ptr<numsieve::test_platform::NamedPipe> pipe;
                      pipe =
                          std::make_unique<numsieve::test_platform::NamedPipe>(dir / "fifo.json");
                      if (!pipe->ok()) ADD_FAILURE() << "cannot make a pipe";
                      return pipe->name();
                    },
                    "fifo.json is not a regular file"},
        BadFileCase{"device",
                    [](const fs::path&) { return numsieve::test_platform::device_name(); },
                    numsieve::test_platform::device_name() + " is not a regular file"},
        BadFileCase{"directory", [](const fs::path& dir) { return dir.string(); },
                    "is not a regular file"},
        BadFileCase{"larger_than_four_megabytes",
                    file_with("{}" + std::string((4u << 20) - 1, ' ')),
                    "scheme.json is larger than 4194304 bytes"},
        BadFileCase{"path_with_a_line_break",
                    [](const fs::path& dir) { return (dir / "a\nb.json").string(); }, "a\\nb.json"},
        // Nested arrays up to the size cap take far more memory than the
        // limit allows: the allocation failure is an error like any other.
        BadFileCase{"out_of_memory", file_with(std::string((4u << 20) - 16, '[')),
                    "numsieve-cli: not enough memory", 200 * 1024}),
    [](const testing::TestParamInfo<BadFileCase>& i) { return std::string(i.param.name); });

}  // namespace

// 多方案合并 on the command line: the report is the one the window's merge
// shows (the same library text), in UTF-8 or GBK; bad input exits with 2.
namespace cli_merge {

// Builds the expected report through the library in the command's order: load, run with the seed,
// then merge. The results are dereferenced unchecked, so the files and `agree` must be valid.
std::string merged_report(const std::vector<std::string>& files, std::string_view agree,
                          std::uint32_t seed) {
  std::vector<numsieve::scheme::MergeSource> sources;
  for (const std::string& f : files) sources.push_back(*numsieve::scheme::load_source(f));
  numsieve::scheme::run_sources(sources, seed, std::nullopt);
  // The range is checked against the number of sources, so it can be parsed only after all are
  // loaded; an empty text asks for agreement of all.
  const auto range = numsieve::scheme::parse_agree(agree, sources.size());
  return numsieve::scheme::merge_report(sources, numsieve::scheme::merge_sources(sources, *range));
}

TEST(CliMerge, ReportIsTheWindowsReport) {
  const std::vector<std::string> files = {scheme("merge_sum.json"), scheme("merge_span.json"),
                                          scheme("merge_list.txt")};
  // Three sources allow counts from 1 to 3. The values cover the default, a bare count, a range
  // and a range of one value.
  for (const char* agree : {"", "1", "2-3", "1-1"}) {
    std::vector<std::string> args = {"merge"};
    args.insert(args.end(), files.begin(), files.end());
    args.insert(args.end(), {"--seed", "3"});
    // For the empty text the option is left out altogether, so that round tests the command's
    // default.
    if (*agree) args.insert(args.end(), {"--agree", agree});
    const Outcome o = run_cli(args);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.out, merged_report(files, agree, 3)) << agree;
  }
  // The expected text is built in UTF-8 and converted as a whole, so the GBK run must differ in
  // encoding alone.
  const Outcome gbk = run_cli({"merge", files[0], files[1], "--seed=3", "--encoding", "gbk"});
  EXPECT_EQ(gbk.out, *numsieve::utf8_to_gbk(merged_report({files[0], files[1]}, "", 3)));
  // The schemes with 条件随机 cut the same way on the same seed.
  EXPECT_EQ(run_cli({"merge", files[0], files[0], "--seed", "8"}).out,
            merged_report({files[0], files[0]}, "", 8));
}

TEST(CliMerge, JsonListsTheNumbersAndWhoMissedThem) {
  // The second source is a plain list, which takes part beside a scheme and is reported with its
  // own kind.
  const Outcome o = run_cli({"merge", scheme("merge_sum.json"), scheme("merge_list.txt"), "--agree",
                             "1", "--json", "--seed", "1"});
  ASSERT_EQ(o.status, 0) << o.err;
  const auto doc = nlohmann::json::parse(o.out);
  EXPECT_EQ(doc["sources"].size(), 2u);
  EXPECT_EQ(doc["sources"][1]["kind"], "list");
  EXPECT_EQ(doc["sources"][1]["count"], 11);
  EXPECT_EQ(doc["agree"]["min"], 1);
  EXPECT_EQ(doc["count"], doc["numbers"].size());
  // With two sources, those that agree and those that miss add up to 2: a number found in just one
  // has agreed 1 and one name under missing.
  for (const auto& n : doc["numbers"])
    EXPECT_EQ(n["agreed"].get<int>() + int(n["missing"].size()), 2) << n.dump();
}

// The agree rows sit at the edges: 3 is one above the two sources given, and 2-1 has its ends
// reversed. bad_tolerance_sets.json appears under both merge and run, since either command must
// refuse it. Set indices count from 0, so [1] is the second set.
INSTANTIATE_TEST_SUITE_P(
    Merge, CliErrors,
    testing::Values(
        ErrorCase{"no_sources", {"merge"}, "merge: no scheme or list given"},
        ErrorCase{"agree_above_sources",
                  {"merge", scheme("merge_sum.json"), scheme("merge_span.json"), "--agree", "3"},
                  "--agree: 3 is out of range 1..2"},
        ErrorCase{"agree_reversed",
                  {"merge", scheme("merge_sum.json"), scheme("merge_span.json"), "--agree=2-1"},
                  "--agree: 2-1 is out of range"},
        ErrorCase{"agree_not_a_count",
                  {"merge", scheme("merge_sum.json"), "--agree", "all"},
                  "--agree: \"all\" is not a count or range"},
        ErrorCase{"agree_without_value",
                  {"merge", scheme("merge_sum.json"), "--agree"},
                  "option --agree needs a value"},
        ErrorCase{"straight_and_group",
                  {"merge", scheme("merge_sum.json"), scheme("merge_group.json")},
                  "merge_group.json lists group numbers, merge_sum.json straight numbers"},
        ErrorCase{"missing_source",
                  {"merge", scheme("merge_sum.json"), "/nonexistent/b.json"},
                  "cannot open /nonexistent/b.json"},
        ErrorCase{"bad_scheme",
                  {"merge", scheme("merge_sum.json"), scheme("bad_tolerance_sets.json")},
                  "bad_tolerance_sets.json: \"tolerance_sets\"[1].\"groups\": group \"和值\" is "
                  "already in set 0"},
        ErrorCase{"bad_base",
                  {"merge", scheme("merge_sum.json"), "--base", "/nonexistent/base.txt"},
                  "--base: "},
        ErrorCase{"unknown_option",
                  {"merge", scheme("merge_sum.json"), "--all"},
                  "unknown option \"--all\""},
        ErrorCase{"run_bad_tolerance_sets",
                  {"run", scheme("bad_tolerance_sets.json")},
                  "\"tolerance_sets\"[1].\"groups\": group \"和值\" is already in set 0"}),
    [](const testing::TestParamInfo<ErrorCase>& i) { return std::string(i.param.name); });

TEST(CliMerge, HelpDescribesMergeAndTheSets) {
  const Outcome o = run_cli({"--help"});
  // Looks for the start of the usage line and the key's name only, so the rest of the help can be
  // reworded freely.
  EXPECT_NE(o.out.find("numsieve-cli merge A.json"), std::string::npos);
  EXPECT_NE(o.out.find("tolerance_sets"), std::string::npos);
}

}  // namespace cli_merge

// The one writer of stdout: whatever the command, a write to stdout that
// fails is one line on stderr and exit status 2, never a silent exit.
namespace cli_stdout {

struct StdoutCase {
  const char* name;
  // "@db" is a store with draws, "@draws" a file of draws, "@dir" the folder.
  std::vector<std::string> args;
};
void PrintTo(const StdoutCase& c, std::ostream* os) { *os << c.name; }

class CliStdoutFails : public testing::TestWithParam<StdoutCase> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("numsieve_cli_stdout_" + std::to_string(numsieve::test_platform::process_id()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(dir_ / "draws.txt") << "2026001 123\n2026002 456\n";
    const Outcome imported = run_cli({"history", "import", (dir_ / "draws.txt").string(),
                                      "--lottery", "3d", "--db", (dir_ / "h.db").string()});
    ASSERT_EQ(imported.status, 0) << imported.err;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::vector<std::string> args() const {
    std::vector<std::string> a;
    for (const std::string& s : GetParam().args)
      a.push_back(s == "@db"      ? (dir_ / "h.db").string()
                  : s == "@draws" ? (dir_ / "draws.txt").string()
                                  : s);
    return a;
  }
  fs::path dir_;
};

TEST_P(CliStdoutFails, OnAFullDisk) {
  if (!numsieve::test_platform::have_full_disk()) GTEST_SKIP() << "no device that is always full";
  const Outcome o = run_cli(args(), 0, Stdout::full_disk);
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.err, "numsieve-cli: cannot write to stdout: No space left on device\n");
}

TEST_P(CliStdoutFails, WhenClosed) {
  const Outcome o = run_cli(args(), 0, Stdout::closed);
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.err, "numsieve-cli: cannot write to stdout: Bad file descriptor\n");
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CliStdoutFails,
    testing::Values(
        StdoutCase{"run", {"run", scheme("positions.json")}},
        StdoutCase{"run_gbk", {"run", scheme("positions.json"), "--encoding", "gbk"}},
        StdoutCase{"explain", {"explain", scheme("positions.json")}},
        StdoutCase{"explain_json", {"explain", scheme("positions.json"), "--json"}},
        StdoutCase{"merge", {"merge", scheme("merge_sum.json"), scheme("merge_list.txt")}},
        StdoutCase{"history_import",
                   {"history", "import", "@draws", "--lottery", "3d", "--db", "@db"}},
        StdoutCase{"history_list", {"history", "list", "--db", "@db"}},
        StdoutCase{"history_delete",
                   {"history", "delete", "--lottery", "3d", "--issue", "2026001", "--db", "@db"}},
        StdoutCase{"backtest",
                   {"backtest", scheme("positions.json"), "--lottery", "3d", "--db", "@db"}},
        StdoutCase{"check", {"check", "@draws", "--lottery", "3d", "--db", "@db"}},
        StdoutCase{"trend", {"trend", "--lottery", "3d", "--db", "@db"}},
        StdoutCase{"help", {"--help"}}, StdoutCase{"command_help", {"merge", "--help"}},
        StdoutCase{"help_command", {"help", "trend"}}, StdoutCase{"version", {"--version"}}),
    [](const testing::TestParamInfo<StdoutCase>& i) { return std::string(i.param.name); });

TEST(CliStdout, NothingToPrintIsNoFailure) {
  // A refusal prints nothing on stdout, so a closed stdout changes nothing.
  const Outcome o = run_cli({"walk"}, 0, Stdout::closed);
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.err, "numsieve-cli: unknown command \"walk\" (try numsieve-cli --help)\n");
}

// The commands whose --help printed the general text: the program prints
// each one's own details.
TEST(CliHelp, EachCommandPrintsItsOwnDetails) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"merge", "--help"},
                                             {"history", "--help"},
                                             {"history", "list", "--help"},
                                             {"backtest", "x.json", "--help"},
                                             {"help", "backtest"}}) {
    const Outcome o = run_cli(args);
    EXPECT_EQ(o.status, 0) << args[0];
    EXPECT_EQ(o.err, "");
    EXPECT_NE(o.out, numsieve::cli::general_help()) << args[0];
    const std::vector<std::string_view> views(args.begin(), args.end());
    std::string out, err;
    ASSERT_EQ(numsieve::cli::run_command_line(views, out, err), 0);
    EXPECT_EQ(o.out, out) << args[0];
    const std::string& name = args[0] == "help" ? args[1] : args[0];
    EXPECT_TRUE(o.out.starts_with("numsieve-cli " + name + " ")) << o.out;
  }
}

}  // namespace cli_stdout
