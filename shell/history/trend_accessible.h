#pragma once
// The trend chart as a screen reader meets it: a table (TrendView draws its
// cells itself, so Qt's own interface for a scroll area would offer an empty
// filler). One row per draw, oldest first, then the five summary rows; one
// column per value; each cell named by history::trend_cell_name ("2026001期
// 百位 3：遗漏 5"), its row by history::trend_row_name and its column by
// history::trend_column_name. A cell's action presses the value's condition,
// as Space on the cell cursor does. Cells are made when first asked for and
// forgotten when the chart is replaced.

namespace numsieve::shell {

// Installs the interface for every TrendView (once per process).
void install_trend_accessible();

}  // namespace numsieve::shell
