/*
 * Reads a roster file by saved choices and turns the reading's first error into a UserError;
 * issue_text shortens an issue to its message plus its first few places.
 */
#include "import/imported_roster.hpp"

#include "import/roster_file.hpp"
#include "import/roster_import.hpp"

namespace hakgeup {

namespace {

constexpr size_t NAMED_PLACES = 5;

}  // namespace

std::string issue_text(const ImportIssue& issue) {
  std::string text = issue.msg;
  // At most five places are named: with 7 places the result is "msg (a, b, c, d, e 외 2곳)".
  for (size_t i = 0; i < issue.places.size() && i < NAMED_PLACES; ++i)
    text += (i == 0 ? " (" : ", ") + issue.places[i];
  if (issue.places.size() > NAMED_PLACES)
    text += " 외 " + std::to_string(issue.places.size() - NAMED_PLACES) + "곳";
  if (!issue.places.empty()) text += ")";
  return text;
}

std::vector<Record> read_imported_roster(const std::string& path, const Json& choices) {
  const RosterFile file = read_roster_file(path);
  ImportedRoster roster = import_roster(file.sheets(), choices_from_json(choices));
  // Only the first error is reported; warnings do not stop the reading.
  if (!roster.errors.empty())
    throw UserError("명단 파일을 읽지 못했습니다: " + issue_text(roster.errors.front()));
  return std::move(roster.records);
}

}  // namespace hakgeup
