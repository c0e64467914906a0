// The refusals of an import into 大底 and of a report GBK cannot hold, in
// both languages: every kind has words, the Chinese ones hold no English.
#include <gtest/gtest.h>

#include "common/testing/latin_words.h"
#include "results/import.h"
#include "results/saved_file.h"

namespace numsieve::results {
namespace {

using numsieve::chinese_check::latin_words;

TEST(ImportProblemWords, EveryKindInBothLanguages) {
  for (int f = 0; f <= static_cast<int>(ImportFault::too_large); ++f)
    for (bool named : {false, true}) {
      ImportProblem p;
      p.fault = static_cast<ImportFault>(f);
      p.offset = 7;
      p.byte = 0x01;
      p.encoding = EncodingProblem{EncodingFault::not_a_character, false, 4, 0xFF};
      if (named) p.path = "/home/玩家/大底.txt";
      const std::string en = english(p);
      EXPECT_FALSE(en.empty());
      EXPECT_EQ(en.starts_with("/home/玩家/大底.txt: "), named) << en;
      EXPECT_EQ(latin_words(chinese(p)), "") << chinese(p);
    }
}

TEST(SaveProblemWords, BothLanguagesNameTheByte) {
  SaveProblem p{EncodingProblem{EncodingFault::not_a_character, true, 12, 0xF0}};
  EXPECT_EQ(english(p),
            "the report cannot be saved as GBK: byte 12 (0xF0): not a character GBK can hold");
  EXPECT_EQ(chinese(p),
            "报告无法存成 GBK 文本：文字中有 GBK 无法表示的字符（第 13 个字节（0xF0））");
  EXPECT_EQ(latin_words(chinese(SaveProblem{})), "");
}

}  // namespace
}  // namespace numsieve::results
