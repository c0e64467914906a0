/*
 * Sorts a file by its bytes into a loaded scheme, a list of numbers or a refusal with its reason.
 * examine_given_file checks the path, reads the bytes, passes them to examine_given_bytes and adds
 * the path to the error of a refusal. listed_numbers_of reduces either accepted kind to plain
 * numbers, running a scheme to get them, and listed_numbers_of_file chains the two steps. Refusals
 * carry a GivenProblem, which english and chinese put into words.
 */
#include "scheme/given_file.h"

#include <system_error>

#include "common/file_bytes.h"
#include "common/storage_problem.h"
#include "engine/run.h"
#include "panel/random_source.h"
#include "results/import.h"
#include "scheme/scheme.h"

namespace numsieve::scheme {
namespace {

Error given_error(GivenProblem p) {
  // Only unreadable passes on the reader's own code; the other refusals count as bad input. Both
  // values are copied out before p is moved from.
  const ErrorCode code = p.kind == GivenKind::unreadable ? p.inner.code : ErrorCode::input;
  const int err = p.inner.os_error;
  return problem_error(code, std::move(p), err);
}

GivenFile refused(GivenKind kind, Error inner = Error{ErrorCode::input, {}}) {
  GivenFile given;
  given.kind = kind;
  GivenProblem p;
  p.kind = kind;
  p.inner = std::move(inner);
  given.error = given_error(std::move(p));
  return given;
}

GivenFile too_large(std::size_t limit, bool scheme) {
  GivenFile given;
  given.kind = GivenKind::too_large;
  GivenProblem p;
  p.kind = GivenKind::too_large;
  p.limit = limit;
  p.scheme = scheme;
  given.error = given_error(std::move(p));
  return given;
}

// The same problem, naming the file.
Error named(const Error& e, const std::filesystem::path& path) {
  // An error without a GivenProblem comes back unchanged. Otherwise the problem is copied, since
  // the one inside e is const, and the error is built anew around it.
  const auto* p = e.problem_as<GivenProblem>();
  if (!p) return e;
  GivenProblem with = *p;
  with.path = path.string();
  return given_error(std::move(with));
}

// Whole units of 1048576 bytes, rounded down: 3145728 gives "3", and a limit below one unit would
// show as "0".
std::string mb(std::size_t bytes) { return std::to_string(bytes >> 20); }

}  // namespace

std::string english(const GivenProblem& p) {
  const std::string at = p.path.empty() ? "" : p.path + ": ";
  switch (p.kind) {
    case GivenKind::scheme:
    case GivenKind::numbers: return at + "taken";
    case GivenKind::broken_scheme:
    case GivenKind::not_text: return at + p.inner.message;
    case GivenKind::unreadable: return p.inner.message;  // it names the path
    case GivenKind::no_numbers:
      return at +
             (p.scheme ? "the scheme selects no number" : "no number of three digits in the file");
    case GivenKind::not_a_file: return (p.path.empty() ? "it" : p.path) + " is not a regular file";
    case GivenKind::too_large:
      return at + (p.scheme ? "a scheme file" : "a base set") + " is at most " +
             std::to_string(p.limit) + " bytes";
  }
  return {};
}

std::string chinese(const GivenProblem& p) {
  switch (p.kind) {
    case GivenKind::scheme:
    case GivenKind::numbers: return {};
    case GivenKind::broken_scheme: return "不是可以打开的方案文件。" + p.inner.chinese();
    case GivenKind::not_text:
      return "既不是方案文件，也不是号码文本（" + p.inner.chinese() + "）。";
    case GivenKind::unreadable: return p.inner.chinese();
    case GivenKind::no_numbers:
      return p.scheme ? "这个方案现在选不出号码。" : "文件里没有三位数的号码。";
    case GivenKind::not_a_file: return "这不是普通文件（而是文件夹、设备或管道），程序不读取它。";
    // Names both limits whatever p.limit and p.scheme say, while the English text gives only the
    // one that was exceeded.
    case GivenKind::too_large:
      return "文件太大：方案文件最多 " + mb(kMaxSchemeFileBytes) + " MB，大底最多 " +
             mb(panel::kBaseTextMax) + " MB。";
  }
  return {};
}

bool written_as_json(std::string_view bytes) {
  constexpr std::string_view bom = "\xEF\xBB\xBF";
  if (bytes.starts_with(bom)) bytes.remove_prefix(bom.size());
  // Empty or blank bytes give npos and count as text, not JSON. The view is a by-value copy, so
  // dropping the mark leaves the caller's bytes whole.
  const auto first = bytes.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && (bytes[first] == '{' || bytes[first] == '[');
}

GivenFile examine_given_bytes(std::string_view bytes) {
  GivenFile given;
  if (written_as_json(bytes)) {
    // Checked before parsing, so the loader does not get a text above the limit.
    if (bytes.size() > kMaxSchemeFileBytes) return too_large(kMaxSchemeFileBytes, true);
    auto state = load_scheme_text(bytes);
    if (state) {
      given.kind = GivenKind::scheme;
      given.state = std::move(state).value();
    } else {
      return refused(GivenKind::broken_scheme, state.error());
    }
    return given;
  }
  auto text = results::text_from_bytes(bytes);
  if (!text) return refused(GivenKind::not_text, text.error());
  given.listed = results::listed_numbers(*text);
  if (given.listed.numbers.empty()) return refused(GivenKind::no_numbers);
  given.kind = GivenKind::numbers;
  return given;
}

GivenFile examine_given_file(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  // Told apart before reading so that each gets its own words; the read
  // below refuses them again should the file change in between.
  std::error_code ec;
  // A path that does not exist is not taken for not_a_file; it falls through to the read, whose
  // error then decides.
  const fs::file_status status = fs::status(path, ec);
  GivenFile given;
  if (!ec && fs::exists(status) && !fs::is_regular_file(status)) {
    given = refused(GivenKind::not_a_file);
  } else if (const auto size = fs::file_size(path, ec); !ec && size > panel::kBaseTextMax) {
    given = too_large(panel::kBaseTextMax, false);
  } else if (auto bytes = read_file_bytes(path, panel::kBaseTextMax); !bytes) {
    // A refusal here is a file that changed since it was looked at.
    const auto* storage = bytes.error().problem_as<StorageProblem>();
    // An error without a StorageProblem counts as a system fault and so ends as unreadable, with
    // the reader's own error kept inside.
    const StorageFault fault = storage ? storage->fault : StorageFault::system;
    given = fault == StorageFault::not_a_regular_file ? refused(GivenKind::not_a_file)
            : fault == StorageFault::larger_than      ? too_large(panel::kBaseTextMax, false)
                                                 : refused(GivenKind::unreadable, bytes.error());
  } else {
    given = examine_given_bytes(*bytes);
  }
  if (given.kind != GivenKind::scheme && given.kind != GivenKind::numbers)
    given.error = named(given.error, path);
  return given;
}

std::optional<results::ListedNumbers> listed_numbers_of(const GivenFile& given,
                                                        std::optional<std::uint32_t> seed) {
  if (given.kind == GivenKind::numbers) return given.listed;
  if (given.kind != GivenKind::scheme) return std::nullopt;
  panel::RandomSource random;
  if (seed) random.seed(*seed);
  results::ListedNumbers out;
  out.kind = results::ListedKind::scheme;
  // Reads the first three characters as digits, so each result needs at least three: "305" gives
  // 300 + 0 + 5 = 305, and "007" gives 7.
  for (const std::string& n : engine::run_selection(given.state, random).result_list)
    out.numbers.push_back((n[0] - '0') * 100 + (n[1] - '0') * 10 + (n[2] - '0'));
  return out;
}

Result<results::ListedNumbers> listed_numbers_of_file(const std::filesystem::path& path,
                                                      std::optional<std::uint32_t> seed) {
  const GivenFile given = examine_given_file(path);
  auto listed = listed_numbers_of(given, seed);
  if (!listed) return given.error;
  // A text without numbers was already refused as no_numbers, so an empty list here can only come
  // from a scheme's run; hence p.scheme is true.
  if (listed->numbers.empty()) {
    GivenProblem p;
    p.kind = GivenKind::no_numbers;
    p.path = path.string();
    p.scheme = true;
    return given_error(std::move(p));
  }
  return std::move(*listed);
}

}  // namespace numsieve::scheme
