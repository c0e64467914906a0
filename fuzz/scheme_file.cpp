// Scheme files as numsieve-cli reads them: any bytes are either a panel state
// that runs to a report, or one printable error line of bounded length.

#include <string>
#include <string_view>

#include "common/gbk.h"
#include "fuzz/fuzz_check.h"
#include "scheme/message.h"
#include "scheme/run_scheme.h"
#include "scheme/scheme.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace numsieve;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto state = scheme::load_scheme_text(text);
  if (!state) {
    const std::string& m = state.error().message;
    FUZZ_CHECK(m.size() <= scheme::kMaxErrorLineBytes);
    FUZZ_CHECK(is_valid_utf8(m));
    for (char c : m) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
    return 0;
  }
  panel::RandomSource random(1);
  const std::string report = scheme::run_scheme(state.value(), random);
  FUZZ_CHECK(is_valid_utf8(report));
  return 0;
}
