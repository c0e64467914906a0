// Today's information: what the daily file says, turned into the texts of
// the page " 今日信息 " by pure functions of (record, today, earlier state).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/version.h"
#include "online/daily_date.h"
#include "online/daily_file.h"

namespace numsieve::online {

struct DailyInfo {
  std::string recommender;
  std::vector<std::string> download_entries;
  std::string announcement;
  std::string pl3_date, pl3_banker, pl3_base, pl3_video;
  std::string f3d_date, f3d_banker, f3d_base, f3d_video;
  std::string latest_version;
  std::string local_notice;
};

// The six texts of the page, in the order they are shown.
struct DailyTexts {
  std::string f3d_notice;  // 公告框
  std::string f3d_date;    // 福彩日期
  std::string f3d_box;     // 福彩推荐框
  std::string pl3_notice;  // 公告框1
  std::string pl3_date;    // 体彩日期
  std::string pl3_box;     // 体彩推荐框
};

// A caption for one of the download-address buttons (tags 6001-6003).
struct DownloadCaption {
  int tag;
  std::string caption;
};

inline constexpr const char* kNoRecommendation = "  暂时没有推荐，请稍候";
inline constexpr const char* kNewVersionNotice =
    "    新版本发布，请及时下载更新！注意个别杀毒软件的误报";

// Byte-wise comparison with unsigned bytes; "" is smallest.
int compare_versions(const std::string& a, const std::string& b);

// A version text: 1 to 32 characters of ASCII letters, digits and '.', with
// at least one digit ("V3.64"). A version becomes part of a file name, so
// nothing else (no '/', no blank, no control character) gets through.
bool valid_version_text(std::string_view text);
// The 新版本号 field as the program uses it: the text itself when it is a
// version, else "" (no update), with one line on standard error naming
// what was ignored.
std::string checked_latest_version(const std::string& field);

// Splits at every occurrence of `sep`; an empty text gives no pieces.
std::vector<std::string> split(const std::string& text, const std::string& sep);

// Name at position (day mod count) + 1 when there are three or more names;
// otherwise `previous`.
std::string choose_recommender(const std::string& names_field, int day_of_month,
                               const std::string& previous);

// "下载地址 <i>" or, for "address&code", "下载地址 <i>\r\n提取码 <code>";
// entries past the third get no caption.
std::vector<DownloadCaption> download_captions(const std::vector<std::string>& entries);

// The announcement text while its last day (after the "-") is today or
// later; "" when blank, expired, undated or unreadable.
std::string announcement_for(const std::string& field, const Date& today);

// What a successful read of the daily file does to DailyInfo (steps of the
// refresh between "open" and "close"); returns whether 排列3 is stale.
struct ApplyResult {
  bool pl3_stale = false;
  std::vector<DownloadCaption> captions;
};
ApplyResult apply_daily_record(const DailyRecord& record, const Date& today, DailyInfo& info);

// local_notice from latest_version.
std::string local_notice_for(const std::string& latest_version);

// Shown under 本地提示 while no daily file has been read in this run (none
// stored, or one that is cut short, damaged or not ours): that there is no
// information yet and whether it is being fetched.
inline constexpr const char* kNoInformationFetching =
    "    暂时没有今日信息（本地的今日信息文件缺失或无法读取），软件正在自动从服务器获取，请稍候。";
inline constexpr const char* kNoInformationNoPassword =
    "    暂时没有今日信息：没有配置今日信息文件的密码（daily_file_password），无法获取。";
// local_notice_for(latest_version), followed by the no-information line
// when `have_information` is false.
std::string local_notice_with(const std::string& latest_version, bool have_information,
                              bool have_password);

// The six texts shown from `info`.
DailyTexts daily_texts(const DailyInfo& info);

}  // namespace numsieve::online
