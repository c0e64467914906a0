// The digit boxes (digit sequence, 胆码, 拖码, 复式排除): any text gives the
// distinct digits it holds, and the candidate lists built over them stay
// within the 1,000 numbers.

#include <string>
#include <string_view>

#include "engine/group_masks.h"
#include "engine/inputs.h"
#include "fuzz/fuzz_check.h"
#include "panel/panel_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace numsieve;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string digits = engine::normalise_digit_box(text);
  FUZZ_CHECK(text.empty() == digits.empty());
  for (std::size_t i = 0; i < digits.size(); ++i) {
    FUZZ_CHECK(digits[i] >= '0' && digits[i] <= '9');
    if (i > 0) FUZZ_CHECK(digits[i - 1] < digits[i]);
  }
  // Every ASCII digit of the box is kept, whatever stands before it.
  for (const char c : text)
    if (c >= '0' && c <= '9') FUZZ_CHECK(digits.find(c) != std::string::npos);
  FUZZ_CHECK(engine::normalise_digit_box(digits) == digits);
  FUZZ_CHECK(engine::character_count(text) <= text.size());

  // The same text in every digit box, split in three for 胆码 / 拖码 / the rest.
  panel::PanelState s;
  const std::size_t third = size / 3;
  s.digits = std::string(text);
  s.banker = std::string(text.substr(0, third));
  s.drag = std::string(text.substr(third, third));
  s.compound = {std::string(text.substr(2 * third)), std::string(text), "", ""};
  s.single = std::string(text.substr(third));
  s.exclude = true;
  s.position = size == 0 ? 0 : static_cast<int>(data[0] % 5) - 1;
  for (const panel::Method m : {panel::Method::free_digits, panel::Method::banker_drag}) {
    s.method = m;
    const auto values = engine::build_candidate_values(s);
    FUZZ_CHECK(values.size() <= 1000);
    for (const int v : values) {
      FUZZ_CHECK(v >= 0 && v <= 999);
    }
    // The compound boxes compiled as the run compiles them.
    (void)engine::group_masks(s).inputs.count();
  }
  return 0;
}
