// What a partial download was taken from, kept beside it as "<file>.resume":
// the remote file's validator (ETag, else Last-Modified) and its size. The
// next download sends the validator with If-Range and starts over when the
// server says the file has changed, so two versions are never joined.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"

namespace numsieve::online {

struct ResumeRecord {
  std::string validator;
  int64_t total = 0;
  friend bool operator==(const ResumeRecord&, const ResumeRecord&) = default;
};

std::filesystem::path resume_record_path(const std::filesystem::path& local);

// "validator=<v>\ntotal=<n>\n".
std::string format_resume_record(const ResumeRecord& record);
// nullopt for anything else (a record that cannot be read counts as none).
std::optional<ResumeRecord> parse_resume_record(std::string_view text);

std::optional<ResumeRecord> read_resume_record(const std::filesystem::path& local);
Result<Done> write_resume_record(const std::filesystem::path& local, const ResumeRecord& record);
void remove_resume_record(const std::filesystem::path& local);

}  // namespace numsieve::online
