/*
 * Turns a daily record into the information kept in DailyInfo and then into finished texts.
 * apply_daily_record picks the recommender, the downloads, the announcement and both lotteries out
 * of the record, blanking what is out of date. daily_texts joins the result with the local notice,
 * which local_notice_with builds separately and the caller has to store first. Apart from the
 * message checked_latest_version prints, the functions work on their arguments alone.
 */
#include "online/daily_info.h"

#include <algorithm>
#include <cstdio>

namespace numsieve::online {

namespace {

// A missing field and an empty one look the same to the callers.
std::string field(const DailyRecord& r, const char* name) {
  const auto it = r.find(name);
  return it == r.end() ? std::string() : it->second;
}

// Shared rule of both lotteries: a date before today (or none that can be
// read) is stale and shows today's date with no recommendation.
bool apply_lottery(const DailyRecord& r, const Date& today, const char* date_field,
                   const char* banker_field, const char* base_field, const char* video_field,
                   std::string& date, std::string& banker, std::string& base, std::string& video,
                   std::string& recommender) {
  const auto d = parse_date(field(r, date_field));
  // Dates compare by year, then month, then day, so today's own date and later ones are still
  // current.
  if (!d || *d < today) {
    date = format_date_cn(today);
    // Both lotteries share this one field, so a single stale lottery replaces the name for the two
    // of them.
    recommender = kNoRecommendation;
    banker.clear();
    base.clear();
    video.clear();
    return true;
  }
  date = format_date_cn(*d);
  banker = field(r, banker_field);
  base = field(r, base_field);
  video = field(r, video_field);
  return false;
}

}  // namespace

int compare_versions(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Compared as unsigned, so bytes above 0x7f sort after ASCII whether or not char is signed.
    // When one text begins with the other, the shorter comes first: "1.2" is below "1.2a".
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Accepts 1 to 32 ASCII letters, digits and dots with at least one digit: "2.0b" passes, "beta"
// and "2-1" do not.
bool valid_version_text(std::string_view text) {
  if (text.empty() || text.size() > 32) return false;
  bool digit = false;
  for (const char c : text) {
    const bool is_digit = c >= '0' && c <= '9';
    if (!is_digit && c != '.' && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z')) return false;
    digit = digit || is_digit;
  }
  return digit;
}

std::string checked_latest_version(const std::string& field) {
  // An empty field is returned without a message, since it is no malformed version.
  if (field.empty() || valid_version_text(field)) return field;
  // Printed with its bytes escaped: the text is the daily file's, not ours.
  std::string shown;
  // At most 64 bytes are shown. The backslash is escaped as well, so that each \x in the message
  // stands for an escaped byte.
  for (const char c : field.substr(0, 64)) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7f && c != '\\') {
      shown += c;
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", b);
      shown += hex;
    }
  }
  std::fprintf(stderr, "numsieve: 新版本号 \"%s\" is not a version, ignored\n", shown.c_str());
  return {};
}

// Empty pieces are kept: "a##" split at "##" gives "a" and an empty text, while an empty input
// gives no pieces at all. The separator must not be empty, or pos would never advance.
std::vector<std::string> split(const std::string& text, const std::string& sep) {
  std::vector<std::string> pieces;
  if (text.empty()) return pieces;
  size_t pos = 0;
  for (;;) {
    const size_t next = text.find(sep, pos);
    if (next == std::string::npos) {
      pieces.push_back(text.substr(pos));
      return pieces;
    }
    pieces.push_back(text.substr(pos, next - pos));
    pos = next + sep.size();
  }
}

std::string choose_recommender(const std::string& names_field, int day_of_month,
                               const std::string& previous) {
  const auto names = split(names_field, "-");
  // Two pieces or fewer leave the previous name in place. With four names, day 21 picks index 21 %
  // 4 = 1, the second.
  if (names.size() <= 2) return previous;
  return names[static_cast<size_t>(day_of_month) % names.size()];
}

std::vector<DownloadCaption> download_captions(const std::vector<std::string>& entries) {
  std::vector<DownloadCaption> captions;
  // Captions stop at the third entry and get the ids 6001 to 6003, though info keeps the whole
  // list of entries.
  for (size_t i = 1; i <= entries.size() && i <= 3; ++i) {
    const auto parts = split(entries[i - 1], "&");
    std::string caption = "下载地址 " + std::to_string(i);
    // An entry of the form "address&code" shows its code; any other number of parts gets the plain
    // caption.
    if (parts.size() == 2) caption += "\r\n提取码 " + parts[1];
    captions.push_back({6000 + static_cast<int>(i), caption});
  }
  return captions;
}

std::string announcement_for(const std::string& field_text, const Date& today) {
  const auto pieces = split(field_text, "-");
  if (pieces.empty()) return {};
  const auto first = pieces[0].find_first_not_of(' ');
  if (first == std::string::npos) return {};
  if (pieces.size() < 2) return {};
  // The text has been split at "-", so the last day must be written without hyphens:
  // "Notice-20260131" is shown through 31 January 2026 and dropped from the next day on.
  const auto last_day = parse_date(pieces[1]);
  if (!last_day || *last_day < today) return {};
  return pieces[0];
}

ApplyResult apply_daily_record(const DailyRecord& r, const Date& today, DailyInfo& info) {
  using namespace daily_fields;
  ApplyResult result;
  // Has to come before the two lotteries, which may overwrite the name when their date is stale.
  info.recommender = choose_recommender(field(r, kRecommenders), today.day, info.recommender);
  info.download_entries = split(field(r, kDownloads), "##");
  result.captions = download_captions(info.download_entries);
  info.announcement = announcement_for(field(r, kAnnouncement), today);
  result.pl3_stale =
      apply_lottery(r, today, kPl3Date, kPl3Banker, kPl3Base, kPl3Video, info.pl3_date,
                    info.pl3_banker, info.pl3_base, info.pl3_video, info.recommender);
  apply_lottery(r, today, kF3dDate, kF3dBanker, kF3dBase, kF3dVideo, info.f3d_date, info.f3d_banker,
                info.f3d_base, info.f3d_video, info.recommender);
  return result;
}

std::string local_notice_for(const std::string& latest_version) {
  // An empty version sorts below any other text, so it brings no notice.
  return compare_versions(latest_version, std::string(kCurrentVersion)) > 0 ? kNewVersionNotice
                                                                            : "";
}

std::string local_notice_with(const std::string& latest_version, bool have_information,
                              bool have_password) {
  // The version notice comes first and stands alone when there is information; otherwise the
  // reason for its absence follows on a new line, or is the whole text.
  std::string notice = local_notice_for(latest_version);
  if (have_information) return notice;
  if (!notice.empty()) notice += "\r\n";
  return notice + (have_password ? kNoInformationFetching : kNoInformationNoPassword);
}

DailyTexts daily_texts(const DailyInfo& i) {
  DailyTexts t;
  // The heading stays even when the announcement is empty. The two notices differ only in the
  // spaces before it.
  t.f3d_notice = i.announcement + "\r\n\r\n       ≡≡≡≡≡  本地提示  ≡≡≡≡≡  \r\n" + i.local_notice;
  t.f3d_date = "※※ " + i.f3d_date + "  本期推荐者： " + i.recommender + " ※※";
  t.f3d_box = "福彩3D胆码预测：" + i.f3d_banker + "\r\n\r\n推荐内容：\r\n" + i.f3d_base;
  t.pl3_notice = i.announcement + "\r\n\r\n  ≡≡≡≡≡  本地提示  ≡≡≡≡≡  \r\n" + i.local_notice;
  t.pl3_date = "※※ " + i.pl3_date + "  本期推荐者： " + i.recommender + " ※※";
  t.pl3_box = "体彩排列3胆码预测：" + i.pl3_banker + "\r\n\r\n推荐内容：\r\n" + i.pl3_base;
  return t;
}

}  // namespace numsieve::online
