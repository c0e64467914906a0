/*
 * Decides whether a newer version still has to be announced, and keeps the last one announced in a
 * one-line file. What reminded_version reads there is the third argument of should_remind. Once
 * remember_reminded has stored a version, only a higher one passes that test.
 */
#include "online/update_reminder.h"

#include "common/app_paths.h"
#include "common/atomic_file.h"
#include "common/file_bytes.h"
#include "online/daily_info.h"
#include "online/update.h"

namespace numsieve::online {
namespace {

constexpr size_t kRecordMaxBytes = 256;

}  // namespace

std::string showcase_upgrade_text(const std::string& latest_version) {
  return "本软件的新版 " + latest_version +
         " 已经发布，可以在《产品展区》下载并安装。\r\n"
         "不升级也能照常使用本软件的全部功能，只是用不上新版的改进。是否现在去《产品展区》？";
}

std::string reminded_version(const std::filesystem::path& data_folder) {
  const Result<std::string> text =
      read_file_bytes(data_folder / kRemindedFileName, kRecordMaxBytes);
  // The final newline marks a complete record; without it the record counts as none, so
  // should_remind compares with "".
  if (!text || text->empty() || text->back() != '\n') return {};
  const std::string version = text->substr(0, text->size() - 1);
  return valid_version_text(version) ? version : std::string();
}

bool should_remind(const std::string& latest, const std::string& current,
                   const std::string& reminded) {
  return update_available(latest, current) && compare_versions(latest, reminded) > 0;
}

Result<Done> remember_reminded(const std::filesystem::path& data_folder,
                               const std::string& version) {
  // The folder has to exist before the record can be written into it.
  if (auto made = ensure_folder(data_folder); !made) return made;
  return write_file_atomically(data_folder / kRemindedFileName, version + "\n");
}

}  // namespace numsieve::online
