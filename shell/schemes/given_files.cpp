#include "shell/schemes/given_files.h"

#include <filesystem>
#include <vector>

#include "engine/digit_properties.h"
#include "panel_model/panel_model.h"
#include "scheme/scheme.h"
#include "shell/common/dialogs.h"
#include "shell/common/text_bridge.h"
#include "shell/results/selection_session.h"
#include "shell/schemes/scheme_bar.h"

namespace numsieve::shell {
namespace {

using scheme::GivenKind;

// What examining one path gave; its index in the list is also its index in the paths handed over.
struct Seen {
  QString path;
  scheme::GivenFile given;
};

// Where the file went, for the box that lists the files not taken.
enum class Outcome { none, opened, imported, import_declined };

// The line of the box for a file other than the one taken.
QString note_for(const QString& path, const Seen* seen, bool declined) {
  QString what;
  if (!seen)
    what = QStringLiteral("没有打开（一次只打开一个方案）");
  else if (seen->given.kind == GivenKind::numbers)
    what = declined ? QStringLiteral("是号码文本，按你的选择没有导入大底")
                    : QStringLiteral("是号码文本，没有导入大底（一次只打开一个文件）");
  else
    what = given_file_reason(seen->given);
  return QStringLiteral("“%1”：%2").arg(path, what);
}

// What 是 would put into 大底: a text of numbers as 导入大底 reads it, a
// saved report the numbers it lists.
QString import_question(const Seen& seen) {
  const results::ListedNumbers& listed = seen.given.listed;
  const QString count = QString::number(listed.numbers.size());
  QString what;
  switch (listed.kind) {
    case results::ListedKind::report:
      what = QStringLiteral(
                 "“%1”不是方案文件，而是一份保存的选号结果（%2 注号码）。\n"
                 "要把结果中的号码导入大底吗？")
                 .arg(seen.path, count);
      break;
    case results::ListedKind::merge_report:
      what = QStringLiteral(
                 "“%1”不是方案文件，而是一份保存的多方案合并结果（保留 %2 注号码）。\n"
                 "要把保留的号码导入大底吗？")
                 .arg(seen.path, count);
      break;
    case results::ListedKind::numbers:
    case results::ListedKind::scheme:
      what =
          QStringLiteral("“%1”不是方案文件，而是一份号码文本。\n要把它导入大底吗？").arg(seen.path);
      break;
  }
  return what + QStringLiteral("大底框里原来的文字会被替换。");
}

// The numbers as the 大底 box lists them: each followed by one space.
std::string numbers_text(const results::ListedNumbers& listed) {
  std::string out;
  out.reserve(listed.numbers.size() * 4);
  for (int v : listed.numbers) {
    out += engine::number_text(v);
    out += ' ';
  }
  return out;
}

}  // namespace

QString given_file_reason(const scheme::GivenFile& given) {
  if (given.kind == GivenKind::scheme || given.kind == GivenKind::numbers) return {};
  return to_q(given.error.chinese());
}

void open_given_files(const QStringList& paths, const GivenFileTargets& t) {
  if (paths.isEmpty()) return;
  // Read in order up to the first scheme; the files after it stay unread.
  std::vector<Seen> seen;
  qsizetype taken = -1;
  for (const QString& path : paths) {
    seen.push_back(
        {path, scheme::examine_given_file(std::filesystem::path(path.toStdU16String()))});
    if (seen.back().given.kind == GivenKind::scheme) {
      taken = qsizetype(seen.size()) - 1;
      break;
    }
  }

  Outcome outcome = Outcome::none;
  qsizetype declined = -1;
  if (taken >= 0) {
    t.bar.take_scheme(seen[taken].path, seen[taken].given.state);
    outcome = Outcome::opened;
  } else {
    for (qsizetype i = 0; i < qsizetype(seen.size()); ++i) {
      if (seen[i].given.kind != GivenKind::numbers) continue;
      const results::ListedNumbers& listed = seen[i].given.listed;
      const bool yes = t.dialogs.ask_yes_no(QStringLiteral("导入大底"), import_question(seen[i]));
      if (yes) {
        taken = i;
        outcome = Outcome::imported;
        panel::PanelModel& model = t.model;
        if (listed.kind == results::ListedKind::numbers) {
          // The 大底 page shows once the box holds the file's numbers.
          t.session.import_base_set_file(
              seen[i].path, [&model] { model.choose_method(panel::Method::base_set); });
        } else {
          // A saved report gives the numbers it lists, never the digits of
          // its header, conditions or the 未选明细 of a merge.
          model.set_base(numbers_text(listed));
          model.choose_method(panel::Method::base_set);
        }
      } else {
        declined = i;
        outcome = Outcome::import_declined;
      }
      break;
    }
  }

  if (paths.size() == 1) {
    if (outcome == Outcome::none)
      t.dialogs.warn(QStringLiteral("打开文件"),
                     QStringLiteral("无法打开文件“%1”，面板没有改变。\n%2")
                         .arg(paths.constFirst(), given_file_reason(seen.front().given)));
    return;
  }

  QStringList lines;
  if (outcome == Outcome::opened)
    lines << QStringLiteral("已打开方案“%1”。").arg(paths[taken]);
  else if (outcome == Outcome::imported)
    lines << QStringLiteral("已把“%1”导入大底。").arg(paths[taken]);
  else
    lines << QStringLiteral("没有打开任何文件，面板没有改变。");
  lines << QStringLiteral("以下文件没有打开：");
  for (qsizetype i = 0; i < paths.size(); ++i) {
    if (i == taken) continue;
    const Seen* s = i < qsizetype(seen.size()) ? &seen[i] : nullptr;
    lines << note_for(paths[i], s, i == declined);
  }
  const QString title = QStringLiteral("打开文件");
  if (outcome == Outcome::opened || outcome == Outcome::imported)
    t.dialogs.inform(title, lines.join(QLatin1Char('\n')));
  else
    t.dialogs.warn(title, lines.join(QLatin1Char('\n')));
}

}  // namespace numsieve::shell
