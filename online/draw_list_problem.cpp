/*
 * Words a refused draw list in English and in Chinese, choosing by its fault and quoting its
 * address, which for unknown_list is a name and not a URL.
 */
#include "online/draw_list_problem.h"

namespace numsieve::online {

std::string english(const DrawListProblem& p) {
  switch (p.fault) {
    case DrawListFault::too_large:
      // The only fault that reads `limit`; the others may leave it 0.
      return "larger than " + std::to_string(p.limit) + " bytes, refused: " + p.address;
    case DrawListFault::not_plain_text: return "not a plain text list, refused: " + p.address;
    case DrawListFault::unknown_list: return "no lottery of that name: " + p.address;
  }
  return {};
}

// Must cover the same faults as english(), or a new one would show as an empty text.
std::string chinese(const DrawListProblem& p) {
  switch (p.fault) {
    case DrawListFault::too_large:
      return "开奖号码表“" + p.address + "”太大（超过 " + std::to_string(p.limit) +
             " 字节），没有读入。";
    case DrawListFault::not_plain_text:
      return "开奖号码表“" + p.address +
             "”不是纯文本（含有控制字符，或既不是 GBK 也不是 UTF-8），没有读入。";
    case DrawListFault::unknown_list:
      return "没有与开奖号码表“" + p.address + "”对应的彩种，没有读入。";
  }
  return {};
}

}  // namespace numsieve::online
