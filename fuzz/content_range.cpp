// Content-Range values of the block downloader's 206 answers: any header text,
// with any start, known size and body length, is taken apart and checked
// without overflow.

#include <cstring>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "online/content_range.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace numsieve::online;
  // The first 24 bytes, when there are that many, choose the numbers the
  // check is called with; the rest is the header value.
  std::int64_t numbers[3] = {0, 0, 0};
  if (size >= sizeof numbers) {
    std::memcpy(numbers, data, sizeof numbers);
    data += sizeof numbers;
    size -= sizeof numbers;
  }
  const std::string_view value(reinterpret_cast<const char*>(data), size);
  const ContentRange r = parse_content_range(value);
  FUZZ_CHECK(r.last >= 0 && r.total >= 0);
  if (r.first) FUZZ_CHECK(*r.first >= 0);
  for (const std::int64_t start : {std::int64_t{0}, numbers[0], r.first.value_or(0)}) {
    for (const std::int64_t known : {std::int64_t{0}, numbers[1], r.total}) {
      if (known < 0) continue;  // the downloader never holds a negative size
      const BlockCheck c = check_block(value, start, known, numbers[2]);
      if (c == BlockCheck::ok) {
        FUZZ_CHECK(r.first && *r.first == start);
        FUZZ_CHECK(r.last < (known != 0 ? known : r.total));
      }
      (void)check_block(value, start, known, r.last - r.first.value_or(0));
    }
  }
  (void)leading_digits(value);
  return 0;
}
