#pragma once
// Saving the report to a text file chosen by the user. A new file gets the
// header, the time text and the report; an existing file, whoever wrote it,
// gets the report appended behind a separator line and no header. Files are
// written as GBK with CR LF line breaks and no byte-order mark.
//
// Creating layout:  "云算子数码精筛工具   V3.63 版\r\n\r\n" time "\r\n" report "\r\n"
// Appending layout: "\r\n" time "\r\n" report

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/gbk.h"
#include "common/result.h"
#include "common/version.h"
#include "results/time_text.h"

namespace numsieve::results {

// The layouts as UTF-8 text. `time` is a time text (time_text.h).
std::string creating_layout(std::string_view report, std::string_view time,
                            std::string_view version = kCurrentVersion);
std::string appending_layout(std::string_view report, std::string_view time);

// Every line break (CR LF, a lone LF as typed on Linux, a lone CR) becomes
// CR LF: saved files and the model's texts use CR LF throughout.
std::string to_crlf(std::string_view text);

enum class SaveKind { created, appended };

// A report GBK cannot hold (an emoji typed into a box): nothing is written.
// A file that cannot be written is a StorageProblem (common/storage_problem.h).
struct SaveProblem {
  std::optional<EncodingProblem> encoding;  // where the text stops being GBK
};
std::string english(const SaveProblem& p);
std::string chinese(const SaveProblem& p);

// Writes `report` (UTF-8) into `path`: creates the file with the creating
// layout when no file of that name exists, otherwise appends the appending
// layout at its end. `now` gives the time text. The whole text is converted to
// GBK before the file is touched, so a report GBK cannot hold (ErrorCode::
// encoding) leaves the file system unchanged. A file that cannot be created,
// opened or written gives ErrorCode::io naming the path.
Result<SaveKind> save_report(const std::filesystem::path& path, std::string_view report,
                             const LocalTime& now);

}  // namespace numsieve::results
