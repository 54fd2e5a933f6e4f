// Reads a roster file the way the import does and prints what it read as one
// JSON object: the import's preview with "records", every student read; a
// file the import refuses prints {"refused": msg}.
// The import tests compare it with the students each fixture holds.
#include <iostream>

#include "import/default_choices.hpp"
#include "import/import_preview.hpp"
#include "import/roster_file.hpp"
#include "import/roster_import.hpp"

using namespace hakgeup;

namespace {

// The import's preview of the file, with every record it read.
Json read_file(const std::string& path) {
  const RosterFile file = read_roster_file(path);
  const ImportChoices choices = default_choices(file.sheets());
  const ImportedRoster roster = import_roster(file.sheets(), choices);
  Json read = import_preview(path, file, choices, roster);
  read["records"] = Json::array();
  for (const Record& record : roster.records) read["records"].push_back(*record);
  return read;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: import_probe <roster file>\n";
    return 2;
  }
  try {
    std::cout << read_file(argv[1]).dump() << "\n";
  } catch (const UserError& e) {
    std::cout << Json{{"refused", e.what()}}.dump() << "\n";
  }
  return 0;
}
