#pragma once
// The main window's reminder of a new version: shown once per version (the
// version reminded of last is kept in the user's data folder), in words
// that say what the update brings and that nothing stops working without it.

#include <filesystem>
#include <string>

#include "common/result.h"

namespace numsieve::online {

inline constexpr const char* kRemindedFileName = "update-reminded";

// The reminder's text for `latest_version` (OK leads to " 产品展区 ").
std::string showcase_upgrade_text(const std::string& latest_version);

// The version reminded of last; "" when none was (or the record is damaged).
std::string reminded_version(const std::filesystem::path& data_folder);

// True when `latest` is an update of `current` that the player has not been
// reminded of: newer than `reminded` ("" is smallest).
bool should_remind(const std::string& latest, const std::string& current,
                   const std::string& reminded);

// Records `version` as reminded of ("<version>\n", written atomically: a
// failure leaves the old record).
Result<Done> remember_reminded(const std::filesystem::path& data_folder,
                               const std::string& version);

}  // namespace numsieve::online
