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
  return out;
}

std::string explain_json(const engine::Screening& screening) {
  nlohmann::ordered_json doc;
  doc["candidates"] = screening.candidates;
  doc["survivors"] = screening.survivors;
  doc["groups"] = nlohmann::ordered_json::array();
  for (const engine::GroupScreening& g : screening.groups)
    doc["groups"].push_back({{"group", std::string(panel::group(g.group).name)},
                             {"removed_alone", g.removed_alone},
                             {"removed_only", g.removed_only}});
  return doc.dump(2) + "\n";
}

}  // namespace numsieve::scheme
