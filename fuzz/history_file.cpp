// Files of past draws: the bytes a player imports (decoding, the line reader)
// and the summary both front ends print of them.

#include <string>
#include <string_view>

#include "common/gbk.h"
#include "fuzz/fuzz_check.h"
#include "history/draw_text.h"
#include "history/import_summary.h"

namespace {

bool is_iso_date(std::string_view d) {
  if (d.size() != 10 || d[4] != '-' || d[7] != '-') return false;
  for (const std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
    if (d[i] < '0' || d[i] > '9') return false;
  return true;
}

void check_text(std::string_view text) {
  using namespace numsieve::history;
  const ParsedDraws parsed = parse_draw_text(text);
  for (const Draw& d : parsed.draws) {
    FUZZ_CHECK(d.number >= 0 && d.number <= 999);
    FUZZ_CHECK(d.issue >= 0 && d.issue <= 999999999);
    FUZZ_CHECK(d.date.empty() || is_iso_date(d.date));
    FUZZ_CHECK(d.test_number >= -1 && d.test_number <= 999);
  }
  int previous = 0;
  for (const RejectedLine& r : parsed.rejected) {
    // In the order of the text, each line once, the reason given, and the
    // line as it was: re-reading it gives the same reason.
    FUZZ_CHECK(r.line > previous);
    previous = r.line;
    FUZZ_CHECK(!r.reason.empty());
    FUZZ_CHECK(r.text.find_first_of("\r\n") == std::string::npos);
    FUZZ_CHECK(text.find(r.text) != std::string_view::npos);
    const auto again = parse_draw_line(r.text);
    FUZZ_CHECK(!again.ok() && again.error().chinese() == r.reason);
  }
  MergeReport merged;
  merged.added = int(parsed.draws.size());
  const std::string summary = import_summary(Lottery::fc3d, parsed, merged);
  // Whatever the lines held, the summary is text, and its length has a bound
  // that does not grow with the file.
  if (numsieve::is_valid_utf8(text)) FUZZ_CHECK(numsieve::is_valid_utf8(summary));
  FUZZ_CHECK(summary.size() <= 200 + kMostListed * 400);
  const ImportOutcome outcome = import_outcome(parsed, merged);
  FUZZ_CHECK((outcome == ImportOutcome::nothing_stored) == parsed.draws.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace numsieve;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto decoded = history::decode_draw_bytes(bytes);
  if (decoded) {
    FUZZ_CHECK(is_valid_utf8(*decoded));
    FUZZ_CHECK(decoded->find('\0') == std::string::npos);
    check_text(*decoded);
  } else {
    FUZZ_CHECK(!decoded.error().message.empty());
  }
  return 0;
}
