/*
 * Words one store problem twice, as a short English message and as full Chinese sentences, and
 * wraps it into an error with its code and system number. The fault picks the sentence and decides
 * which other fields of the problem are read; the small helpers supply the bracketed part about a
 * schema, a draw or a record. A new fault therefore needs a case in both languages and a decision
 * in store_error about its code.
 */
#include "history/store_problem.h"

#include <cstring>

#include "history/text_join.h"

namespace numsieve::history {
namespace {

// The switch has no default, so a compiler that warns about unhandled enumerators can point here
// when one is added. The return after it serves values outside the enumeration; the other switches
// here follow the same pattern.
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

// The article is part of the text because the result is set straight into a sentence, as in: it
// holds the trigger "x".
const char* object_english(SchemaObject o) {
  switch (o) {
    case SchemaObject::table: return "the table";
    case SchemaObject::virtual_table: return "the virtual table";
    case SchemaObject::view: return "the view";
    case SchemaObject::trigger: return "the trigger";
    case SchemaObject::index: return "the index";
  }
  return "";
}

const char* object_chinese(SchemaObject o) {
  switch (o) {
    case SchemaObject::table: return "表";
    case SchemaObject::virtual_table: return "虚拟表";
    case SchemaObject::view: return "视图";
    case SchemaObject::trigger: return "触发器";
    case SchemaObject::index: return "索引";
  }
  return "";
}

std::string quoted(std::string_view s) { return join("\"", s, "\""); }

// The column is read only for the two column mismatches; the other cases name just the object or
// table.
std::string schema_english(const SchemaProblem& s) {
  switch (s.mismatch) {
    case SchemaMismatch::extra_object:
      return join("it holds ", object_english(s.object), " ", quoted(s.name),
                  ", which this program never makes");
    case SchemaMismatch::missing_table: return join("the table ", quoted(s.name), " is missing");
    case SchemaMismatch::extra_column:
      return join("the table ", quoted(s.name), " has a column ", quoted(s.column),
                  " this program does not write");
    case SchemaMismatch::missing_column:
      return join("the table ", quoted(s.name), " lacks the column ", quoted(s.column));
    case SchemaMismatch::other_definition:
      return join("the table ", quoted(s.name), " is defined otherwise than this program does");
  }
  return {};
}

std::string schema_chinese(const SchemaProblem& s) {
  switch (s.mismatch) {
    case SchemaMismatch::extra_object:
      return join("其中有", object_chinese(s.object), "“", s.name, "”，本程序从不建立它");
    case SchemaMismatch::missing_table: return join("缺少表“", s.name, "”");
    case SchemaMismatch::extra_column: return join("表“", s.name, "”多出一列“", s.column, "”");
    case SchemaMismatch::missing_column: return join("表“", s.name, "”缺少一列“", s.column, "”");
    case SchemaMismatch::other_definition: return join("表“", s.name, "”的定义与本程序写的不同");
  }
  return {};
}

// When the issue itself is the bad value, it is what gets quoted and the value field is not read.
// In the other cases the issue only says which draw is meant, so it stands unquoted and the value
// is quoted.
std::string row_english(const RowProblem& r) {
  switch (r.column) {
    case RowColumn::issue: return join("issue ", quoted(r.issue));
    case RowColumn::number: return join("issue ", r.issue, ": number ", quoted(r.value));
    case RowColumn::date: return join("issue ", r.issue, ": date ", quoted(r.value));
    case RowColumn::origin: return join("issue ", r.issue, ": origin ", quoted(r.value));
    case RowColumn::test_number: return join("issue ", r.issue, ": test number ", quoted(r.value));
  }
  return {};
}

// Unlike the English text, most of these also state the form that was expected, so the reader can
// correct the source of the draws.
std::string row_chinese(const RowProblem& r) {
  switch (r.column) {
    case RowColumn::issue: return join("期号“", r.issue, "”不是正整数");
    case RowColumn::number:
      return join("第 ", r.issue, " 期的开奖号“", r.value, "”不是 000 到 999 之间的号码");
    case RowColumn::date:
      return join("第 ", r.issue, " 期的日期“", r.value, "”不是“年-月-日”形式的日期");
    case RowColumn::origin: return join("第 ", r.issue, " 期的来源“", r.value, "”无法识别");
    case RowColumn::test_number:
      return join("第 ", r.issue, " 期的试机号“", r.value, "”不是 000 到 999 之间的号码");
  }
  return {};
}

const char* record_column_english(RecordColumn c) {
  switch (c) {
    case RecordColumn::lottery: return "lottery";
    case RecordColumn::issue: return "issue";
    case RecordColumn::play: return "play";
    case RecordColumn::multiple: return "multiple";
    case RecordColumn::numbers: return "numbers";
    case RecordColumn::cost: return "cost";
    case RecordColumn::settlement: return "settlement";
    case RecordColumn::text: return "text";
    case RecordColumn::day: return "day";
  }
  return "";
}

const char* record_column_chinese(RecordColumn c) {
  switch (c) {
    case RecordColumn::lottery: return "彩种";
    case RecordColumn::issue: return "期号";
    case RecordColumn::play: return "玩法";
    case RecordColumn::multiple: return "倍数";
    case RecordColumn::numbers: return "号码";
    case RecordColumn::cost: return "投入";
    case RecordColumn::settlement: return "结算";
    case RecordColumn::text: return "文字";
    case RecordColumn::day: return "日期";
  }
  return "";
}

// The id locates the row and the quoted value is what was found there, for example: bet 12:
// multiple "x".
std::string record_english(const RecordProblem& r) {
  const char* what = r.table == RecordTable::bets ? "bet " : "recommendation ";
  return join(what, r.id, ": ", record_column_english(r.column), " ", quoted(r.value));
}

// Does not say which table the record is in, because chinese() names the kind of record just
// before inserting this.
std::string record_chinese(const RecordProblem& r) {
  return join("第 ", r.id, " 条的", record_column_chinese(r.column), "“", r.value, "”无法识别");
}

// Rounds up to whole seconds, so a short positive budget never reads as 0: 1 ms gives 1, 1500
// gives 2, and 2000 stays 2.
std::string seconds(int ms) { return std::to_string((ms + 999) / 1000); }

constexpr std::string_view kDamagedAdvice =
    "the history database is damaged and was left as it is (restore it from a copy, or move it "
    "aside and import the draws again)";

}  // namespace

// The cases build a phrase without a closing full stop, whereas the Chinese sentences built below
// bring their own. Fields that a fault does not use are left out instead of being printed empty.
std::string english(const StoreProblem& p) {
  switch (p.fault) {
    case StoreFault::no_place: return "no place for the history database (HOME is not set)";
    // Here the detail is the whole message, so whoever reports a missing library must fill it in.
    case StoreFault::library_missing: return p.detail;
    case StoreFault::no_folder: {
      // SQLite's or the caller's own words are preferred; the system's text for the error number
      // is the fallback. It is copied into a string because strerror may reuse its buffer on a
      // later call.
      const std::string why = !p.storage.english_reason.empty()
                                  ? p.storage.english_reason
                                  : std::string(std::strerror(p.storage.os_error));
      return join("cannot create ", p.storage.path, ": ", why);
    }
    case StoreFault::not_a_store: return join(p.path, ": not a history database (", p.detail, ")");
    case StoreFault::newer_schema:
      return join(p.path, ": written by a newer version (schema ", std::to_string(p.version), ")");
    // The advice comes before the detail, so what the reader can do is not buried behind the
    // technical finding.
    case StoreFault::damaged:
      return join(action_english(p.storage.action), " ", p.path, ": ", kDamagedAdvice, " - ",
                  p.detail);
    case StoreFault::unexpected_schema:
      return join(p.path, ": not a history database of this program (", schema_english(p.schema),
                  ")");
    case StoreFault::bad_row:
      return join(p.path, ": a stored draw of ", lottery_key(p.row.lottery), " is out of range (",
                  row_english(p.row), ")");
    case StoreFault::bad_record:
      return join(p.path, ": a stored ",
                  p.record.table == RecordTable::bets ? "bet" : "recommendation",
                  " is out of range (", record_english(p.record), ")");
    case StoreFault::too_slow:
      return join(action_english(p.storage.action), " ", p.path, ": a statement ran longer than ",
                  seconds(p.budget_ms), " s and was stopped (the file was left as it is)");
    // Calls the overload for a storage problem, not this function again.
    case StoreFault::storage: return english(p.storage);
  }
  return {};
}

// Says less than the English text on purpose of the shorter sentence: the detail of a damaged or
// foreign file and the schema number of a newer one appear only in english().
std::string chinese(const StoreProblem& p) {
  switch (p.fault) {
    case StoreFault::no_place: return "找不到存放开奖记录的地方：没有设置 HOME（用户的主文件夹）。";
    case StoreFault::library_missing: return join("无法打开开奖记录：", p.detail, "。");
    case StoreFault::no_folder:
      return join("无法创建存放开奖记录的文件夹“", p.storage.path, "”：", chinese_reason(p.storage),
                  "。");
    // Both faults share one sentence that allows for either cause, so the text alone does not tell
    // them apart.
    case StoreFault::not_a_store:
    case StoreFault::newer_schema:
      return join("“", p.path, "”不是本程序的开奖记录文件（或由更新的版本写成），程序没有改动它。");
    case StoreFault::damaged:
      return join("开奖记录文件“", p.path,
                  "”已损坏，程序没有改动它。请用备份替换这个文件，"
                  "或把它改名移开后重新导入开奖。");
    case StoreFault::unexpected_schema:
      return join("“", p.path, "”不是本程序的开奖记录文件（", schema_chinese(p.schema),
                  "），程序没有读取也没有改动它。");
    case StoreFault::bad_row:
      return join("开奖记录“", p.path, "”中有一期", lottery_name(p.row.lottery), "超出范围（",
                  row_chinese(p.row), "），程序没有改动它。");
    case StoreFault::bad_record:
      return join("开奖记录“", p.path, "”中有一条",
                  p.record.table == RecordTable::bets ? "投注记录" : "推荐记录", "超出范围（",
                  record_chinese(p.record), "），程序没有改动它。");
    case StoreFault::too_slow:
      // Only a write is worded as writing; opening, creating and reading all come out as reading.
      return join(p.storage.action == StorageAction::write ? "写入" : "读取", "开奖记录“", p.path,
                  "”超过 ", seconds(p.budget_ms), " 秒仍未完成，已经停下，程序没有改动它。");
    case StoreFault::storage: return chinese(p.storage);
  }
  return {};
}

// Makes raw stored bytes printable on one line. Bytes outside printable ASCII become \xHH, so a
// line break shows as \x0A and a UTF-8 character as several escapes. The result is plain ASCII and
// at most 163 characters: 40 bytes at four each, plus the dots.
std::string shown_value(std::string_view raw) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  constexpr std::size_t kMost = 40;
  std::string out;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    // The limit counts input bytes, not output characters, and is tested before the byte is added.
    // A value of exactly 40 bytes is thus shown whole without dots, while one of 41 loses its last
    // byte.
    if (i == kMost) {
      out += "...";
      break;
    }
    const auto c = static_cast<unsigned char>(raw[i]);
    if (c >= 0x20 && c < 0x7F) {
      out += char(c);
    } else {
      out += "\\x";
      // The high four bits come first, then the low four: 0xE5 gives E and 5.
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// Only a storage fault has a system reason to put into the note about reading without writing. For
// any other fault the full sentence from chinese() already explains the matter and is returned
// unchanged.
std::string read_only_note(const StoreProblem& why) {
  if (why.fault != StoreFault::storage) return chinese(why);
  return join("开奖记录“", why.storage.path, "”只能读取，不能写入：", chinese_reason(why.storage),
              "。可以回测，但不能导入开奖。");
}

// Faults that lie in what the file contains count as input errors. The rest, including a damaged
// file, a statement over its budget and a missing library, count as io.
Error store_error(StoreProblem p) {
  const bool input = p.fault == StoreFault::not_a_store || p.fault == StoreFault::newer_schema ||
                     p.fault == StoreFault::unexpected_schema || p.fault == StoreFault::bad_row ||
                     p.fault == StoreFault::bad_record;
  const bool system = p.fault == StoreFault::storage || p.fault == StoreFault::no_folder;
  // Read before the call below, which hands p over by move: arguments have no fixed order of
  // evaluation, so reading p among them could find it emptied. Faults without a system cause
  // report 0, whatever the field holds.
  const int err = system ? p.storage.os_error : 0;
  return problem_error(input ? ErrorCode::input : ErrorCode::io, std::move(p), err);
}

}  // namespace numsieve::history
