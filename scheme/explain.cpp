/*
 * Renders one finished screening in two forms, lines of Chinese text and a JSON document, reading
 * the same counts for both. Neither function computes or changes a count or keeps state, so they
 * can be called in any order. The groups come out in the order the screening holds them, and the
 * part on tolerance sets appears only when the screening has some.
 */
#include "scheme/explain.h"

#include <nlohmann/json.hpp>

namespace numsieve::scheme {

std::string explain_text(const engine::Screening& screening) {
  std::string out = "进入条件的号码：" + std::to_string(screening.candidates) + "注\n";
  out += "全部符合：" + std::to_string(screening.survivors) + "注\n";
  out += "单条件淘汰（单独淘汰 / 仅此淘汰）：\n";
  if (screening.groups.empty()) out += "（没有选择条件）\n";
  for (const engine::GroupScreening& g : screening.groups) {
    out += panel::group(g.group).name;
    out += "：单独淘汰" + std::to_string(g.removed_alone) + "注，仅此淘汰" +
           std::to_string(g.removed_only) + "注\n";
  }
  // Without sets the admitted count is left out too, as in the JSON form.
  if (screening.sets.empty()) return out;
  out += "容错组（单独淘汰 / 仅此淘汰）：\n";
  for (const engine::SetScreening& s : screening.sets)
    out += "容错组 " + s.name + "（允许不符合" + std::to_string(s.min) + "～" +
           std::to_string(s.max) + "个）：单独淘汰" + std::to_string(s.removed_alone) +
           "注，仅此淘汰" + std::to_string(s.removed_only) + "注\n";
  out += "按容错组选出：" + std::to_string(screening.admitted) + "注\n";
  return out;
}

std::string explain_json(const engine::Screening& screening) {
  nlohmann::ordered_json doc;
  doc["candidates"] = screening.candidates;
  doc["survivors"] = screening.survivors;
  // Created as an array up front, so a screening without groups gives [] and not null.
  doc["groups"] = nlohmann::ordered_json::array();
  for (const engine::GroupScreening& g : screening.groups)
    doc["groups"].push_back({{"group", std::string(panel::group(g.group).name)},
                             {"removed_alone", g.removed_alone},
                             {"removed_only", g.removed_only}});
  if (!screening.sets.empty()) {
    doc["admitted"] = screening.admitted;
    doc["tolerance_sets"] = nlohmann::ordered_json::array();
    for (const engine::SetScreening& s : screening.sets)
      doc["tolerance_sets"].push_back({{"name", s.name},
                                       {"min", s.min},
                                       {"max", s.max},
                                       {"removed_alone", s.removed_alone},
                                       {"removed_only", s.removed_only}});
  }
  // The replace handler turns invalid UTF-8 in a set name into U+FFFD, where the default handler
  // would throw.
  return doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace numsieve::scheme
