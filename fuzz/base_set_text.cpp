// Base-set texts: the bytes of an imported file (the import's decision and
// decoding) and the text of the 大底 box (the parse every run and keep-aside
// makes of it).

#include <string>
#include <string_view>

#include "common/gbk.h"
#include "engine/inputs.h"
#include "fuzz/fuzz_check.h"
#include "results/import.h"

namespace {

void check_parse(std::string_view text) {
  using namespace numsieve::engine;
  for (const bool intersect : {false, true}) {
    for (const bool to_straight : {false, true}) {
      const std::string listed = parse_base_set(text, intersect, to_straight);
      const auto values = base_set_values(text, intersect, to_straight);
      for (const int v : values) FUZZ_CHECK(v >= 0 && v <= 999);
      // Every number of the listing is three digits and one space.
      std::size_t numbers = 0;
      for (std::size_t i = 0; i < listed.size();) {
        if (listed[i] == ' ') {  // the extra space after an expansion
          FUZZ_CHECK(to_straight);
          ++i;
          continue;
        }
        FUZZ_CHECK(i + 4 <= listed.size());
        for (std::size_t k = 0; k < 3; ++k)
          FUZZ_CHECK(listed[i + k] >= '0' && listed[i + k] <= '9');
        FUZZ_CHECK(listed[i + 3] == ' ');
        ++numbers;
        i += 4;
      }
      FUZZ_CHECK(numbers == values.size());
      if (!to_straight) FUZZ_CHECK(values.size() <= 1000);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace numsieve;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto decoded = results::decode_import_bytes(bytes);
  if (decoded) FUZZ_CHECK(is_valid_utf8(*decoded));
  auto text = results::import_text_from_bytes(bytes);
  if (text) {
    FUZZ_CHECK(decoded && *text == *decoded);
    for (const char c : *text) {
      const auto b = static_cast<unsigned char>(c);
      FUZZ_CHECK(b >= 0x20 || b == '\t' || b == '\r' || b == '\n');
      FUZZ_CHECK(b != 0x7F);
    }
    check_parse(*text);
  } else {
    FUZZ_CHECK(!text.error().message.empty());
  }
  check_parse(bytes);
  return 0;
}
