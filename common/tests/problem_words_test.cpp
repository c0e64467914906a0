// The storage and text-encoding problems in both languages: every kind has
// words, the Chinese ones hold no English, and the facts (the path, the
// byte, the system's reason) reach both.
#include <gtest/gtest.h>

#include <cerrno>

#include "common/gbk.h"
#include "common/storage_problem.h"
#include "common/testing/latin_words.h"

namespace numsieve {
namespace {

using chinese_check::latin_words;

TEST(StorageProblemWords, EveryActionAndFaultInBothLanguages) {
  for (int a = 0; a <= static_cast<int>(StorageAction::create_folder); ++a)
    for (int f = 0; f <= static_cast<int>(StorageFault::larger_than); ++f)
      for (int err : {0, EACCES, ENOSPC, EXDEV}) {
        StorageProblem p{static_cast<StorageAction>(a),
                         static_cast<StorageFault>(f),
                         "/home/玩家/结果.txt",
                         err,
                         {},
                         1024};
        const std::string en = english(p), zh = chinese(p);
        EXPECT_NE(en.find("/home/玩家/结果.txt"), std::string::npos) << en;
        EXPECT_NE(zh.find("“/home/玩家/结果.txt”"), std::string::npos) << zh;
        EXPECT_EQ(latin_words(zh), "") << zh;
        EXPECT_EQ(latin_words(chinese_reason(p)), "") << chinese_reason(p);
        EXPECT_TRUE(zh.ends_with("。")) << zh;
      }
}

// The lines the command line prints, and the words the window shows.
TEST(StorageProblemWords, AsTheyRead) {
  struct Case {
    Error error;
    const char* english;
    const char* chinese;
  };
  StorageProblem link{StorageAction::write, StorageFault::symbolic_link, "/x", ELOOP};
  for (const Case& c : {
           Case{storage_error(StorageAction::create_folder, "/home/用户/下载", EACCES),
                "cannot create the folder /home/用户/下载: Permission denied",
                "无法创建文件夹“/home/用户/下载”：没有权限。"},
           Case{storage_error(StorageAction::write, "/mnt/x", ENOSPC),
                "cannot write /mnt/x: No space left on device",
                "无法写入文件“/mnt/x”：磁盘空间不足。"},
           Case{storage_error(std::move(link)), "cannot write /x: it is a symbolic link",
                "无法写入文件“/x”：这是一个符号链接，程序不经链接写入文件。"},
           Case{
               storage_error({StorageAction::open, StorageFault::not_a_regular_file, "/dev/zero"}),
               "/dev/zero is not a regular file",
               "无法打开文件“/dev/zero”：这不是普通文件（而是文件夹、设备或管道），程序不读取它。"},
       }) {
    EXPECT_EQ(c.error.message, c.english);
    EXPECT_EQ(c.error.chinese(), c.chinese);
    ASSERT_NE(c.error.problem_as<StorageProblem>(), nullptr);
  }
}

TEST(EncodingProblemWords, EveryKindInBothLanguages) {
  for (int f = 0; f <= static_cast<int>(EncodingFault::not_utf8); ++f)
    for (bool to_gbk : {true, false}) {
      EncodingProblem p{static_cast<EncodingFault>(f), to_gbk, 7, 0xF0};
      EXPECT_FALSE(english(p).empty());
      EXPECT_EQ(latin_words(chinese(p)), "") << chinese(p);
    }
  // A character GBK cannot hold: its byte is named, counted from 1 for the player.
  const auto emoji = utf8_to_gbk("和值\xF0\x9F\x98\x80");
  ASSERT_FALSE(emoji.ok());
  EXPECT_EQ(emoji.error().message, "byte 6 (0xF0): not a character GBK can hold");
  EXPECT_EQ(emoji.error().chinese(), "文字中有 GBK 无法表示的字符（第 7 个字节（0xF0））");
}

}  // namespace
}  // namespace numsieve
