// How a block download ends: the outcomes, the report the completion
// callback carries and the texts the user reads.
#pragma once

#include <cstdint>
#include <string>

namespace numsieve::online {

// The messages, exactly as shown to the user.
namespace download_messages {
inline constexpr const char* kNotInitialised = "没有完成初始化，重新启动";
inline constexpr const char* kAlreadyDownloading = "已经正在下载中……";
inline constexpr const char* kCannotOpenLocal = "本地文件无法打开";
inline constexpr const char* kTimedOut = "数据下载超时，建议重试。";
inline constexpr const char* kCancelled = "用户中止了下载";
inline constexpr const char* kNoResume = "服务器不支持断点续传！";
inline constexpr const char* kUnknownLength = "文件长度未知！";
inline constexpr const char* kDone = "下载完毕";
// Not in the original message set: a block that does not match its request,
// a transfer that got no HTTP answer at all, a local write that failed.
inline constexpr const char* kBadBlock =
    "服务器返回的数据与请求的范围不符，下载已停止，本地文件保持不变。";
inline constexpr const char* kNoAnswer = "无法连接到服务器，建议重试。";
inline constexpr const char* kWriteFailed = "本地文件写入失败";
// The server answered, then the connection ended inside a block: the bytes
// that arrived are in the local file and the next download goes on from them.
inline constexpr const char* kCutOff = "服务器连接中断，已收到的数据已保存，可以继续下载。";
inline constexpr const char* kOutOfMemory = "内存不足，无法接收数据，建议重试。";
// A link, a pipe or a device at the download's file name: nothing is written
// through it (it could overwrite another file, or block for ever).
inline constexpr const char* kNotARegularFile =
    "下载位置的同名文件是链接或特殊文件，不是普通文件，为安全起见没有写入；请把它删除或改名后再下载"
    "。";
}  // namespace download_messages

// How a transfer ended. Success is `done` and nothing else.
enum class DownloadOutcome {
  none,  // no transfer yet
  not_initialised,
  already_downloading,
  cannot_open_local,
  timed_out,
  cancelled,
  no_resume,      // a 2xx answer other than 206
  server_status,  // status >= 300 other than 416 (the report holds the status)
  unknown_length,
  done,  // complete, or 416
  bad_block,
  no_answer,
  cut_off,
  write_failed,
  out_of_memory,
  not_a_regular_file,  // a link, a pipe or a device at the local file's name
};

// The fixed text of each outcome; "" for none and server_status.
const char* outcome_message(DownloadOutcome outcome);

// How a download ended, as its completion callback reports it. What
// happened is the outcome (success is `done` and nothing else); the HTTP
// status is a fact beside it. Nothing the server said (its reason phrase,
// its body) comes along.
struct DownloadReport {
  std::string local_path;
  DownloadOutcome outcome = DownloadOutcome::none;
  int32_t status = 0;   // of the last response; 0 when there was none
  int32_t percent = 0;  // held when the transfer ended
  bool succeeded() const { return outcome == DownloadOutcome::done; }
};

// English for logs ("HTTP 403"), Chinese for the window: the outcome's text,
// for server_status the program's own words with the status code.
std::string english(const DownloadReport& report);
std::string chinese(const DownloadReport& report);

}  // namespace numsieve::online
