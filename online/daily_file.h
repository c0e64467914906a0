// The daily file: a SQLCipher database (an encrypted SQLite file) whose table
// `daynews` holds the day's information under the Chinese field names below.
// Only the first record is read. Dates are ISO text ("2026-01-21"). The key
// is the setting daily_file_password, applied as its GBK bytes so that
// publishers working with GBK texts produce the same key.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "common/result.h"
#include "online/daily_file_problem.h"

namespace numsieve::online {

namespace daily_fields {
inline constexpr const char* kRecommenders = "提供者";
inline constexpr const char* kDownloads = "下载地址";
inline constexpr const char* kAnnouncement = "体彩公告";
inline constexpr const char* kPl3Date = "排3日期";
inline constexpr const char* kPl3Banker = "排3胆";
inline constexpr const char* kPl3Base = "排3大底";
inline constexpr const char* kPl3Video = "排3视频";
inline constexpr const char* kF3dDate = "F3D日期";
inline constexpr const char* kF3dBanker = "F3D胆";
inline constexpr const char* kF3dBase = "F3D大底";
inline constexpr const char* kF3dVideo = "F3D视频";
inline constexpr const char* kLatestVersion = "新版本号";
}  // namespace daily_fields

// The twelve fields in table order.
const std::array<const char*, 12>& daily_field_names();

inline constexpr const char* kDailyTable = "daynews";

// Field name -> value (UTF-8). Fields that are absent are absent here.
using DailyRecord = std::map<std::string, std::string>;

// Opens `path` with `password` and returns the first record of the table.
// Fails with a DailyFileProblem (codes not_found, crypto, input) when the
// file is missing, no password is configured (an empty one: the file then
// counts as absent), the key does not open it, or there is no table or no
// record.
Result<DailyRecord> read_daily_file(const std::filesystem::path& path, std::string_view password);

// Writes a new daily file with one record; fields missing from `record` are
// stored as empty text, names outside the twelve are refused, and so is an
// empty password. Replaces
// `path` only once the new file is complete.
Result<Done> write_daily_file(const std::filesystem::path& path, std::string_view password,
                              const DailyRecord& record);

}  // namespace numsieve::online
