#include "results/saved_file.h"

#include <cstring>

#include "common/atomic_file.h"
#include "common/gbk.h"

namespace numsieve::results {

std::string english(const SaveProblem& p) {
  return "the report cannot be saved as GBK" + (p.encoding ? ": " + english(*p.encoding) : "");
}

std::string chinese(const SaveProblem& p) {
  return "报告无法存成 GBK 文本" + (p.encoding ? "：" + chinese(*p.encoding) : "");
}

std::string creating_layout(std::string_view report, std::string_view time,
                            std::string_view version) {
  std::string s = "云算子数码精筛工具   ";
  s += version;
  s += " 版\r\n\r\n";
  s += time;
  s += "\r\n";
  s += report;
  s += "\r\n";
  return s;
}

std::string appending_layout(std::string_view report, std::string_view time) {
  std::string s = "\r\n";
  s += time;
  s += "\r\n";
  s += report;
  return s;
}

std::string to_crlf(std::string_view text) {
  const std::size_t n = text.size();
  const char* data = text.data();
  std::size_t lone = 0;
  for (const char* p = data;
       (p = static_cast<const char*>(std::memchr(p, '\n', n - static_cast<std::size_t>(p - data))));
       ++p)
    if (p == data || p[-1] != '\r') ++lone;
  for (const char* p = data;
       (p = static_cast<const char*>(std::memchr(p, '\r', n - static_cast<std::size_t>(p - data))));
       ++p)
    if (p + 1 == data + n || p[1] != '\n') ++lone;
  if (lone == 0) return std::string(text);
  std::string out(n + lone, '\0');
  char* o = out.data();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = data[i];
    if (c == '\r' || c == '\n') {
      *o++ = '\r';
      *o++ = '\n';
      if (c == '\r' && i + 1 < n && data[i + 1] == '\n') ++i;
    } else {
      *o++ = c;
    }
  }
  return out;
}

Result<SaveKind> save_report(const std::filesystem::path& path, std::string_view report,
                             const LocalTime& now) {
  const std::string time = time_text(now);
  const std::string body = to_crlf(report);
  // Both layouts are converted up front: which one is written is only known
  // once the file is (or is not) created, and nothing may be written when the
  // text cannot be converted.
  const auto not_gbk = [](const Error& e) {
    SaveProblem p;
    if (const auto* inner = e.problem_as<EncodingProblem>()) p.encoding = *inner;
    return problem_error(ErrorCode::encoding, std::move(p));
  };
  auto created = utf8_to_gbk(creating_layout(body, time));
  if (!created) return not_gbk(created.error());
  auto appended = utf8_to_gbk(appending_layout(body, time));
  if (!appended) return not_gbk(appended.error());

  // Created in one step when no file of that name exists (a file appearing
  // between a check and the creation is never truncated); otherwise added at
  // the end. A failure leaves the file exactly as it was.
  auto saved = append_to_file(path, appended.value(), created.value());
  if (!saved) return saved.error();
  return *saved == AppendOutcome::created ? SaveKind::created : SaveKind::appended;
}

}  // namespace numsieve::results
