#include "shell/common/file_kinds.h"

#include <QRegularExpression>
#include <QStringList>
#include <cassert>

namespace numsieve::shell {
namespace {

constexpr const char* kTextFilter = "文本文件*.txt (*.txt)";
// Schemes are saved as .numsieve (the file type the desktop knows them by);
// those saved before as .json, or under any name, still open.
constexpr const char* kSchemeFilter = "方案文件 (*.numsieve *.json)";

// The titles are those of the one common dialog of old (Qt's own, in
// Chinese), now given whether or not Qt's translations are installed.
constexpr const char* kSaveTitle = "另存为";
constexpr const char* kOpenTitle = "打开";

// A report, or the numbers it lists one bet a line, as upload pages take them.
constexpr const char* kReportFilter = "文本文件*.txt (*.txt);;每行一注的号码*.txt (*.txt)";
// A table as GBK text, as CSV (UTF-8) or as an Excel workbook.
constexpr const char* kTableFilter =
    "文本文件*.txt (*.txt);;CSV 表格*.csv (*.csv);;Excel 表格*.xlsx (*.xlsx)";

// clang-format off
constexpr FileKindRow kKinds[] = {
    {FileKind::report_save, kReportFilter, "txt", DialogMemory::text, true, kSaveTitle},
    {FileKind::text_open, kTextFilter, "", DialogMemory::text, false, kOpenTitle},
    {FileKind::scheme_save, kSchemeFilter, "numsieve", DialogMemory::scheme, true, kSaveTitle},
    {FileKind::scheme_open, "方案文件 (*.numsieve *.json);;所有文件 (*)", "", DialogMemory::scheme,
     false, kOpenTitle},
    {FileKind::table_save, kTableFilter, "txt", DialogMemory::table, true, kSaveTitle},
    {FileKind::draws_open, "开奖记录 (*.txt *.csv);;所有文件 (*)", "", DialogMemory::draws, false,
     kOpenTitle},
    {FileKind::image_save, "PNG 图片 (*.png)", "png", DialogMemory::image, true, kSaveTitle},
    {FileKind::numbers_save, "每行一注的号码*.txt (*.txt)", "txt", DialogMemory::numbers, true,
     kSaveTitle},
};
// clang-format on

constexpr bool in_order() {
  for (std::size_t i = 0; i < std::size(kKinds); ++i)
    if (static_cast<std::size_t>(kKinds[i].kind) != i) return false;
  return true;
}
static_assert(in_order(), "one row per FileKind, in its order");

}  // namespace

std::span<const FileKindRow> file_kinds() { return kKinds; }

const FileKindRow& file_kind(FileKind kind) {
  const auto i = static_cast<std::size_t>(kind);
  assert(i < std::size(kKinds));
  return kKinds[i];
}

QString file_kind_filter(FileKind kind) { return QString::fromUtf8(file_kind(kind).filter); }
QString file_kind_title(FileKind kind) { return QString::fromUtf8(file_kind(kind).title); }

QString file_type_suffix(FileKind kind, int type) {
  const QStringList types = file_kind_filter(kind).split(QStringLiteral(";;"));
  if (type >= 0 && type < types.size()) {
    const QString& entry = types[type];
    const auto star = entry.lastIndexOf(QStringLiteral("(*."));
    const auto end = entry.indexOf(QRegularExpression(QStringLiteral("[ )]")), star + 3);
    if (star >= 0 && end > star + 3) return entry.mid(star + 3, end - star - 3);
  }
  return QString::fromUtf8(file_kind(kind).default_suffix);
}

int file_type_of(FileKind kind, const QString& path) {
  const qsizetype types = file_kind_filter(kind).split(QStringLiteral(";;")).size();
  for (int type = 0; type < int(types); ++type) {
    const QString suffix = file_type_suffix(kind, type);
    if (!suffix.isEmpty() && path.endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive))
      return type;
  }
  return 0;
}

}  // namespace numsieve::shell
