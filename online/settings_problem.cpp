/*
 * Turns a SettingsProblem into one English or Chinese message, or into an Error. Both wordings
 * switch on the fault: file-level faults name only the path, while line faults start with a prefix
 * built from path and line number. No wording includes a setting's value, because the problem
 * carries none. settings_error keeps the problem inside the Error with its OS error number.
 */
#include "online/settings_problem.h"

#include "common/storage_problem.h"

namespace numsieve::online {
namespace {

std::string where(const SettingsProblem& p) { return p.path + ":" + std::to_string(p.line) + ": "; }

std::string where_chinese(const SettingsProblem& p) {
  return "设置文件“" + p.path + "”第 " + std::to_string(p.line) + " 行：";
}

// os_error 0 means no system error was recorded, so a general "cannot be read" phrase stands in
// for the errno text.
std::string why_unreadable(const SettingsProblem& p) {
  return p.os_error != 0 ? errno_chinese(p.os_error) : std::string("无法读取");
}

}  // namespace

std::string english(const SettingsProblem& p) {
  switch (p.fault) {
    case SettingsFault::cannot_read: return "cannot read settings file " + p.path;
    case SettingsFault::skipped_layer:
      return p.path + ": cannot be read (cannot read settings file " + p.path + "), skipped";
    case SettingsFault::no_equals: return where(p) + "no '=' in line, ignored";
    case SettingsFault::not_utf8: return where(p) + p.key + " is not UTF-8 text, ignored";
    case SettingsFault::unknown_key: return where(p) + "unknown key '" + p.key + "', ignored";
    case SettingsFault::not_host_port: return where(p) + p.key + " is not host[:port], ignored";
    case SettingsFault::not_public_key:
      return where(p) + p.key + " is not 64 hexadecimal digits, ignored";
    case SettingsFault::not_on_off: return where(p) + p.key + " is not on or off, ignored";
    case SettingsFault::empty_secret: return where(p) + p.key + " is empty, ignored";
  }
  // Each enumerator returns above, so only a value outside the enum gets here. Without a default
  // label, compilers can warn when a new fault has no wording.
  return {};
}

std::string chinese(const SettingsProblem& p) {
  const std::string key = "“" + p.key + "”";
  switch (p.fault) {
    case SettingsFault::cannot_read:
      return "无法读取设置文件“" + p.path + "”：" + why_unreadable(p) + "。";
    case SettingsFault::skipped_layer:
      return "设置文件“" + p.path + "”无法读取（" + why_unreadable(p) + "），其中的设置没有生效。";
    case SettingsFault::no_equals: return where_chinese(p) + "这一行没有“=”，已忽略。";
    case SettingsFault::not_utf8:
      return where_chinese(p) + "设置项" + key + "的值不是 UTF-8 文字（或含有控制字符），已忽略。";
    case SettingsFault::unknown_key:
      return where_chinese(p) + "没有名为" + key + "的设置项，已忽略。";
    case SettingsFault::not_host_port:
      return where_chinese(p) + "设置项" + key +
             "的值不是服务器地址（主机名或网络地址，可带端口号），已忽略。";
    case SettingsFault::not_public_key:
      return where_chinese(p) + "设置项" + key + "的值不是 64 位十六进制数字，已忽略。";
    case SettingsFault::not_on_off:
      return where_chinese(p) + "设置项" + key + "的值应为“on”或“off”，已忽略。";
    case SettingsFault::empty_secret:
      return where_chinese(p) + "设置项" + key + "的值是空的，已忽略。";
  }
  return {};
}

Error settings_error(SettingsProblem p) {
  // Copied out before the move: the order in which arguments are evaluated is unspecified, so p
  // must not be read beside std::move(p).
  const int err = p.os_error;
  return problem_error(ErrorCode::io, std::move(p), err);
}

}  // namespace numsieve::online
