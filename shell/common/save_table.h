#pragma once
// Saving a table a page shows (backtest, 对奖, 走势图): the tables' own save
// dialog, a question before an old file is replaced, the bytes made only once
// a path is chosen, written beside and renamed over (a failure leaves the old
// file as it was), and every failure said in the box titled `title`.

#include <QString>
#include <functional>
#include <string>

#include "common/result.h"

namespace numsieve::shell {

class Dialogs;

void save_table(Dialogs& dialogs, const QString& title,
                const std::function<Result<std::string>()>& make_bytes);

}  // namespace numsieve::shell
