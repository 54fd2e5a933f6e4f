#include "app/endpoints/balance_endpoint.hpp"

#include <utility>

#include "app/endpoints/endpoint_replies.hpp"
#include "core/balance.hpp"

namespace hakgeup {
namespace {

Json measures_reply(const BalanceMeasures& m) {
  return Json{{"boys", {m.boys_min, m.boys_max}},
              {"girls", {m.girls_min, m.girls_max}},
              {"former_excess", m.former_excess},
              {"spread", m.spread},
              {"groups_kept", m.groups_kept}};
}

}  // namespace

Json api_balance(Service& service, Request& request) {
  if (!body_object(request)) return refusal("body_not_an_object", BODY_NOT_AN_OBJECT);
  State& state = service.state;
  if (state.class_data().empty()) return refusal("no_assignment", NO_ASSIGNMENT);

  BalanceProposal proposal =
      propose_balance(state.class_data(), state.sep_data(), state.join_data());
  Json result = proposal.swaps > 0 ? state.replace_class_lists(std::move(proposal.classes))
                                   : state._get_result_data();
  return Json{{"ok", true},
              {"remaining", static_cast<int64_t>(state.history().size())},
              {"result", std::move(result)},
              {"balance",
               {{"swaps", proposal.swaps},
                {"before", measures_reply(proposal.before)},
                {"after", measures_reply(proposal.after)}}}};
}

}  // namespace hakgeup
