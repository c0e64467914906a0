/*
 * Writes numbers as zero-padded three-digit lines, so 7 becomes "007"; a report is first reduced
 * to its distinct listed numbers.
 */
#include "results/one_per_line.h"

#include "results/listed_numbers.h"

namespace numsieve::results {

std::string one_per_line(std::span<const int> numbers) {
  std::string out;
  // Five bytes a number: three digits, CR, LF.
  out.reserve(numbers.size() * 5);
  for (const int n : numbers) {
    if (n < 0 || n > 999) continue;
    out += char('0' + n / 100);
    out += char('0' + n / 10 % 10);
    out += char('0' + n % 10);
    out += "\r\n";
  }
  return out;
}

std::string report_one_per_line(std::string_view report) {
  return one_per_line(listed_numbers(report).numbers);
}

}  // namespace numsieve::results
