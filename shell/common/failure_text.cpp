/*
 * Turns an Error into Chinese text for the message boxes. A typed problem is preferred because it
 * words itself; otherwise the error code picks a sentence, with the system error number adding a
 * reason to I/O failures. The two store functions try for a StoreProblem first and fall back to
 * failure_text.
 */
#include "shell/common/failure_text.h"

#include <cerrno>

#include "common/storage_problem.h"
#include "history/store_problem.h"
#include "shell/common/text_bridge.h"

namespace numsieve::shell {

QString errno_text(int err) { return to_q(errno_chinese(err)); }

// Returns a phrase without a closing full stop, so that a caller can place it inside a sentence.
QString storage_reason(const Error& error) {
  if (const auto* p = error.problem_as<StorageProblem>()) return to_q(chinese_reason(*p));
  return error.os_error != 0 ? errno_text(error.os_error) : QStringLiteral("系统错误");
}

QString failure_text(const Error& error) {
  // A typed problem words itself.
  if (error.problem) {
    QString text = to_q(error.chinese());
    // Adds a full stop only where no closing mark stands: “没有权限” becomes “没有权限。”, while a text
    // ending in “！” stays as it is.
    if (!text.endsWith(QStringLiteral("。")) && !text.endsWith(QStringLiteral("）")) &&
        !text.endsWith(QStringLiteral("！")))
      text += QStringLiteral("。");
    return text;
  }
  // An error without a problem (none should reach the window) is said by
  // its kind alone: its English message is never shown.
  switch (error.code) {
    case ErrorCode::network: return QStringLiteral("网络连接失败。");
    case ErrorCode::encoding:
      return QStringLiteral(
          "文字无法转换：内容不是 GBK 或 UTF-8 文本，或含有 GBK 无法表示的字符。");
    case ErrorCode::not_found: return QStringLiteral("找不到文件。");
    case ErrorCode::crypto: return QStringLiteral("文件无法打开：密码不符。");
    case ErrorCode::input: return QStringLiteral("内容格式不正确。");
    // Leaves the switch for the shared ending below, which adds the system's reason when os_error
    // is not 0.
    case ErrorCode::io: break;
  }
  return error.os_error != 0
             ? QStringLiteral("读写文件出错：") + errno_text(error.os_error) + QStringLiteral("。")
             : QStringLiteral("读写文件出错。");
}

QString store_failure_text(const Error& error) {
  if (const auto* p = error.problem_as<history::StoreProblem>()) return to_q(history::chinese(*p));
  return failure_text(error);
}

QString read_only_store_text(const Error& why) {
  if (const auto* p = why.problem_as<history::StoreProblem>())
    return to_q(history::read_only_note(*p));
  return failure_text(why);
}

}  // namespace numsieve::shell
