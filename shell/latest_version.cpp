#include "shell/latest_version.h"

#ifdef NUMSIEVE_HAVE_ONLINE
#include "online/daily_file.h"
#include "online/settings.h"
#endif

namespace numsieve::shell {

std::string read_latest_version(const std::filesystem::path& program_folder) {
#ifdef NUMSIEVE_HAVE_ONLINE
  online::Settings settings;
  // A missing settings file keeps the built-in defaults; an unreadable one
  // does too (the daily file then simply does not open).
  (void)settings.load(online::default_settings_path());
  online::DailyRecord record;
  const online::Status st =
      online::read_daily_file(program_folder / "daynews.dat",
                              settings.get(online::SettingKey::daily_file_password), record);
  if (!st.ok()) return {};
  auto it = record.find(online::daily_fields::kLatestVersion);
  return it == record.end() ? std::string{} : it->second;
#else
  (void)program_folder;
  return {};
#endif
}

}  // namespace numsieve::shell
