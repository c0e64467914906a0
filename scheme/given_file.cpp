#include "scheme/given_file.h"

#include <system_error>

#include "common/file_bytes.h"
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
  // Only asked whether the import would take the file: the import itself
  // reads it again (on a thread of its own when it is large).
  auto text = results::import_text_from_bytes(bytes);
  if (text) {
    given.kind = GivenKind::base_set;
  } else {
    given.kind = GivenKind::not_text;
    given.error = text.error();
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

}  // namespace numsieve::scheme
