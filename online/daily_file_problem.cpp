/*
 * Turns a DailyFileProblem into one message, in English or in Chinese. Each of the two public
 * functions switches on the fault and reads just the fields that belong to it, so a field left
 * unset matters only when its fault uses it. For a foreign layout the private helpers supply the
 * noun for the object found. Nothing is kept between calls.
 */
#include "online/daily_file_problem.h"

namespace numsieve::online {
namespace {

// An empty path yields no quotes at all, so the sentence around it still closes up. The path may
// also be a web address: the updater's run_check puts the download address there before it asks
// for the Chinese text.
std::string named(const std::string& path) { return path.empty() ? "" : "“" + path + "”"; }

const char* object_english(DailyObject o) {
  switch (o) {
    case DailyObject::table: return "a table";
    case DailyObject::view: return "a view";
    case DailyObject::trigger: return "a trigger";
    case DailyObject::index: return "an index";
    case DailyObject::virtual_table: return "a virtual table";
    case DailyObject::column: return "a column";
    case DailyObject::other: return "an entry";
  }
  // Reached only by a value outside the enumerators. It must stay a real string, since the callers
  // append the result to a std::string, where a null pointer would be undefined behaviour.
  return "";
}

const char* object_chinese(DailyObject o) {
  switch (o) {
    case DailyObject::table: return "表";
    case DailyObject::view: return "视图";
    case DailyObject::trigger: return "触发器";
    case DailyObject::index: return "索引";
    case DailyObject::virtual_table: return "虚拟表";
    case DailyObject::column: return "列";
    case DailyObject::other: return "对象";
  }
  return "";
}

}  // namespace

std::string english(const DailyFileProblem& p) {
  switch (p.fault) {
    case DailyFault::no_password: return "no daily_file_password configured";
    case DailyFault::missing: return "no daily file at " + p.path;
    case DailyFault::no_library: return "SQLCipher cannot be loaded";
    case DailyFault::cannot_open: return "cannot open " + p.path;
    case DailyFault::cannot_set_key: return "cannot set the key";
    case DailyFault::wrong_key: return "the daily file does not open with this key";
    case DailyFault::no_table: return "the daily file has no table daynews";
    case DailyFault::no_record: return "the daily file holds no record";
    case DailyFault::unknown_field: return "unknown field '" + p.field + "'";
    case DailyFault::cannot_create_table: return "cannot create the table: " + p.english_reason;
    case DailyFault::cannot_store: return "cannot store the record: " + p.english_reason;
    case DailyFault::too_large:
      return "the daily file is larger than " + std::to_string(p.limit) + " bytes: " + p.path;
    case DailyFault::foreign_layout:
      // The explicit std::string is needed because two character pointers cannot be added. A view
      // daynews gives "the daily file holds a view 'daynews' the program does not write: " and
      // then the path.
      return std::string("the daily file holds ") + object_english(p.object) + " '" + p.field +
             "' the program does not write: " + p.path;
    case DailyFault::too_slow:
      return "reading the daily file took longer than " + std::to_string(p.limit) +
             " ms: " + p.path;
    case DailyFault::stopped: return "reading the daily file was stopped: " + p.path;
  }
  return {};
}

std::string chinese(const DailyFileProblem& p) {
  switch (p.fault) {
    case DailyFault::no_password:
      return "没有配置今日信息文件的密码（设置项“daily_file_password”），无法读写今日信息。";
    case DailyFault::missing: return "今日信息文件" + named(p.path) + "不存在。";
    case DailyFault::no_library:
      // The full stop is added here, so detail has to come without one.
      return p.detail.empty() ? "无法载入读写今日信息文件所需的库。" : p.detail + "。";
    case DailyFault::cannot_open: return "无法打开今日信息文件" + named(p.path) + "。";
    case DailyFault::cannot_set_key: return "无法为今日信息文件" + named(p.path) + "设置密码。";
    case DailyFault::wrong_key:
      return "今日信息文件" + named(p.path) + "无法打开：密码不符，或者它不是今日信息文件。";
    case DailyFault::no_table:
      return "文件" + named(p.path) + "不是今日信息文件：其中没有今日信息表。";
    case DailyFault::no_record: return "今日信息文件" + named(p.path) + "中没有任何记录。";
    case DailyFault::unknown_field: return "今日信息中没有“" + p.field + "”这一项。";
    case DailyFault::cannot_create_table:
      // SQLite's English reason is left out here and in cannot_store; only english() carries it.
      return "无法在今日信息文件" + named(p.path) + "中建立今日信息表。";
    case DailyFault::cannot_store: return "无法把今日信息写入文件" + named(p.path) + "。";
    case DailyFault::too_large:
      return "文件" + named(p.path) + "超过 " + std::to_string(p.limit) +
             " 字节，不是今日信息文件，没有读取。";
    case DailyFault::foreign_layout:
      return "文件" + named(p.path) + "中有本软件不写的" + object_chinese(p.object) + "“" +
             p.field + "”，不是本软件使用的今日信息文件，没有读取。";
    case DailyFault::too_slow:
      return "读取今日信息文件" + named(p.path) + "超过了 " + std::to_string(p.limit) +
             " 毫秒，已放弃。";
    case DailyFault::stopped: return "读取今日信息文件" + named(p.path) + "已停止。";
  }
  // A new fault needs a case in both switches: with an empty text, the updater's tell_refusal
  // would put no refusal on the page.
  return {};
}

}  // namespace numsieve::online
