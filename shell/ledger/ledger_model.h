#pragma once
// The rows of the page " 投注记录 ": one bet a row, in the order the store
// gives them (by issue), the columns of the saved table (history/
// ledger_text.h), the running profit of the settled ones beside each.
// Cells are made when the view asks for them: 10,000 bets cost nothing
// until they are scrolled to.

#include <QAbstractTableModel>
#include <vector>

#include "history/ledger.h"

namespace numsieve::shell {

class LedgerModel final : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;

  void set_bets(std::vector<history::Bet> bets);
  const std::vector<history::Bet>& bets() const { return bets_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<history::Bet> bets_;
  std::vector<long long> running_;  // by row: the running profit after it (settled rows)
};

}  // namespace numsieve::shell
