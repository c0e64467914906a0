/*
 * Pairs recommendations with draws by date, scores each pair once, and sums the day scores into
 * rows by provider and kind. The day list is completed first, because every row is a pass over it
 * that takes only the days matching its provider. Hits and chance are added up over the same days
 * and tries, which is what makes a row's rate comparable with its baseline.
 */
#include "history/recommendations.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <map>

#include "results/listed_numbers.h"

namespace numsieve::history {
namespace {

// Gives all arrangements of three digits one key, the digits in ascending order: 312 and 231 both
// become 123. Leading zeros count as digits, so 50 is 0, 5, 0 and becomes 5 (005).
int sorted_digits(int v) {
  std::array<int, 3> d = {v / 100, v / 10 % 10, v % 10};
  std::sort(d.begin(), d.end());
  return d[0] * 100 + d[1] * 10 + d[2];
}

bool shows(int number, int digit) {
  return number / 100 == digit || number / 10 % 10 == digit || number % 10 == digit;
}

DayScore score_day(const Recommendation& r, const Draw& d) {
  DayScore s;
  s.recommendation = r;
  s.draw = d;
  s.digits = banker_digits(r.banker);
  // A digit counts once however often the draw repeats it: 3 against 338 is one hit, so hits
  // cannot exceed the digits given.
  for (const int digit : s.digits) s.digits_shown += shows(d.number, digit) ? 1 : 0;
  // Sets rather than counters, so a number written twice counts once. Both are indexed by the
  // number itself, which must lie in 0 to 999.
  std::bitset<1000> numbers, forms;
  for (const int n : results::numbers_in_text(r.base)) {
    numbers.set(std::size_t(n));
    forms.set(std::size_t(sorted_digits(n)));
  }
  s.base_numbers = int(numbers.count());
  // Counts every number whose arrangement is covered, not the forms themselves. A list of 123 and
  // 321 has two numbers and one form, yet covers six numbers; 112 alone covers three and 111 only
  // one.
  for (int n = 0; n < 1000; ++n) s.base_group_cover += forms[std::size_t(sorted_digits(n))] ? 1 : 0;
  s.held_direct = numbers[std::size_t(d.number)];
  s.held_group = forms[std::size_t(sorted_digits(d.number))];
  return s;
}

// What one day adds to a row of `kind`; false when the day has no
// recommendation of that kind.
bool add(KindScore& row, const DayScore& s) {
  // A day lacking this kind returns before anything is added, so it lowers neither the rate nor
  // the baseline.
  switch (row.kind) {
    case RecommendationKind::banker:
      if (s.digits.empty()) return false;
      row.tries += int(s.digits.size());
      row.hits += s.digits_shown;
      // A given digit is absent from 9 * 9 * 9 = 729 of the 1,000 numbers, hence present in 271.
      // Two digits add 2 tries and 0.542 expected hits, which divides back to 0.271.
      row.chance += 0.271 * double(s.digits.size());
      break;
    case RecommendationKind::base_direct:
      if (s.base_numbers == 0) return false;
      ++row.tries;
      row.hits += s.held_direct ? 1 : 0;
      row.chance += s.base_numbers / 1000.0;
      break;
    case RecommendationKind::base_group:
      if (s.base_numbers == 0) return false;
      ++row.tries;
      row.hits += s.held_group ? 1 : 0;
      row.chance += s.base_group_cover / 1000.0;
      break;
  }
  ++row.days;
  return true;
}

}  // namespace

std::vector<int> banker_digits(std::string_view text) {
  std::vector<int> out;
  std::bitset<10> seen;
  for (std::size_t i = 0; i < text.size(); ++i) {
    int digit = -1;
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c == 0xEF && i + 2 < text.size() &&
               static_cast<unsigned char>(text[i + 1]) == 0xBC) {
      // A full-width digit is the three bytes EF BC 90 to EF BC 99 in UTF-8, so EF BC 93 gives 3.
      // Other characters starting EF BC, such as the full-width colon, are skipped whole as well.
      const auto t = static_cast<unsigned char>(text[i + 2]);  // full-width ０-９
      if (t >= 0x90 && t <= 0x99) digit = t - 0x90;
      i += 2;
    }
    if (digit < 0 || seen[std::size_t(digit)]) continue;
    seen.set(std::size_t(digit));
    out.push_back(digit);
  }
  return out;
}

std::string_view kind_name(RecommendationKind k) {
  switch (k) {
    case RecommendationKind::banker: return "胆码";
    case RecommendationKind::base_direct: return "大底（直选）";
    case RecommendationKind::base_group: return "大底（组选）";
  }
  return "";
}

RecommendationScores score_recommendations(std::span<const Recommendation> recommendations,
                                           std::span<const Draw> draws, int last_days) {
  // Points into the caller's draws, which is enough because score_day copies what it keeps. Of
  // several draws with one date, the last in the span wins.
  std::map<std::string, const Draw*> by_day;
  for (const Draw& d : draws)
    if (!d.date.empty()) by_day[d.date] = &d;
  std::vector<const Recommendation*> dated;
  for (const Recommendation& r : recommendations)
    if (by_day.contains(r.day)) dated.push_back(&r);
  // Dates written as YYYY-MM-DD sort by time when compared as plain text.
  std::sort(dated.begin(), dated.end(),
            [](const Recommendation* a, const Recommendation* b) { return a->day < b->day; });
  // Trimmed after matching, so recommendations without a draw don't use up the limit. With 5
  // matched and a limit of 3, the oldest 2 go; zero or less keeps all.
  if (last_days > 0 && dated.size() > std::size_t(last_days))
    dated.erase(dated.begin(), dated.end() - last_days);
  RecommendationScores out;
  std::vector<std::string> providers;
  for (const Recommendation* r : dated) {
    out.days.push_back(score_day(*r, *by_day.at(r->day)));
    if (std::find(providers.begin(), providers.end(), r->provider) == providers.end())
      providers.push_back(r->provider);
  }
  const auto rows_of = [&](const std::string* provider) {
    for (const RecommendationKind kind : kRecommendationKinds) {
      KindScore row;
      row.provider = provider ? *provider : std::string();
      row.everyone = !provider;
      row.kind = kind;
      for (const DayScore& s : out.days)
        if (!provider || s.recommendation.provider == *provider) add(row, s);
      // A kind nobody gave gets no row, rather than one showing 0%.
      if (row.days > 0) out.rows.push_back(std::move(row));
    }
  };
  for (const std::string& p : providers) rows_of(&p);
  // With a single provider the combined rows would only repeat that provider's figures. With none
  // there are no days, so the call adds nothing.
  if (providers.size() != 1) rows_of(nullptr);
  return out;
}

}  // namespace numsieve::history
