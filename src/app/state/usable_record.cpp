/*
 * Checks a record read back from the cache: first its shape, then the score and identity readers,
 * whose user error becomes the returned text.
 */
#include "app/state/usable_record.hpp"

#include "app/state/group_entries.hpp"
#include "core/identity.hpp"
#include "core/numeric.hpp"

namespace hakgeup {

std::optional<std::string> record_problem(const Json& record) {
  if (!is_plain_entry(record)) return "학생 정보에 목록이나 객체가 들어 있습니다.";
  try {
    // The values read are discarded; only whether these calls throw matters.
    score_value(record);
    uid(record);
  } catch (const UserError& error) {
    return std::string(error.what());
  }
  return std::nullopt;
}

}  // namespace hakgeup
