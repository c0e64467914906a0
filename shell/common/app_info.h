#pragma once
// Build constants of the program: its version, the edition and the texts the
// edition selects. The main window's own caption does not depend on it.

#include <QString>
#include <filesystem>

#include "common/app_paths.h"

namespace numsieve::shell {

// 0 or 1; this build is edition 1.
inline constexpr int kEdition = 1;

QString current_version();  // "V3.63"
QString edition_word();     // brand word of the edition ("明策通" for edition 1)
QString product_title();    // "明策通数码精筛" for edition 1
QString main_caption();     // "云算子选号缩水" in both editions

// Where this run keeps its files (common/app_paths.h), decided once from the
// folder of the executable.
const AppFolders& app_folders();
QString folder_text(const std::filesystem::path& folder);

}  // namespace numsieve::shell
