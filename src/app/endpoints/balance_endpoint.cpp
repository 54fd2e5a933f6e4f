/*
 * Serves the balance proposal. api_balance checks the body, then picks the students to hold in
 * place. It asks propose_balance for swaps over the current class, separation and joining data.
 * The new class lists are stored only when at least one swap was made. measures_reply and
 * moves_reply turn the proposal's figures and moves into JSON.
 */
#include "app/endpoints/balance_endpoint.hpp"

#include <cstdint>
#include <utility>
#include <vector>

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

// Each student the balance moved as its result row names it ("이름",
// "기존반", "기존번호", which tell namesakes apart), with the class numbers it
// left and joined.
Json moves_reply(const std::vector<BalanceMove>& moves) {
  Json reply = Json::array();
  for (const BalanceMove& move : moves) {
    const Json* name = field(*move.student, "이름");
    reply.push_back({{"이름", name ? *name : Json("")},
                     {"기존반", text_or_empty(*move.student, "반")},
                     {"기존번호", text_or_empty(*move.student, "번호")},
                     {"from", static_cast<int64_t>(move.from) + 1},
                     {"to", static_cast<int64_t>(move.to) + 1}});
  }
  return reply;
}

}  // namespace

Json api_balance(Service& service, Request& request) {
  const Json* body = body_object(request);
  if (!body) return refusal("body_not_an_object", BODY_NOT_AN_OBJECT);
  const Json* keep = field(*body, "keep_hand_moved");
  if (keep && !keep->is_boolean()) {
    return refusal("balance_option_invalid",
                   "'직접 옮긴 학생은 그대로' 설정은 true 또는 false로 보내 주세요.");
  }
  State& state = service.state;
  if (state.class_data().empty()) return refusal("no_assignment", NO_ASSIGNMENT);

  // An absent option, or true, holds the hand-moved students; only an explicit false passes an
  // empty list.
  const std::vector<Record> held =
      !keep || keep->get<bool>() ? state.hand_moved_students() : std::vector<Record>{};
  BalanceProposal proposal =
      propose_balance(state.class_data(), state.sep_data(), state.join_data(), held);
  // With no swaps, the current result is returned and nothing is stored, so the history length
  // sent as "remaining" does not change.
  Json result = proposal.swaps > 0 ? state.replace_class_lists(std::move(proposal.classes))
                                   : state._get_result_data();
  return Json{{"ok", true},
              {"remaining", static_cast<int64_t>(state.history().size())},
              {"result", std::move(result)},
              {"balance",
               {{"swaps", proposal.swaps},
                {"before", measures_reply(proposal.before)},
                {"after", measures_reply(proposal.after)},
                {"held", static_cast<int64_t>(held.size())},
                {"moved", moves_reply(proposal.moves)}}}};
}

}  // namespace hakgeup
