#include "shell/common/failure_text.h"

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "common/os_errors.h"
#include "common/storage_problem.h"
#include "shell/common/text_bridge.h"

namespace numsieve::shell {
namespace {

struct Reason {
  int err;
  const char* text;
};

// The reasons a user can act on; anything else is named by its number.
constexpr Reason kReasons[] = {
    {EACCES, "没有权限"},
    {EPERM, "操作不被允许"},
    {ENOENT, "文件或文件夹不存在"},
    {ENOTDIR, "路径中有一项不是文件夹"},
    {EISDIR, "这是一个文件夹"},
    {EROFS, "磁盘是只读的"},
    {ENOSPC, "磁盘空间不足"},
#ifdef EDQUOT
    {EDQUOT, "超出磁盘配额"},
#endif
    {EEXIST, "文件已存在"},
    {ENAMETOOLONG, "文件名太长"},
    {EMFILE, "打开的文件太多"},
    {ENFILE, "打开的文件太多"},
    {EIO, "读写设备出错"},
    {EBUSY, "文件正被使用"},
    {ETXTBSY, "文件正被使用"},
    {EINVAL, "文件名无效"},
    {EFBIG, "文件太大"},
    {ELOOP, "路径中的链接太多"},
    {kDamagedFileError, "文件已损坏"},
    {EAGAIN, "文件正被使用"},
    {ENOMEM, "内存不足"},
};

struct Action {
  std::string_view prefix;  // the core's wording
  const char* text;         // what the user reads
};

constexpr Action kActions[] = {
    {"cannot create ", "无法创建文件"},
    {"cannot open ", "无法打开文件"},
    {"cannot write ", "无法写入文件"},
    {"cannot read ", "无法读取文件"},
};

}  // namespace

QString errno_text(int err);

namespace {

constexpr std::string_view kLinkRefused = "it is a symbolic link";
constexpr std::string_view kNotAFile = "not a regular file";

// The reason at the end of "ACTION PATH: REASON": the error number the core
// kept when there is one, else the system's own text matched against the
// known error numbers.
QString reason_of(std::string_view tail, int os_error) {
  if (tail == kLinkRefused) return QStringLiteral("这是一个符号链接，程序不经链接写入文件");
  if (tail == kNotAFile)
    return QStringLiteral("这不是普通文件（而是设备、管道或文件夹），程序不向它写入");
  if (os_error != 0) return errno_text(os_error);
  for (const Reason& r : kReasons)
    if (tail == std::strerror(r.err)) return QString::fromUtf8(r.text);
  return QStringLiteral("系统错误");
}

}  // namespace

QString storage_reason(const Error& error) {
  if (const auto* p = error.problem_as<StorageProblem>()) return to_q(chinese_reason(*p));
  const std::string_view m = error.message;
  const auto colon = m.rfind(": ");
  return reason_of(colon == std::string_view::npos ? std::string_view() : m.substr(colon + 2),
                   error.os_error);
}

QString errno_text(int err) {
  for (const Reason& r : kReasons)
    if (r.err == err) return QString::fromUtf8(r.text);
  return QStringLiteral("系统错误（代码 %1）").arg(err);
}

QString failure_text(const Error& error) {
  // A typed problem words itself.
  if (error.problem) {
    QString text = to_q(error.chinese());
    if (!text.endsWith(QStringLiteral("。")) && !text.endsWith(QStringLiteral("）")) &&
        !text.endsWith(QStringLiteral("！")))
      text += QStringLiteral("。");
    return text;
  }
  const std::string_view m = error.message;
  for (const Action& a : kActions) {
    if (m.substr(0, a.prefix.size()) != a.prefix) continue;
    const std::string_view rest = m.substr(a.prefix.size());
    const auto colon = rest.rfind(": ");
    const std::string_view path = colon == std::string_view::npos ? rest : rest.substr(0, colon);
    const std::string_view tail =
        colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 2);
    return QString::fromUtf8(a.text) + QStringLiteral("“") + to_q(std::string(path)) +
           QStringLiteral("”：") + reason_of(tail, error.os_error) + QStringLiteral("。");
  }
  // Messages the core writes for the window are Chinese already (an import
  // refused as not text names the byte): show their reason as it stands.
  const auto last_colon = m.rfind(": ");
  const std::string_view reason =
      last_colon == std::string_view::npos ? m : m.substr(last_colon + 2);
  const bool chinese = std::any_of(reason.begin(), reason.end(),
                                   [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; });
  if (chinese) return to_q(std::string(reason)) + QStringLiteral("。");
  switch (error.code) {
    case ErrorCode::network: return QStringLiteral("网络连接失败。");
    case ErrorCode::encoding:
      return QStringLiteral(
          "文字无法转换：内容不是 GBK 或 UTF-8 文本，或含有 GBK 无法表示的字符。");
    case ErrorCode::not_found: return QStringLiteral("找不到文件。");
    case ErrorCode::crypto: return QStringLiteral("文件无法打开：密码不符。");
    case ErrorCode::input: return QStringLiteral("内容格式不正确。");
    case ErrorCode::io: break;
  }
  return QStringLiteral("读写文件出错。");
}

QString store_failure_text(const Error& error, const QString& store_path) {
  if (error.os_error == kDamagedFileError)
    return QStringLiteral(
               "开奖记录文件“%1”已损坏，程序没有改动它。请用备份替换这个文件，"
               "或把它改名移开后重新导入开奖。")
        .arg(store_path);
  if (error.code == ErrorCode::input)
    return QStringLiteral("“%1”不是本程序的开奖记录文件（或由更新的版本写成），程序没有改动它。")
        .arg(store_path);
  return failure_text(error);
}

QString read_only_store_text(const Error& why, const QString& store_path) {
  return QStringLiteral("开奖记录“%1”只能读取，不能写入：%2。可以回测，但不能导入开奖。")
      .arg(store_path, storage_reason(why));
}

}  // namespace numsieve::shell
