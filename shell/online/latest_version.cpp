/*
 * Looks up one field of the stored daily file for the welcome window, with every failure folded
 * into an empty string, so the caller has a single case to handle and no error to report.
 */
#include "shell/online/latest_version.h"

#include "online/daily_file.h"
#include "online/daily_info.h"
#include "online/settings.h"

namespace numsieve::shell {

std::string read_latest_version(const std::filesystem::path& path, std::string_view password,
                                const std::atomic<bool>* stop) {
  online::DailyReadLimits limits;
  limits.stop = stop;
  const Result<online::DailyRecord> read = online::read_daily_file(path, password, limits);
  if (!read.ok()) return {};
  const online::DailyRecord& record = read.value();
  auto it = record.find(online::daily_fields::kLatestVersion);
  // The stored text is not returned as it stands but goes through checked_latest_version; a record
  // without the field looks the same as an unreadable file.
  return it == record.end() ? std::string{} : online::checked_latest_version(it->second);
}

std::string read_latest_version_at_start(const std::filesystem::path& data_folder,
                                         const std::atomic<bool>& stop) {
  // The same layers as the online half reads (its warnings are printed
  // there, once).
  const online::Settings settings = online::load_layered_settings(online::settings_environment());
  return read_latest_version(data_folder / "daynews.dat",
                             settings.get(online::SettingKey::daily_file_password), &stop);
}

}  // namespace numsieve::shell
