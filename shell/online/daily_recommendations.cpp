/*
 * Turns the daily file's record into recommendations, writes them to the history store and scores
 * what the store then holds. Writing comes before scoring, so the new recommendations are among
 * those read back. An error from the store ends the run and is returned, while an unreadable daily
 * file only means nothing new to write.
 */
#include "shell/online/daily_recommendations.h"

#include "history/history_store.h"
#include "history/recommendation_text.h"
#include "online/daily_date.h"
#include "online/daily_info.h"

namespace numsieve::shell {
namespace {

// A missing field and an empty one look the same to the caller.
std::string field(const online::DailyRecord& r, const char* name) {
  const auto it = r.find(name);
  return it == r.end() ? std::string() : it->second;
}

}  // namespace

std::vector<history::Recommendation> recommendations_of(const online::DailyRecord& record) {
  namespace f = online::daily_fields;
  const std::string providers = field(record, f::kRecommenders);
  std::vector<history::Recommendation> out;
  const struct {
    history::Lottery lottery;
    const char *date, *banker, *base;
  } fields[] = {{history::Lottery::fc3d, f::kF3dDate, f::kF3dBanker, f::kF3dBase},
                {history::Lottery::pl3, f::kPl3Date, f::kPl3Banker, f::kPl3Base}};
  for (const auto& l : fields) {
    const auto day = online::parse_date(field(record, l.date));
    history::Recommendation r;
    r.banker = field(record, l.banker);
    r.base = field(record, l.base);
    // A banker or a base alone is enough. A lottery with neither, or with an unreadable date, is
    // skipped without stopping the other.
    if (!day || (r.banker.empty() && r.base.empty())) continue;
    r.day = online::format_date_iso(*day);
    r.lottery = l.lottery;
    r.provider = online::choose_recommender(providers, day->day, providers);
    out.push_back(std::move(r));
  }
  return out;
}

Result<KeptRecommendations> keep_daily_recommendations(const std::filesystem::path& daily_file,
                                                       std::string_view password,
                                                       const std::filesystem::path& store,
                                                       int last_days) {
  std::vector<history::Recommendation> recs;
  if (auto record = online::read_daily_file(daily_file, password))
    recs = recommendations_of(*record);
  KeptRecommendations kept;
  // Nothing to keep and no store yet: none is made for nothing.
  std::error_code ec;
  // With `ec` a failed check does not throw; it counts as no store.
  if (recs.empty() && !std::filesystem::exists(store, ec)) return kept;
  auto s = history::HistoryStore::open(store);
  if (!s) return s.error();
  if (!recs.empty()) {
    auto written = (*s)->keep_recommendations(recs);
    if (!written) return written.error();
    kept.written = *written;
  }
  for (const history::Lottery l : {history::Lottery::fc3d, history::Lottery::pl3}) {
    auto stored = (*s)->recommendations(l);
    if (!stored) return stored.error();
    auto draws = (*s)->last(l, -1);
    if (!draws) return draws.error();
    // Slot 0 is 福彩3D and slot 1 排列3, whatever the order of the loop.
    kept.lines[l == history::Lottery::fc3d ? 0 : 1] = history::recommendations_line(
        history::score_recommendations(*stored, *draws, last_days), l);
  }
  return kept;
}

}  // namespace numsieve::shell
