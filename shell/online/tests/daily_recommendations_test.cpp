// The daily file's recommendations kept in the history store and scored:
// one per lottery by its own date, the provider the page shows that day,
// and the scores once the day's draw is stored.

#include <QTemporaryDir>
#include <QTest>

#include "history/history_store.h"
#include "online/daily_file.h"
#include "shell/common/text_bridge.h"
#include "shell/online/daily_recommendations.h"

using namespace numsieve;

class DailyRecommendationsTest : public QObject {
  Q_OBJECT
 private slots:
  void one_per_lottery_by_its_own_date();
  void kept_from_the_stored_file_and_scored();
};

void DailyRecommendationsTest::one_per_lottery_by_its_own_date() {
  namespace f = online::daily_fields;
  const online::DailyRecord record = {{f::kRecommenders, "甲-乙-丙"},
                                      {f::kPl3Date, "2026-06-14"},
                                      {f::kPl3Banker, "3 8"},
                                      {f::kPl3Base, "123 456"},
                                      {f::kF3dDate, "2026年6月13日"},
                                      {f::kF3dBanker, ""},
                                      {f::kF3dBase, ""}};
  const auto recs = shell::recommendations_of(record);
  // 福彩3D recommends nothing; 排列3 on the 14th: 14 mod 3 = 2, the third name.
  QCOMPARE(recs.size(), std::size_t(1));
  QCOMPARE(recs[0],
           (history::Recommendation{"2026-06-14", history::Lottery::pl3, "丙", "3 8", "123 456"}));
  const online::DailyRecord two = {{f::kRecommenders, "甲-乙"},
                                   {f::kF3dDate, "2026-06-13"},
                                   {f::kF3dBanker, "5"},
                                   {f::kPl3Date, "不是日期"},
                                   {f::kPl3Banker, "1"}};
  const auto named = shell::recommendations_of(two);
  QCOMPARE(named.size(), std::size_t(1));
  QCOMPARE(named[0].provider, std::string("甲-乙"));  // two names: as the field has them
  QCOMPARE(named[0].lottery, history::Lottery::fc3d);
}

void DailyRecommendationsTest::kept_from_the_stored_file_and_scored() {
  QTemporaryDir dir;
  const std::filesystem::path daily = shell::to_utf8(dir.filePath(QStringLiteral("daynews.dat")));
  const std::filesystem::path store = shell::to_utf8(dir.filePath(QStringLiteral("history.db")));
  namespace f = online::daily_fields;
  QVERIFY(online::write_daily_file(daily, "口令",
                                   {{f::kRecommenders, "甲"},
                                    {f::kF3dDate, "2026-06-14"},
                                    {f::kF3dBanker, "4"},
                                    {f::kF3dBase, "409"}})
              .ok());
  auto kept = shell::keep_daily_recommendations(daily, "口令", store);
  QVERIFY(kept.ok());
  QCOMPARE(kept->written, 1);
  QVERIFY2(kept->lines[0].find("还没有能对上开奖的推荐") != std::string::npos,
           kept->lines[0].c_str());
  {
    auto s = history::HistoryStore::open(store);
    QVERIFY(s.ok());
    const std::vector<history::Draw> draw = {{2026155, "2026-06-14", 409}};
    QVERIFY((*s)->merge(history::Lottery::fc3d, draw).ok());
  }
  kept = shell::keep_daily_recommendations(daily, "口令", store);
  QVERIFY(kept.ok());
  QCOMPARE(kept->written, 0);  // the day is drawn: kept as it was
  QCOMPARE(
      kept->lines[0],
      std::string("福彩3D，有开奖可对的最近 1 天（2026-06-14 – 2026-06-14）：甲 胆码 100.0%（随机 "
                  "27.1%），大底直选 100.0%（随机 0.1%），大底组选 100.0%（随机 0.6%）"));
  // A daily file that does not open keeps nothing; the scores come all the same.
  kept = shell::keep_daily_recommendations(daily, "别的口令", store);
  QVERIFY(kept.ok());
  QCOMPARE(kept->written, 0);
  QVERIFY(kept->lines[0].starts_with("福彩3D，有开奖可对的最近 1 天"));
}

QTEST_MAIN(DailyRecommendationsTest)
#include "daily_recommendations_test.moc"
