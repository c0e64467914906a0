// The daily file: a SQLCipher database (an encrypted SQLite file) whose table
// `daynews` holds the day's information under the Chinese field names below.
// Only the first record is read. Dates are ISO text ("2026-01-21"). The key
// is the setting daily_file_password, applied as its GBK bytes so that
// publishers working with GBK texts produce the same key.
//
// A daily file comes from outside, and a database can hold more than data: a
// view named daynews can run an endless query, a trigger or an index can
// make a read slow. So a file is read only when it is laid out as the
// program writes it (one plain table daynews, every column one of the twelve
// fields, declared TEXT, and nothing else in the file), with a size limit,
// and every statement runs under a time budget and the caller's stop flag.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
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

// What bounds one read: the time every statement together may take (the
// key's derivation included), and a flag that ends the read at once when it
// turns true (the program's end).
inline constexpr std::chrono::milliseconds kDailyReadBudget{2000};
struct DailyReadLimits {
  std::chrono::milliseconds budget = kDailyReadBudget;
  const std::atomic<bool>* stop = nullptr;
};

// Opens `path` with `password` and returns the first record of the table.
// Fails with a DailyFileProblem (codes not_found, crypto, input) when the
// file is missing, no password is configured (an empty one: the file then
// counts as absent), the key does not open it, it is larger than any daily
// file (kDailyFileMaxBytes), it holds anything the program does not write,
// there is no table or no record, or the read runs past its budget or is
// stopped.
Result<DailyRecord> read_daily_file(const std::filesystem::path& path, std::string_view password,
                                    const DailyReadLimits& limits = {});

// True for the refusals that say the file itself is hostile or not ours (a
// foreign layout, too large, too slow): such a stored file is set aside
// rather than tried again at every start. A key that does not fit, a cut
// short or missing file are not among them.
bool refused_as_foreign(const Error& error);

// Renames a refused stored file to "<name>.refused-YYYYMMDD" beside it (with
// "-2", "-3"... when that name is taken; nothing is replaced) so that the
// program starts without it and the player can still look at it. The new
// path, or the StorageProblem of a rename that failed.
Result<std::filesystem::path> set_aside_refused_file(const std::filesystem::path& path, int year,
                                                     int month, int day);

// Writes a new daily file with one record; fields missing from `record` are
// stored as empty text, names outside the twelve are refused, and so is an
// empty password. Replaces
// `path` only once the new file is complete.
Result<Done> write_daily_file(const std::filesystem::path& path, std::string_view password,
                              const DailyRecord& record);

}  // namespace numsieve::online
