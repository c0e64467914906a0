/*
 * Words a StorageProblem in English or Chinese and wraps one in an Error. A sentence is put
 * together from a phrase for the action, the path and a reason picked by switching on the fault.
 * Only the system fault looks at os_error: the Chinese side searches a fixed table for it, the
 * English side asks strerror. storage_error chooses between the codes input and io from the fault
 * and the action, then hands the problem itself on to problem_error.
 */
#include "common/storage_problem.h"

#include <cerrno>
#include <cstring>

#include "common/os_errors.h"

namespace numsieve {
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

// Each phrase ends in a space because the path is appended straight after it. The Chinese phrases
// need none, as chinese() sets the path in quotation marks.
const char* action_english(StorageAction a) {
  switch (a) {
    case StorageAction::open: return "cannot open ";
    case StorageAction::read: return "cannot read ";
    case StorageAction::create: return "cannot create ";
    case StorageAction::write: return "cannot write ";
    case StorageAction::create_folder: return "cannot create the folder ";
  }
  // Reached only by a value that is no enumerator. Without a default label the compiler can warn
  // when a new action has no case.
  return "";
}

const char* action_chinese(StorageAction a) {
  switch (a) {
    case StorageAction::open: return "无法打开文件";
    case StorageAction::read: return "无法读取文件";
    case StorageAction::create: return "无法创建文件";
    case StorageAction::write: return "无法写入文件";
    case StorageAction::create_folder: return "无法创建文件夹";
  }
  return "";
}

}  // namespace

// A linear search in which the first matching row wins. ENOSPC gives 磁盘空间不足; a number with no row,
// say 9999, gives 系统错误（代码 9999）.
std::string errno_chinese(int err) {
  for (const Reason& r : kReasons)
    if (r.err == err) return r.text;
  return "系统错误（代码 " + std::to_string(err) + "）";
}

std::string english(const StorageProblem& p) {
  switch (p.fault) {
    case StorageFault::system: {
      // The problem's own words come first, then the system's text, then nothing. With neither,
      // the sentence ends at the path, as in "cannot read a.txt". strerror's text is copied at
      // once, since a later call may overwrite its buffer.
      std::string why = !p.english_reason.empty() ? p.english_reason
                        : p.os_error != 0         ? std::string(std::strerror(p.os_error))
                                                  : std::string();
      return action_english(p.action) + p.path + (why.empty() ? "" : ": " + why);
    }
    case StorageFault::symbolic_link:
      return action_english(p.action) + p.path + ": it is a symbolic link";
    case StorageFault::not_a_regular_file:
      // A read names the file first, as it always has.
      if (p.action == StorageAction::open || p.action == StorageAction::read)
        return p.path + " is not a regular file";
      return action_english(p.action) + p.path + ": not a regular file";
    case StorageFault::not_a_file_name:
      return action_english(p.action) + p.path + ": not a file name";
    case StorageFault::larger_than:
      // The action is not mentioned here: a limit of 1024 gives "a.txt is larger than 1024 bytes"
      // whatever was tried.
      return p.path + " is larger than " + std::to_string(p.limit) + " bytes";
  }
  return {};
}

std::string chinese_reason(const StorageProblem& p) {
  switch (p.fault) {
    case StorageFault::system: return p.os_error != 0 ? errno_chinese(p.os_error) : "系统错误";
    case StorageFault::symbolic_link: return "这是一个符号链接，程序不经链接写入文件";
    case StorageFault::not_a_regular_file:
      return p.action == StorageAction::open || p.action == StorageAction::read
                 ? "这不是普通文件（而是文件夹、设备或管道），程序不读取它"
                 : "这不是普通文件（而是设备、管道或文件夹），程序不向它写入";
    case StorageFault::not_a_file_name: return "文件名无效";
    case StorageFault::larger_than: return "文件太大（最多 " + std::to_string(p.limit) + " 字节）";
  }
  return {};
}

// The closing 。 is added here and not in chinese_reason, so that a reason can also stand inside
// another sentence.
std::string chinese(const StorageProblem& p) {
  return std::string(action_chinese(p.action)) + "“" + p.path + "”：" + chinese_reason(p) + "。";
}

Error storage_error(StorageProblem p) {
  // A symbolic link is not counted here, so it gets io just as a system failure does.
  const bool refused = p.fault == StorageFault::not_a_regular_file ||
                       p.fault == StorageFault::not_a_file_name ||
                       p.fault == StorageFault::larger_than;
  // The refusals of a write keep the code they have always had (io), so a
  // caller that tells storage failures apart sees no change.
  const bool input =
      refused && !(p.action == StorageAction::write && p.fault == StorageFault::not_a_regular_file);
  // Copied out before the call: the order in which arguments are evaluated is not fixed, and one
  // of them moves from p.
  const int err = p.os_error;
  return problem_error(input ? ErrorCode::input : ErrorCode::io, std::move(p), err);
}

// The fault is left at its default, system, so err supplies the reason.
Error storage_error(StorageAction action, const std::string& path, int err) {
  StorageProblem p;
  p.action = action;
  p.path = path;
  p.os_error = err;
  return storage_error(std::move(p));
}

}  // namespace numsieve
