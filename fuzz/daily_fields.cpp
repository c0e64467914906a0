// The text fields of the daily file: whatever the publisher wrote in the
// twelve fields (split from the input at zero bytes, in table order) turns
// into the texts of the page without a fault, and a date read from a field
// reads back the same once written out.

#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "online/daily_date.h"
#include "online/daily_file.h"
#include "online/daily_info.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace numsieve::online;
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  DailyRecord record;
  std::size_t pos = 0;
  for (const char* name : daily_field_names()) {
    if (pos > input.size()) break;
    const std::size_t end = std::min(input.find('\0', pos), input.size());
    record[name] = std::string(input.substr(pos, end - pos));
    pos = end + 1;
  }

  for (const auto& [name, value] : record) {
    if (const auto d = parse_date(value)) {
      FUZZ_CHECK(d->month >= 1 && d->month <= 12 && d->day >= 1 && d->day <= 31 && d->year >= 1);
      FUZZ_CHECK(parse_date(format_date_iso(*d)) == d);
      FUZZ_CHECK(parse_date(format_date_cn(*d)) == d);
    }
  }

  for (const Date today : {Date{2026, 1, 21}, Date{2026, 12, 31}, Date{1, 1, 1}}) {
    DailyInfo info;
    info.recommender = "上期推荐者";
    const ApplyResult applied = apply_daily_record(record, today, info);
    FUZZ_CHECK(applied.captions.size() <= 3);
    info.latest_version = record[daily_fields::kLatestVersion];
    info.local_notice = local_notice_for(info.latest_version);
    const DailyTexts texts = daily_texts(info);
    FUZZ_CHECK(!texts.f3d_date.empty() && !texts.pl3_date.empty());
  }
  return 0;
}
