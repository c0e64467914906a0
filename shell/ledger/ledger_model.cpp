/*
 * Serves a list of bets to a Qt table view as read-only cells, one bet a row. set_bets takes a
 * whole new list and works out the running profit once, so that data() only looks values up and
 * turns them into text. Bets and running sums are two vectors sharing one row index, so they must
 * be replaced together.
 */
#include "shell/ledger/ledger_model.h"

#include <QBrush>
#include <QColor>

#include "history/backtest_text.h"
#include "shell/common/text_bridge.h"

namespace numsieve::shell {
namespace {

// The columns, in the order of the saved table.
namespace column {
// headerData's names follow this same order, and the last entry fixes kColumns: a column added or
// moved here needs its name moved there too.
enum : int {
  id,
  lottery,
  issue,
  play,
  bets,
  multiple,
  cost,
  draw,
  hits,
  prize,
  profit,
  running,
  source,
  placed,
};
}  // namespace column
constexpr int kColumns = column::placed + 1;

const QColor kWin(200, 30, 30);
const QColor kLoss(0, 120, 0);

}  // namespace

// The reset brackets both vectors, so a view never pairs new bets with old sums. Profits of -16,
// 330 and -16 give running values of -16, 314 and 298.
void LedgerModel::set_bets(std::vector<history::Bet> bets) {
  beginResetModel();
  bets_ = std::move(bets);
  running_.assign(bets_.size(), 0);
  long long sum = 0;
  for (std::size_t i = 0; i < bets_.size(); ++i) {
    sum += bets_[i].profit();
    running_[i] = sum;
  }
  endResetModel();
}

// A valid parent is a cell, and cells have no children: the table is flat.
int LedgerModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(bets_.size());
}
int LedgerModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant LedgerModel::headerData(int section, Qt::Orientation orientation, int role) const {
  static const char* const kNames[kColumns] = {"编号", "彩种",     "期号",   "玩法",     "注数",
                                               "倍数", "投入",     "开奖号", "中奖注数", "奖金",
                                               "盈亏", "累计盈亏", "来源",   "记录时间"};
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
      section >= kColumns)
    return {};
  return QString::fromUtf8(kNames[section]);
}

QVariant LedgerModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || std::size_t(index.row()) >= bets_.size()) return {};
  const history::Bet& b = bets_[std::size_t(index.row())];
  const int c = index.column();
  if (role == Qt::ForegroundRole) {
    // An open bet has no result to colour, and a settled one is coloured in two columns only.
    if (!b.settled || (c != column::prize && c != column::profit)) return {};
    if (c == column::prize) return b.prize > 0 ? QVariant(QBrush(kWin)) : QVariant();
    // A profit of exactly 0 takes the win colour.
    return QBrush(b.profit() >= 0 ? kWin : kLoss);
  }
  if (role == Qt::TextAlignmentRole)
    return c == column::source || c == column::placed ? QVariant() : QVariant(Qt::AlignCenter);
  if (role != Qt::DisplayRole) return {};
  switch (c) {
    case column::id: return QString::number(b.id);
    case column::lottery: return to_q(history::lottery_name(b.lottery));
    case column::issue: return QString::number(b.issue);
    case column::play: return to_q(history::play_name(b.play));
    case column::bets: return QString::number(b.bets);
    case column::multiple: return QString::number(b.multiple);
    case column::cost: return QString::number(b.cost);
    case column::draw:
      // Until a bet is settled its result cells stay blank, and this one says that the draw is
      // still to come.
      return b.settled ? to_q(history::draw_number_text(b.draw_number)) : QStringLiteral("未开奖");
    case column::hits: return b.settled ? QString::number(b.hits) : QString();
    case column::prize: return b.settled ? QString::number(b.prize) : QString();
    case column::profit: return b.settled ? to_q(history::signed_text(b.profit())) : QString();
    case column::running:
      return b.settled ? to_q(history::signed_text(running_[std::size_t(index.row())])) : QString();
    case column::source: return to_q(b.source);
    case column::placed: return to_q(b.placed);
    default: return {};
  }
}

}  // namespace numsieve::shell
