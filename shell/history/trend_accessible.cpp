/*
 * Presents the chart that TrendView draws to assistive technology as a table of cells. Qt calls
 * factory() for a view's interface, and the table it gets back builds a cell object for a position
 * on demand. Cells hold no chart data, only a row and a column, and read names, rectangles and
 * cursor state from the view when asked. These positions mean something only for the current
 * chart, so the view's chart_replaced signal deletes the cells. A press on a cell goes back
 * through the view's value_clicked signal.
 */
#include "shell/history/trend_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <unordered_map>

#include "history/trend_text.h"
#include "shell/common/text_bridge.h"
#include "shell/history/trend_view.h"

namespace numsieve::shell {
namespace {

// The cell points back to its table. Turning that pointer into a QAccessibleInterface needs the
// full class, so parent() and table() are defined below TrendTable.
class TrendTable;

class TrendCell final : public QAccessibleInterface,
                        public QAccessibleTableCellInterface,
                        public QAccessibleActionInterface {
 public:
  TrendCell(TrendView* view, TrendTable* table, int row, int column)
      : view_(view), table_(table), row_(row), column_(column) {}

  // Queries that read the chart make this test first. The QPointer turns null when the view is
  // destroyed, so a cell still held by a client becomes invalid instead of reading freed memory.
  bool isValid() const override { return view_ && view_->chart() && row_ < view_->table_rows(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    if (!isValid() || t != QAccessible::Name) return {};
    return to_q(history::trend_cell_name(*view_->chart(), row_, column_));
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    // cell_rect() answers in viewport coordinates while Qt expects screen coordinates, so the
    // corner is mapped and the size kept. An empty rectangle is what state() reports as invisible
    // and offscreen.
    const QRect r = view_->cell_rect(row_, column_);
    if (r.isEmpty()) return {};
    return QRect(view_->viewport()->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::Role role() const override { return QAccessible::Cell; }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.focusable = true;
    s.readOnly = true;
    s.focused = isValid() && view_->hasFocus() && view_->cursor_row() == row_ &&
                view_->cursor_column() == column_;
    s.invisible = !isValid() || view_->cell_rect(row_, column_).isEmpty();
    s.offscreen = s.invisible;
    return s;
  }
  // The caller casts the void pointer straight to the requested type. With several base classes
  // each base lies at its own address, so the static_cast must pick the right one; plain this
  // would be a wrong pointer.
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TableCellInterface)
      return static_cast<QAccessibleTableCellInterface*>(this);
    if (t == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }

  // The table cell.
  bool isSelected() const override { return false; }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return column_; }
  int rowIndex() const override { return row_; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override;

  // The press of the value's condition.
  QStringList actionNames() const override { return {pressAction()}; }
  QString localizedActionDescription(const QString&) const override {
    return QStringLiteral("在条件面板勾选或取消这个值");
  }
  // Moves the view's cursor to this cell, then sends the column's tag. The row does not affect the
  // value: in column 3, rows 0 and 40 both send tags[3].
  void doAction(const QString& name) override {
    if (name != pressAction() || !isValid()) return;
    view_->set_cursor(row_, column_);
    emit view_->value_clicked(view_->chart()->tags[std::size_t(column_)]);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QPointer<TrendView> view_;
  TrendTable* table_;
  int row_, column_;
};

class TrendTable final : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit TrendTable(TrendView* view) : QAccessibleWidget(view, QAccessible::Table), view_(view) {
    // A new chart: the cells of the old one go.
    QObject::connect(view, &TrendView::chart_replaced, view, [this] { forget_cells(); });
  }
  ~TrendTable() override { forget_cells(); }

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) {
      const QString own = QAccessibleWidget::text(t);
      return own.isEmpty() ? QStringLiteral("走势图") : own;
    }
    // rows() counts the draws alone: for 30 draws the text says 30, while rowCount() includes the
    // summary rows as well.
    if (t == QAccessible::Description && view_->chart())
      return QStringLiteral("%1 期，%2 个值；方向键移动，空格键勾选或取消")
          .arg(view_->chart()->rows())
          .arg(view_->chart()->columns());
    return QAccessibleWidget::text(t);
  }
  int childCount() const override { return rowCount() * columnCount(); }
  // Children are numbered row by row: with 10 columns, index 23 is row 2, column 3. indexOfChild()
  // does the reverse.
  QAccessibleInterface* child(int index) const override {
    const int columns = columnCount();
    if (columns == 0 || index < 0 || index >= childCount()) return nullptr;
    return cellAt(index / columns, index % columns);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child || child->role() != QAccessible::Cell) return -1;
    auto* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
    return cell ? cell->rowIndex() * columnCount() + cell->columnIndex() : -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    // The point arrives in screen coordinates. Cells are tried one by one by rectangle, and only
    // the one that is hit gets a cell object.
    const QPoint at = view_->viewport()->mapFromGlobal(QPoint(x, y));
    for (int r = 0; r < rowCount(); ++r)
      for (int c = 0; c < columnCount(); ++c)
        if (view_->cell_rect(r, c).contains(at)) return cellAt(r, c);
    return nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    if (!view_->hasFocus() || view_->cursor_column() < 0) return nullptr;
    return cellAt(view_->cursor_row(), view_->cursor_column());
  }

  // The table.
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override {
    if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) return nullptr;
    // The key numbers cells as child() does, so it is unique only while the column count stays the
    // same. Stored cells must therefore not survive a change of chart.
    const long long key = (long long)row * columnCount() + column;
    auto it = cells_.find(key);
    if (it == cells_.end()) {
      auto* cell = new TrendCell(view_, const_cast<TrendTable*>(this), row, column);
      // Registering gives the cell an id and hands its ownership to Qt. It must happen once per
      // cell, which the lookup above ensures.
      QAccessible::registerAccessibleInterface(cell);
      it = cells_.emplace(key, cell).first;
    }
    return it->second;
  }
  int columnCount() const override { return view_->chart() ? view_->chart()->columns() : 0; }
  int rowCount() const override { return view_->chart() ? view_->table_rows() : 0; }
  int selectedCellCount() const override { return 0; }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  QString columnDescription(int column) const override {
    return view_->chart() ? to_q(history::trend_column_name(*view_->chart(), column)) : QString();
  }
  QString rowDescription(int row) const override {
    return view_->chart() ? to_q(history::trend_row_name(*view_->chart(), row)) : QString();
  }
  QList<QAccessibleInterface*> selectedCells() const override { return {}; }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int) const override { return false; }
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent*) override {}

 private:
  // Qt owns the registered cells, so they are deleted through their ids. The map is cleared
  // because its pointers are dead by then and cellAt() would otherwise return them.
  void forget_cells() {
    for (auto& [key, cell] : cells_)
      QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cell));
    cells_.clear();
  }

  TrendView* view_;
  mutable std::unordered_map<long long, QAccessibleInterface*> cells_;
};

QAccessibleInterface* TrendCell::parent() const { return isValid() ? table_ : nullptr; }
QAccessibleInterface* TrendCell::table() const { return isValid() ? table_ : nullptr; }

// Returning null leaves the object to other factories. The class name is compared as text,
// namespaces included, so renaming or moving the class would end the match without a compile
// error.
QAccessibleInterface* factory(const QString& class_name, QObject* object) {
  if (class_name == QLatin1String("numsieve::shell::TrendView"))
    if (auto* view = qobject_cast<TrendView*>(object)) return new TrendTable(view);
  return nullptr;
}

}  // namespace

void install_trend_accessible() {
  // A static local is initialised once, so repeated calls do not install the factory again.
  static const bool installed = [] {
    QAccessible::installFactory(factory);
    return true;
  }();
  (void)installed;
}

}  // namespace numsieve::shell
