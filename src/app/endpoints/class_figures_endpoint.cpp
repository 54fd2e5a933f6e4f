// GET /api/class_figures: the figures of the current class lists that the page
// shows beside the statistics rows of the result, decided by the service so
// that the page repeats none of its rules. Reads the state only.
//
// Reply (keys travel sorted, like every reply):
//
//   {"classes": [CLASS, ...], "spread": SPREAD}
//
// "classes" runs parallel to the result's "stats": CLASS i describes class i+1.
//   CLASS = {"boys": n, "girls": n, "others": n, "former_mix": MIX, "beyond_limit": b}
//     "boys", "girls"  students whose "성별" is exactly "남", exactly "여": the
//                      assignment's rule, which places only these by gender
//     "others"         every other student of the class (the statistics row's
//                      "여" counts them with the girls)
//     "former_mix"     the former class this class holds most of against its
//                      even share, or null when no student has a former class:
//                      {"former_class": text, "count": n, "share": n}, the
//                      normal form of "반" ("03" and 3.0 are "3"), its students
//                      here, and its students in all classes divided by the
//                      number of classes, rounded up
//     "beyond_limit"   whether the class average lies more than the limit
//                      above the lowest class average (unrounded averages)
//   SPREAD = {"highest": t, "lowest": t, "difference": t, "limit": 15, "exceeds_limit": b}
//     the highest and lowest class average and their difference as
//     verification writes them (one decimal; "0" for the whole 0 of empty
//     classes), and whether verification warns of it.
// Without an assignment: {"classes": [], "spread": null}.
#include "app/endpoints/class_figures_endpoint.hpp"

#include "core/class_figures.hpp"

namespace hakgeup {
namespace {

Json former_mix_reply(const std::optional<FormerClassMix>& mix) {
  if (!mix) return nullptr;
  return Json{{"former_class", mix->former_class}, {"count", mix->count}, {"share", mix->share}};
}

Json spread_reply(const ScoreSpread& spread) {
  return Json{{"highest", one_decimal_text(spread.highest)},
              {"lowest", one_decimal_text(spread.lowest)},
              {"difference", one_decimal_text(spread.difference)},
              {"limit", SCORE_SPREAD_LIMIT},
              {"exceeds_limit", exceeds_limit(spread)}};
}

}  // namespace

Json api_class_figures(Service& service, Request&) {
  const Classes& class_data = service.state.class_data();
  if (class_data.empty()) return Json{{"classes", Json::array()}, {"spread", nullptr}};
  const ResultFigures figures = result_figures(class_data);
  Json classes = Json::array();
  for (const ClassFigures& c : figures.classes) {
    classes.push_back({{"boys", c.boys},
                       {"girls", c.girls},
                       {"others", c.others},
                       {"former_mix", former_mix_reply(c.former_mix)},
                       {"beyond_limit", c.beyond_limit}});
  }
  return Json{{"classes", std::move(classes)}, {"spread", spread_reply(figures.spread)}};
}

}  // namespace hakgeup
