#include "scheme/given_file.h"

#include <system_error>

#include "common/file_bytes.h"
#include "engine/run.h"
#include "panel/random_source.h"
#include "results/import.h"
#include "scheme/scheme.h"

namespace numsieve::scheme {

bool written_as_json(std::string_view bytes) {
  constexpr std::string_view bom = "\xEF\xBB\xBF";
  if (bytes.starts_with(bom)) bytes.remove_prefix(bom.size());
  const auto first = bytes.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && (bytes[first] == '{' || bytes[first] == '[');
}

GivenFile examine_given_bytes(std::string_view bytes) {
  GivenFile given;
  if (written_as_json(bytes)) {
    if (bytes.size() > kMaxSchemeFileBytes) {
      given.kind = GivenKind::too_large;
      given.error = Error{ErrorCode::input, "a scheme file is at most " +
                                                std::to_string(kMaxSchemeFileBytes) + " bytes"};
      return given;
    }
    auto state = load_scheme_text(bytes);
    if (state) {
      given.kind = GivenKind::scheme;
      given.state = std::move(state).value();
    } else {
      given.kind = GivenKind::broken_scheme;
      given.error = state.error();
    }
    return given;
  }
  auto text = results::text_from_bytes(bytes);
  if (!text) {
    given.kind = GivenKind::not_text;
    given.error = text.error();
    return given;
  }
  given.listed = results::listed_numbers(*text);
  if (given.listed.numbers.empty()) {
    given.kind = GivenKind::no_numbers;
    given.error = Error{ErrorCode::input, std::string(kNoNumbersReason)};
  } else {
    given.kind = GivenKind::numbers;
  }
  return given;
}

GivenFile examine_given_file(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  GivenFile given;
  // Told apart before reading so that each gets its own words; the read
  // below refuses them again should the file change in between.
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (!ec && fs::exists(status) && !fs::is_regular_file(status)) {
    given.kind = GivenKind::not_a_file;
    given.error = Error{ErrorCode::input, path.string() + " is not a regular file"};
    return given;
  }
  if (!ec && fs::exists(status)) {
    const auto size = fs::file_size(path, ec);
    if (!ec && size > panel::kBaseTextMax) {
      given.kind = GivenKind::too_large;
      given.error = Error{ErrorCode::input, "a base set is at most " +
                                                std::to_string(panel::kBaseTextMax) + " bytes"};
      return given;
    }
  }
  auto bytes = read_file_bytes(path, panel::kBaseTextMax);
  if (!bytes) {
    // An input error here is a file that changed since it was looked at.
    const Error& e = bytes.error();
    given.kind = e.code == ErrorCode::io                     ? GivenKind::unreadable
                 : e.message.ends_with("not a regular file") ? GivenKind::not_a_file
                                                             : GivenKind::too_large;
    given.error = e;
    return given;
  }
  return examine_given_bytes(*bytes);
}

Error given_file_error(const std::filesystem::path& path, const GivenFile& given) {
  const std::string& m = given.error.message;
  const std::string name = path.string();
  // The reading and the loader may name the path already.
  return Error{given.error.code, m.starts_with(name) ? m : name + ": " + m, given.error.os_error};
}

std::optional<results::ListedNumbers> listed_numbers_of(const GivenFile& given,
                                                        std::optional<std::uint32_t> seed) {
  if (given.kind == GivenKind::numbers) return given.listed;
  if (given.kind != GivenKind::scheme) return std::nullopt;
  panel::RandomSource random;
  if (seed) random.seed(*seed);
  results::ListedNumbers out;
  out.kind = results::ListedKind::scheme;
  for (const std::string& n : engine::run_selection(given.state, random).result_list)
    out.numbers.push_back((n[0] - '0') * 100 + (n[1] - '0') * 10 + (n[2] - '0'));
  return out;
}

Result<results::ListedNumbers> listed_numbers_of_file(const std::filesystem::path& path,
                                                      std::optional<std::uint32_t> seed) {
  const GivenFile given = examine_given_file(path);
  auto listed = listed_numbers_of(given, seed);
  if (!listed) return given_file_error(path, given);
  if (listed->numbers.empty())
    return Error{ErrorCode::input, path.string() + ": " + std::string(kSchemeSelectsNothing)};
  return std::move(*listed);
}

}  // namespace numsieve::scheme
