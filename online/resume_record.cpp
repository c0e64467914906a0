#include "online/resume_record.h"

#include <charconv>
#include <system_error>

#include "common/atomic_file.h"
#include "common/file_bytes.h"

namespace numsieve::online {

namespace {
constexpr std::string_view kValidatorKey = "validator=";
constexpr std::string_view kTotalKey = "total=";
constexpr int64_t kMaxRecordBytes = 1024;
}  // namespace

std::filesystem::path resume_record_path(const std::filesystem::path& local) {
  std::filesystem::path record = local;
  record += ".resume";
  return record;
}

std::string format_resume_record(const ResumeRecord& record) {
  return std::string(kValidatorKey) + record.validator + "\n" + std::string(kTotalKey) +
         std::to_string(record.total) + "\n";
}

std::optional<ResumeRecord> parse_resume_record(std::string_view text) {
  const auto line_end = text.find('\n');
  if (line_end == std::string_view::npos || text.substr(0, kValidatorKey.size()) != kValidatorKey)
    return std::nullopt;
  ResumeRecord record;
  record.validator =
      std::string(text.substr(kValidatorKey.size(), line_end - kValidatorKey.size()));
  std::string_view rest = text.substr(line_end + 1);
  if (rest.substr(0, kTotalKey.size()) != kTotalKey || rest.empty() || rest.back() != '\n')
    return std::nullopt;
  rest = rest.substr(kTotalKey.size(), rest.size() - kTotalKey.size() - 1);
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), record.total);
  if (ec != std::errc() || end != rest.data() + rest.size() || record.total <= 0 ||
      rest.front() == '0' || record.validator.empty())
    return std::nullopt;
  return record;
}

std::optional<ResumeRecord> read_resume_record(const std::filesystem::path& local) {
  const Result<std::string> bytes = read_file_bytes(resume_record_path(local), kMaxRecordBytes);
  if (!bytes) return std::nullopt;
  return parse_resume_record(*bytes);
}

Result<Done> write_resume_record(const std::filesystem::path& local, const ResumeRecord& record) {
  return write_file_atomically(resume_record_path(local), format_resume_record(record));
}

void remove_resume_record(const std::filesystem::path& local) {
  std::error_code ec;
  std::filesystem::remove(resume_record_path(local), ec);
}

}  // namespace numsieve::online
