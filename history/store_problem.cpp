#include "history/store_problem.h"

#include <cstring>

#include "history/text_join.h"

namespace numsieve::history {
namespace {

const char* action_english(StorageAction a) {
  switch (a) {
    case StorageAction::open: return "cannot open";
    case StorageAction::read: return "cannot read";
    case StorageAction::create:
    case StorageAction::create_folder: return "cannot create";
    case StorageAction::write: return "cannot write";
  }
  return "";
}

constexpr std::string_view kDamagedAdvice =
    "the history database is damaged and was left as it is (restore it from a copy, or move it "
    "aside and import the draws again)";

}  // namespace

std::string english(const StoreProblem& p) {
  switch (p.fault) {
    case StoreFault::no_place: return "no place for the history database (HOME is not set)";
    case StoreFault::library_missing: return p.detail;
    case StoreFault::no_folder: {
      const std::string why = !p.storage.english_reason.empty()
                                  ? p.storage.english_reason
                                  : std::string(std::strerror(p.storage.os_error));
      return join("cannot create ", p.storage.path, ": ", why);
    }
    case StoreFault::not_a_store: return join(p.path, ": not a history database (", p.detail, ")");
    case StoreFault::newer_schema:
      return join(p.path, ": written by a newer version (schema ", std::to_string(p.version), ")");
    case StoreFault::damaged:
      return join(action_english(p.storage.action), " ", p.path, ": ", kDamagedAdvice, " - ",
                  p.detail);
    case StoreFault::storage: return english(p.storage);
  }
  return {};
}

std::string chinese(const StoreProblem& p) {
  switch (p.fault) {
    case StoreFault::no_place: return "找不到存放开奖记录的地方：没有设置 HOME（用户的主文件夹）。";
    case StoreFault::library_missing: return join("无法打开开奖记录：", p.detail, "。");
    case StoreFault::no_folder:
      return join("无法创建存放开奖记录的文件夹“", p.storage.path, "”：", chinese_reason(p.storage),
                  "。");
    case StoreFault::not_a_store:
    case StoreFault::newer_schema:
      return join("“", p.path, "”不是本程序的开奖记录文件（或由更新的版本写成），程序没有改动它。");
    case StoreFault::damaged:
      return join("开奖记录文件“", p.path,
                  "”已损坏，程序没有改动它。请用备份替换这个文件，"
                  "或把它改名移开后重新导入开奖。");
    case StoreFault::storage: return chinese(p.storage);
  }
  return {};
}

std::string read_only_note(const StoreProblem& why) {
  if (why.fault != StoreFault::storage) return chinese(why);
  return join("开奖记录“", why.storage.path, "”只能读取，不能写入：", chinese_reason(why.storage),
              "。可以回测，但不能导入开奖。");
}

Error store_error(StoreProblem p) {
  const bool input = p.fault == StoreFault::not_a_store || p.fault == StoreFault::newer_schema;
  const bool system = p.fault == StoreFault::storage || p.fault == StoreFault::no_folder;
  const int err = system ? p.storage.os_error : 0;
  return problem_error(input ? ErrorCode::input : ErrorCode::io, std::move(p), err);
}

}  // namespace numsieve::history
