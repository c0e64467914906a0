// What the block downloader does with one answer, as a table: every branch
// of the decision and the neighbours where a wrong order would show.
#include "online/block_decision.h"

#include <gtest/gtest.h>

namespace numsieve::online {
namespace {

struct Row {
  const char* name;
  int status;
  TransferEnd end;
  bool abort;
  BlockDecision expected;
  bool if_range = false;
};
void PrintTo(const Row& c, std::ostream* os) { *os << c.name; }

constexpr BlockDecision ends(DownloadOutcome o) { return {BlockAction::end, o}; }
constexpr BlockDecision keeps(DownloadOutcome o) { return {BlockAction::keep_head, o}; }
constexpr BlockDecision kWrite{BlockAction::write_block, DownloadOutcome::none};

class DecideBlock : public ::testing::TestWithParam<Row> {};

TEST_P(DecideBlock, ChoosesTheAction) {
  const Row& r = GetParam();
  EXPECT_EQ(decide_block(r.status, r.end, r.abort, r.if_range), r.expected);
}

using E = TransferEnd;
using O = DownloadOutcome;
const Row kRows[] = {
    {"WholeBlockIsWritten", 206, E::complete, false, kWrite},
    // A cancel that came after a whole block arrived lets that block be
    // written; the loop sees the flag afterwards.
    {"CancelAfterWholeBlockStillWrites", 206, E::complete, true, kWrite},
    {"CancelCuttingABlockKeepsItsHead", 206, E::cut_off, true, keeps(O::cancelled)},
    {"CancelWithoutAnswerIsCancel", 0, E::no_answer, true, ends(O::cancelled)},
    {"CancelOfNon206CutOffIsCancel", 200, E::cut_off, true, ends(O::cancelled)},
    {"CancelOfTooLargeIsCancel", 206, E::too_large, true, ends(O::cancelled)},
    {"NoStatusIsNoAnswer", 0, E::complete, false, ends(O::no_answer)},
    {"NoAnswerEndIsNoAnswerWhateverTheStatus", 206, E::no_answer, false, ends(O::no_answer)},
    {"OutOfMemory", 206, E::out_of_memory, false, ends(O::out_of_memory)},
    {"OutOfMemoryBeforeServerStatus", 500, E::out_of_memory, false, ends(O::out_of_memory)},
    {"TooLarge206IsBadBlock", 206, E::too_large, false, ends(O::bad_block)},
    {"TooLargeErrorPageIsServerStatus", 404, E::too_large, false, ends(O::server_status)},
    {"Cut206KeepsHead", 206, E::cut_off, false, keeps(O::cut_off)},
    {"CutErrorPageIsServerStatus", 503, E::cut_off, false, ends(O::server_status)},
    {"NotFoundIsServerStatus", 404, E::complete, false, ends(O::server_status)},
    {"RedirectIsServerStatus", 300, E::complete, false, ends(O::server_status)},
    {"RangeNotSatisfiableIsDone", 416, E::complete, false, ends(O::done)},
    {"Status417IsServerStatus", 417, E::complete, false, ends(O::server_status)},
    {"Status415IsServerStatus", 415, E::complete, false, ends(O::server_status)},
    {"OkIgnoringRangeIsNoResume", 200, E::complete, false, ends(O::no_resume)},
    {"Status299IsNoResume", 299, E::complete, false, ends(O::no_resume)},
    {"Status207IsNoResume", 207, E::complete, false, ends(O::no_resume)},
    {"Status100IsNoResume", 100, E::complete, false, ends(O::no_resume)},
    // The partial file's validator went out with If-Range: a whole file in
    // answer is a new file, and the download starts over.
    {"OkToIfRangeStartsOver", 200, E::complete, false, {BlockAction::start_over, O::none}, true},
    {"OkToIfRangeCutOffIsNoResume", 200, E::cut_off, false, ends(O::no_resume), true},
    {"PartialAnswerToIfRangeIsWritten", 206, E::complete, false, kWrite, true},
    {"CancelWinsOverStartingOver", 200, E::cut_off, true, ends(O::cancelled), true},
};

INSTANTIATE_TEST_SUITE_P(Answers, DecideBlock, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
}  // namespace numsieve::online
