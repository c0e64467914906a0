// Dates, names and the texts of today's information, as pure functions.
#include <gtest/gtest.h>

#include "online/daily_date.h"
#include "online/daily_info.h"

namespace numsieve::online {
namespace {

namespace f = daily_fields;

// The file name leaves out the year and pads neither month nor day; the ISO form pads both to two
// digits.
TEST(DailyDate, FileNameHasNoLeadingZeros) {
  EXPECT_EQ(daily_file_name({2026, 1, 21}), "1-21daynews.jpg");
  EXPECT_EQ(daily_file_name({2026, 12, 5}), "12-5daynews.jpg");
  EXPECT_EQ(format_date_cn({2026, 1, 5}), "2026年1月5日");
  EXPECT_EQ(format_date_iso({2026, 1, 5}), "2026-01-05");
}

// An expected nullopt means that parse_date must refuse the text.
struct DateCase {
  const char* name;
  const char* text;
  std::optional<Date> expected;
};
void PrintTo(const DateCase& c, std::ostream* os) { *os << c.name; }
class DateParsing : public ::testing::TestWithParam<DateCase> {};
TEST_P(DateParsing, Reads) { EXPECT_EQ(parse_date(GetParam().text), GetParam().expected); }
// Both separators must match, and a time may follow the date but other letters may not. The
// calendar counts too: 29 February is read for 2024, a leap year, and refused for 2026.
INSTANTIATE_TEST_SUITE_P(
    Online, DateParsing,
    ::testing::Values(DateCase{"iso", "2026-01-21", Date{2026, 1, 21}},
                      DateCase{"iso_with_time", "2026-01-21 08:30:00", Date{2026, 1, 21}},
                      DateCase{"slashes", "2026/1/21", Date{2026, 1, 21}},
                      DateCase{"dots", "2026.12.5", Date{2026, 12, 5}},
                      DateCase{"chinese", "2026年1月21日", Date{2026, 1, 21}},
                      DateCase{"compact", "20260121", Date{2026, 1, 21}},
                      DateCase{"leap_day", "2024-02-29", Date{2024, 2, 29}},
                      DateCase{"no_such_day", "2026-02-29", std::nullopt},
                      DateCase{"mixed_separators", "2026-01/21", std::nullopt},
                      DateCase{"trailing_words", "2026-01-21xyz", std::nullopt},
                      DateCase{"empty", "", std::nullopt}, DateCase{"words", "明天", std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

struct RecommenderCase {
  const char* name;
  const char* field;
  int day;
  const char* expected;
};
void PrintTo(const RecommenderCase& c, std::ostream* os) { *os << c.name; }
class Recommender : public ::testing::TestWithParam<RecommenderCase> {};
// The name at index day mod count is taken, counted from 0: day 4 of three names gives 1, the
// second name; day 31 of four gives 3, the last. With fewer than three names the third argument,
// the previous recommender, comes back instead.
TEST_P(Recommender, ChosenByDayOfMonth) {
  EXPECT_EQ(choose_recommender(GetParam().field, GetParam().day, "前一位"), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(
    Online, Recommender,
    ::testing::Values(RecommenderCase{"three_names_on_the_4th", "甲-乙-丙", 4, "乙"},
                      RecommenderCase{"three_names_on_the_3rd", "甲-乙-丙", 3, "甲"},
                      RecommenderCase{"four_names_on_the_31st", "甲-乙-丙-丁", 31, "丁"},
                      RecommenderCase{"two_names_keep_the_previous", "甲-乙", 4, "前一位"},
                      RecommenderCase{"one_name_keeps_the_previous", "甲", 4, "前一位"},
                      RecommenderCase{"empty_keeps_the_previous", "", 4, "前一位"}),
    [](const auto& row) { return std::string(row.param.name); });

// An entry is split at &, and its second part is shown as the code only if there are just two
// parts. The third entry has three, so its caption has no code; the fourth is dropped although it
// has one.
TEST(DownloadCaptions, ExtractionCodeOnlyForExactlyTwoParts) {
  const auto captions =
      download_captions({"http://a/x", "http://b/y&ab12", "http://c&1&2", "http://d&9"});
  ASSERT_EQ(captions.size(), 3u) << "entries past the third have no button";
  EXPECT_EQ(captions[0].tag, 6001);
  EXPECT_EQ(captions[0].caption, "下载地址 1");
  EXPECT_EQ(captions[1].tag, 6002);
  EXPECT_EQ(captions[1].caption, "下载地址 2\r\n提取码 ab12");
  EXPECT_EQ(captions[2].caption, "下载地址 3");
}

struct AnnouncementCase {
  const char* name;
  const char* field;
  const char* expected;
};
void PrintTo(const AnnouncementCase& c, std::ostream* os) { *os << c.name; }
class Announcement : public ::testing::TestWithParam<AnnouncementCase> {};
// Today is fixed at 10 January 2026, and an announcement is still shown on the very day it is
// dated.
TEST_P(Announcement, ShownUntilItsLastDay) {
  EXPECT_EQ(announcement_for(GetParam().field, Date{2026, 1, 10}), GetParam().expected);
}
// A dash parts the text from its date. An ISO date is cut at its own first dash, which leaves
// 2026, no readable date, so the announcement is hidden. Blanks around a text are kept, but a text
// of blanks alone counts as none.
INSTANTIATE_TEST_SUITE_P(
    Online, Announcement,
    ::testing::Values(AnnouncementCase{"dated_today", " 春节休市 -2026/1/10", " 春节休市 "},
                      AnnouncementCase{"dated_later", "春节休市-2026年2月1日", "春节休市"},
                      AnnouncementCase{"dated_yesterday", "春节休市-2026/1/9", ""},
                      AnnouncementCase{"iso_date_is_cut_at_its_first_dash", "春节休市-2026-02-01",
                                       ""},
                      AnnouncementCase{"no_date", "春节休市", ""},
                      AnnouncementCase{"blank_text", "   -2026/2/1", ""},
                      AnnouncementCase{"unreadable_date", "春节休市-下周", ""},
                      AnnouncementCase{"empty", "", ""}),
    [](const auto& row) { return std::string(row.param.name); });

// Both dates are 10 January 2026, so the day passed to apply_daily_record decides whether the
// record is fresh. Downloads are separated by ##.
DailyRecord fresh_record() {
  return {{f::kRecommenders, "甲-乙-丙"},
          {f::kDownloads, "http://pan.test/a##http://pan.test/b&k9x2"},
          {f::kAnnouncement, "周日开奖时间调整-2026/1/31"},
          {f::kPl3Date, "2026-01-10"},
          {f::kPl3Banker, "3 7"},
          {f::kPl3Base, "137 237 337"},
          {f::kPl3Video, "http://video.test/pl3"},
          {f::kF3dDate, "2026-01-10"},
          {f::kF3dBanker, "5 8"},
          {f::kF3dBase, "058 158"},
          {f::kF3dVideo, "http://video.test/f3d"},
          {f::kLatestVersion, "V3.64"}};
}

TEST(ApplyDailyRecord, FreshRecordFillsEverything) {
  DailyInfo info;
  const ApplyResult r = apply_daily_record(fresh_record(), Date{2026, 1, 10}, info);
  EXPECT_FALSE(r.pl3_stale);
  EXPECT_EQ(info.recommender, "乙");
  // The code stays in the stored entry; splitting it off is left to the captions.
  EXPECT_EQ(info.download_entries,
            (std::vector<std::string>{"http://pan.test/a", "http://pan.test/b&k9x2"}));
  ASSERT_EQ(r.captions.size(), 2u);
  EXPECT_EQ(info.announcement, "周日开奖时间调整");
  EXPECT_EQ(info.pl3_date, "2026年1月10日");
  EXPECT_EQ(info.pl3_banker, "3 7");
  EXPECT_EQ(info.pl3_video, "http://video.test/pl3");
  EXPECT_EQ(info.f3d_base, "058 158");
}

TEST(ApplyDailyRecord, RecordOfYesterdayIsStale) {
  DailyInfo info;
  // Seeded to tell clearing from leaving alone: a stale record must blank the earlier value.
  info.pl3_banker = "old";
  const ApplyResult r = apply_daily_record(fresh_record(), Date{2026, 1, 11}, info);
  EXPECT_TRUE(r.pl3_stale);
  // A stale record shows today's date, not its own, beside the text that there is no
  // recommendation yet.
  EXPECT_EQ(info.pl3_date, "2026年1月11日");
  EXPECT_EQ(info.f3d_date, "2026年1月11日");
  EXPECT_EQ(info.recommender, kNoRecommendation);
  EXPECT_EQ(info.pl3_banker, "");
  EXPECT_EQ(info.pl3_base, "");
  EXPECT_EQ(info.pl3_video, "");
  EXPECT_EQ(info.f3d_video, "");
}

// Both games share one recommender, so a stale date for f3d is enough to replace the name, while
// the pl3 fields keep their fresh values and pl3_stale stays false.
TEST(ApplyDailyRecord, StaleFc3dAloneChangesTheSharedRecommenderButNotPl3Staleness) {
  DailyRecord rec = fresh_record();
  rec[f::kF3dDate] = "2026-01-09";
  DailyInfo info;
  const ApplyResult r = apply_daily_record(rec, Date{2026, 1, 10}, info);
  EXPECT_FALSE(r.pl3_stale);
  EXPECT_EQ(info.recommender, kNoRecommendation);
  EXPECT_EQ(info.pl3_banker, "3 7");
  EXPECT_EQ(info.f3d_banker, "");
}

// A missing date counts as stale, so even the banker present in the record is blanked. The earlier
// recommender does not survive either: the stale date replaces it.
TEST(ApplyDailyRecord, AbsentFieldsReadEmptyAndAbsentDatesAreStale) {
  DailyInfo info;
  info.recommender = "前一位";
  const ApplyResult r = apply_daily_record({{f::kPl3Banker, "1"}}, Date{2026, 1, 10}, info);
  EXPECT_TRUE(r.pl3_stale);
  EXPECT_TRUE(r.captions.empty());
  EXPECT_EQ(info.announcement, "");
  EXPECT_EQ(info.pl3_banker, "");
  EXPECT_EQ(info.recommender, kNoRecommendation);
}

// Versions compare as text, not as numbers: V3.7 is above V3.63 because 7 is above 6 at the first
// difference. A version that is a prefix of another is the smaller one.
TEST(DailyVersions, ByteWiseWithEmptySmallest) {
  EXPECT_LT(compare_versions("", "V3.63"), 0);
  EXPECT_GT(compare_versions("V3.64", "V3.63"), 0);
  EXPECT_LT(compare_versions("V3.6", "V3.63"), 0);
  EXPECT_GT(compare_versions("V3.7", "V3.63"), 0);
  EXPECT_EQ(compare_versions("V3.63", "V3.63"), 0);
  EXPECT_EQ(local_notice_for("V3.64"), kNewVersionNotice);
  EXPECT_EQ(local_notice_for("V3.63"), "");
  EXPECT_EQ(local_notice_for(""), "");
}

// The two notices differ in the blanks before their heading, seven for f3d and two for pl3, so one
// cannot stand in for the other.
TEST(DailyTextsGolden, SixTextsByteForByte) {
  DailyInfo info;
  info.announcement = "周日开奖时间调整";
  info.local_notice = kNewVersionNotice;
  info.recommender = "乙";
  info.f3d_date = "2026年1月10日";
  info.f3d_banker = "5 8";
  info.f3d_base = "058 158";
  info.pl3_date = "2026年1月10日";
  info.pl3_banker = "3 7";
  info.pl3_base = "137 237";
  const DailyTexts t = daily_texts(info);
  EXPECT_EQ(t.f3d_notice,
            "周日开奖时间调整\r\n\r\n       ≡≡≡≡≡  本地提示  ≡≡≡≡≡  \r\n"
            "    新版本发布，请及时下载更新！注意个别杀毒软件的误报");
  EXPECT_EQ(t.f3d_date, "※※ 2026年1月10日  本期推荐者： 乙 ※※");
  EXPECT_EQ(t.f3d_box, "福彩3D胆码预测：5 8\r\n\r\n推荐内容：\r\n058 158");
  EXPECT_EQ(t.pl3_notice,
            "周日开奖时间调整\r\n\r\n  ≡≡≡≡≡  本地提示  ≡≡≡≡≡  \r\n"
            "    新版本发布，请及时下载更新！注意个别杀毒软件的误报");
  EXPECT_EQ(t.pl3_date, "※※ 2026年1月10日  本期推荐者： 乙 ※※");
  EXPECT_EQ(t.pl3_box, "体彩排列3胆码预测：3 7\r\n\r\n推荐内容：\r\n137 237");

  // With nothing to show, the frames and headings remain. The four blanks before the new version
  // line are gone, as they belong to the notice itself.
  const DailyTexts empty = daily_texts(DailyInfo{});
  EXPECT_EQ(empty.f3d_notice, "\r\n\r\n       ≡≡≡≡≡  本地提示  ≡≡≡≡≡  \r\n");
  EXPECT_EQ(empty.pl3_date, "※※   本期推荐者：  ※※");
}

}  // namespace
}  // namespace numsieve::online
