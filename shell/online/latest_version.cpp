#include "shell/online/latest_version.h"

#include "online/daily_file.h"
#include "online/settings.h"

namespace numsieve::shell {

std::string read_latest_version(const std::filesystem::path& path, std::string_view password) {
  const Result<online::DailyRecord> read = online::read_daily_file(path, password);
  if (!read.ok()) return {};
  const online::DailyRecord& record = read.value();
  auto it = record.find(online::daily_fields::kLatestVersion);
  return it == record.end() ? std::string{} : it->second;
}

std::string read_latest_version_at_start(const std::filesystem::path& data_folder) {
  online::Settings settings;
  // A settings file that cannot be read keeps the built-in values; the
  // daily file then opens or not with those.
  (void)settings.load(online::default_settings_path());
  return read_latest_version(data_folder / "daynews.dat",
                             settings.get(online::SettingKey::daily_file_password));
}

}  // namespace numsieve::shell
