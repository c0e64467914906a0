/*
 * Words a TransferProblem in English and in Chinese, and wraps it in an Error. The two wordings
 * are separate switches over the fault, without a default, so a new TransferFault needs a case in
 * both. The library's own words reach only the English text, and only for the faults that go
 * through with_reason.
 */
#include "online/transfer_problem.h"

namespace numsieve::online {
namespace {

// "WORDS: ADDRESS" with the library's words, else the program's own.
std::string with_reason(const TransferProblem& p, const std::string& own) {
  // `own` already contains the address, so it is returned as it is; the library's words come
  // without one and get it appended here.
  return p.english_reason.empty() ? own : p.english_reason + ": " + p.address;
}

std::string quoted(const std::string& address) { return "“" + address + "”"; }

}  // namespace

std::string english(const TransferProblem& p) {
  switch (p.fault) {
    case TransferFault::no_library: return "libcurl cannot be loaded";
    case TransferFault::cannot_start: return "cannot start a transfer";
    case TransferFault::cannot_resolve: return with_reason(p, "cannot resolve " + p.address);
    case TransferFault::refused: return with_reason(p, "connection refused: " + p.address);
    case TransferFault::no_answer: return with_reason(p, "no answer: " + p.address);
    case TransferFault::no_reply: return "no reply from " + p.address;
    case TransferFault::bad_port: return "bad port in " + p.address;
    case TransferFault::timed_out:
      // With seconds at 30 this reads "no answer within 30 s: ADDRESS"; at 0 no limit is named.
      // The library's words, when there are some, replace either form.
      return with_reason(
          p, p.seconds > 0 ? "no answer within " + std::to_string(p.seconds) + " s: " + p.address
                           : "timed out: " + p.address);
    case TransferFault::http_status: return "HTTP " + std::to_string(p.status) + ": " + p.address;
    case TransferFault::too_large: return "answer too large: " + p.address;
    case TransferFault::out_of_memory: return "out of memory receiving " + p.address;
    case TransferFault::cut_off: return "answer cut off: " + p.address;
    case TransferFault::stopped:
      return p.address.empty() ? "transfer stopped" : "transfer stopped: " + p.address;
  }
  // Each enumerator returns above, so only a value outside the enum gets here and yields an empty
  // text.
  return {};
}

std::string chinese(const TransferProblem& p) {
  switch (p.fault) {
    case TransferFault::no_library:
      // The loader's words are expected without a closing full stop, which is added here.
      return p.detail.empty() ? "无法载入网络库，无法连接服务器。" : p.detail + "。";
    case TransferFault::cannot_start: return "无法开始网络传输（系统资源不足），请稍候再试。";
    case TransferFault::cannot_resolve:
      return "找不到服务器" + quoted(p.address) + "（名称无法解析），请检查网络连接。";
    case TransferFault::refused:
      return "无法连接到服务器" + quoted(p.address) + "：连接被拒绝或无法到达，请稍候再试。";
    case TransferFault::no_answer:
      return "服务器" + quoted(p.address) + "没有回答，请检查网络连接后再试。";
    case TransferFault::no_reply: return "服务器" + quoted(p.address) + "没有回应。";
    case TransferFault::bad_port:
      return "服务器地址" + quoted(p.address) + "中的端口无效（应为 1 到 65535）。";
    case TransferFault::timed_out:
      return p.seconds > 0 ? "服务器" + quoted(p.address) + "在 " + std::to_string(p.seconds) +
                                 " 秒内没有回答，请稍候再试。"
                           : "连接服务器" + quoted(p.address) + "超时，请稍候再试。";
    case TransferFault::http_status:
      // Only 404 is worded as a file the server does not have; another status, such as 500, says
      // that the server did not supply it and gives the number.
      return p.status == 404 ? "服务器上没有所请求的文件" + quoted(p.address) + "（状态码 404）。"
                             : "服务器没有提供所请求的文件" + quoted(p.address) + "（状态码 " +
                                   std::to_string(p.status) + "）。";
    case TransferFault::too_large:
      // A limit of 0 means it is not known, so the sentence leaves the number out instead of
      // claiming "超过 0 字节".
      return p.limit > 0 ? "服务器发来的内容太大（超过 " + std::to_string(p.limit) +
                               " 字节），已拒收：" + quoted(p.address) + "。"
                         : "服务器发来的内容太大，已拒收：" + quoted(p.address) + "。";
    case TransferFault::out_of_memory: return "内存不足，无法接收服务器发来的内容。";
    case TransferFault::cut_off:
      return "与服务器" + quoted(p.address) + "的连接在传输中断开，请稍候再试。";
    case TransferFault::stopped: return "传输已停止。";
  }
  return {};
}

Error transfer_error(TransferProblem p) {
  // The status counts only together with http_status: a 404 gives not_found, while a 503 falls
  // through to network. The code is worked out before `p` is moved away in the return.
  const ErrorCode code = p.fault == TransferFault::http_status && p.status == 404
                             ? ErrorCode::not_found
                         : p.fault == TransferFault::bad_port ? ErrorCode::input
                                                              : ErrorCode::network;
  return problem_error(code, std::move(p));
}

}  // namespace numsieve::online
