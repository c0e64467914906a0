// The record beside a partial download: any bytes are a record or none, and
// a record reads back as itself once written out.

#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "online/resume_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace numsieve::online;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto r = parse_resume_record(text)) {
    FUZZ_CHECK(!r->validator.empty() && r->total > 0);
    FUZZ_CHECK(r->validator.find('\n') == std::string::npos);
    FUZZ_CHECK(format_resume_record(*r) == text);
    FUZZ_CHECK(parse_resume_record(format_resume_record(*r)) == r);
  }
  return 0;
}
