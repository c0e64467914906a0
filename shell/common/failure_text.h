#pragma once
// What the message boxes say when an operation fails: in Chinese, what
// failed and why. Every failure of the core carries a typed problem that
// words itself in Chinese (common/problem.h); nothing here reads the
// English message.

#include <QString>

#include "common/result.h"

namespace numsieve::shell {

// "无法创建文件“PATH”：没有权限。" and the like.
QString failure_text(const Error& error);

// The reason alone of a storage failure ("磁盘空间不足"), for a message that
// names the file in its own words.
QString storage_reason(const Error& error);

// The reason for a C library error number, in Chinese.
QString errno_text(int err);

// What the history pages say when the draw store fails: the store's problem
// in its own words (history/store_problem.h: a damaged store is named with
// how to recover, a file that is not a store of this program says so),
// any other failure as failure_text.
QString store_failure_text(const Error& error);

// The note of a store that could only be opened for reading (`why` as
// HistoryStore::read_only holds it): the draws are shown, imports fail.
QString read_only_store_text(const Error& why);

}  // namespace numsieve::shell
