#include "shell/common/file_kinds.h"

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

// clang-format off
constexpr FileKindRow kKinds[] = {
    {FileKind::report_save, kTextFilter, "txt", DialogMemory::text, true, kSaveTitle},
    {FileKind::text_open, kTextFilter, "", DialogMemory::text, false, kOpenTitle},
    {FileKind::scheme_save, kSchemeFilter, "numsieve", DialogMemory::scheme, true, kSaveTitle},
    {FileKind::scheme_open, "方案文件 (*.numsieve *.json);;所有文件 (*)", "", DialogMemory::scheme,
     false, kOpenTitle},
    {FileKind::table_save, kTextFilter, "txt", DialogMemory::table, true, kSaveTitle},
    {FileKind::draws_open, "开奖记录 (*.txt *.csv);;所有文件 (*)", "", DialogMemory::draws, false,
     kOpenTitle},
    {FileKind::image_save, "PNG 图片 (*.png)", "png", DialogMemory::image, true, kSaveTitle},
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

}  // namespace numsieve::shell
