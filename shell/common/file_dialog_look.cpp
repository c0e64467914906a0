/*
 * Carries the size and view state of the file dialogs from one run to the next through a small
 * text file. Loading reads and parses that file, applying sizes the dialog and restores its state,
 * and after the dialog has run the look is read back and can be written again. Input that cannot
 * be used leaves fields at their empty values, which later steps take as a request for the
 * defaults.
 */
#include "shell/common/file_dialog_look.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QList>
#include <QScreen>
#include <QTreeView>
#include <algorithm>

#include "common/app_paths.h"
#include "common/atomic_file.h"
#include "common/file_bytes.h"
#include "common/utf8_path.h"
#include "shell/common/text_bridge.h"

namespace numsieve::shell {
namespace {

constexpr int kMaxLookBytes = 64 * 1024;  // a state is a few hundred bytes
constexpr QSize kDefaultSize(860, 560);
constexpr QSize kSmallestSize(480, 320);

std::filesystem::path path_of(const QString& file) { return path_from_utf8(to_utf8(file)); }

// Columns of the detail view: name, size, type, date modified. Without a kept
// state they are made wide enough for what they show in Chinese.
void widen_columns(QFileDialog& dialog) {
  // Finds the detail view by its object name inside Qt's own dialog. When there is no such view,
  // or it has fewer than four columns, the widths stay untouched.
  auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!view || !view->header() || view->header()->count() < 4) return;
  const QFontMetrics fm(view->font());
  const int pad = fm.horizontalAdvance(QLatin1Char('M')) * 2;
  QHeaderView* header = view->header();
  // The name column takes two fifths of the dialog if that is wider than the sample name: 344
  // pixels at a width of 860. The dialog must have its final size before this runs.
  header->resizeSection(0,
                        std::max(fm.horizontalAdvance(QStringLiteral("选号方案名称示例.numsieve")),
                                 dialog.width() * 2 / 5));
  header->resizeSection(1, fm.horizontalAdvance(QStringLiteral("1023.99 KiB")) + pad);
  header->resizeSection(2, fm.horizontalAdvance(QStringLiteral("纯文本文档文件")) + pad);
  // The date in the locale's long or short form, whichever the model uses;
  // the last column also takes whatever room is left.
  header->resizeSection(3, std::max(fm.horizontalAdvance(QStringLiteral("2026/12/31 23:59")),
                                    fm.horizontalAdvance(QStringLiteral("31 Dec 2026 23:59:59"))) +
                               pad);
  header->setStretchLastSection(true);
}

}  // namespace

QByteArray file_dialog_look_text(const FileDialogLook& look) {
  QByteArray text;
  if (look.size.isValid())
    text += "size " + QByteArray::number(look.size.width()) + ' ' +
            QByteArray::number(look.size.height()) + '\n';
  // Base64 contains no spaces or line breaks, so the binary state stays one word on one line, as
  // the parser expects.
  if (!look.state.isEmpty()) text += "state " + look.state.toBase64() + '\n';
  return text;
}

FileDialogLook parse_file_dialog_look(const QByteArray& text) {
  FileDialogLook look;
  for (const QByteArray& line : text.split('\n')) {
    // Two spaces in a row produce an empty extra word, so such a line fails the count and is
    // skipped. If a valid line occurs twice, the later one wins.
    const QList<QByteArray> words = line.trimmed().split(' ');
    if (words.size() == 3 && words[0] == "size") {
      bool w_ok = false, h_ok = false;
      const int w = words[1].toInt(&w_ok), h = words[2].toInt(&h_ok);
      if (w_ok && h_ok && w > 0 && h > 0 && w <= 100000 && h <= 100000) look.size = QSize(w, h);
    } else if (words.size() == 2 && words[0] == "state") {
      const auto decoded =
          QByteArray::fromBase64Encoding(words[1], QByteArray::AbortOnBase64DecodingErrors);
      if (decoded) look.state = *decoded;
    }
  }
  return look;
}

QSize file_dialog_size(const QSize& remembered, const QSize& available) {
  QSize size = remembered.isValid() ? remembered : kDefaultSize;
  if (available.isValid()) {
    // The floor applied at the end beats this limit: with 400 pixels available the limit is 380,
    // yet the dialog opens 480 wide.
    const QSize most(available.width() * 95 / 100, available.height() * 95 / 100);
    size = size.boundedTo(most);
  }
  return size.expandedTo(kSmallestSize);
}

void apply_file_dialog_look(QFileDialog& dialog, const FileDialogLook& look) {
  dialog.setSizeGripEnabled(true);
  const QWidget* parent = dialog.parentWidget();
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  // Without a screen the empty QSize is invalid, and file_dialog_size then sets no upper limit.
  dialog.resize(file_dialog_size(look.size, screen ? screen->availableSize() : QSize()));
  // State that Qt rejects is treated like missing state, and the columns get their default widths.
  if (look.state.isEmpty() || !dialog.restoreState(look.state)) widen_columns(dialog);
}

FileDialogLook read_file_dialog_look(const QFileDialog& dialog) {
  return {dialog.size(), dialog.saveState()};
}

FileDialogLook load_file_dialog_look(const QString& file) {
  if (file.isEmpty()) return {};
  const auto bytes = read_file_bytes(path_of(file), kMaxLookBytes);
  if (!bytes.ok()) return {};
  return parse_file_dialog_look(QByteArray::fromStdString(bytes.value()));
}

void keep_file_dialog_look(const QString& file, const FileDialogLook& look) {
  if (file.isEmpty()) return;
  const QByteArray text = file_dialog_look_text(look);
  (void)ensure_folder(path_of(file).parent_path());
  (void)write_file_atomically(path_of(file), std::string_view(text.constData(), text.size()));
}

}  // namespace numsieve::shell
