/*
 * Converts ImportChoices to and from their saved JSON form and describes each kind of set-aside
 * row. choices_json writes every field under its roster word, null when no column is chosen, and
 * counts rows from 1. choices_from_json checks the members one after another, throws a UserError
 * naming the first problem it meets, and counts rows from 0 again. The table SET_ASIDE_KINDS is
 * where set_aside_code, set_aside_label and may_take_back read their answers.
 */
#include "import/import_choices.hpp"

#include <algorithm>

namespace hakgeup {

namespace {

// Sheet size limits: a column is accepted in 0..16383 and a 1-based header row in 1..1048576.
constexpr size_t MAX_COLUMN = 16'384;
constexpr size_t MAX_ROW = 1'048'576;

// Each kind of row set aside: its name in the choices, its words for the
// teacher, and whether its rows may be taken back as students.
struct SetAsideAbout {
  SetAsideKind kind;
  const char* code;
  const char* label;
  bool may_take_back;
};

constexpr SetAsideAbout SET_ASIDE_KINDS[] = {
    {SetAsideKind::BLANK, "blank", "빈 행", false},
    {SetAsideKind::NO_NAME, "no_name", "이름이 없는 행", false},
    {SetAsideKind::TOTAL, "total", "합계·평균 행", true},
    {SetAsideKind::HIDDEN, "hidden", "숨긴 행", true},
    {SetAsideKind::LEAVER, "leaver", "전출·자퇴 등 학생", true},
};

// The find_if result is dereferenced without a check; each of the five SetAsideKind values has an
// entry in the table.
const SetAsideAbout& about(SetAsideKind kind) {
  return *std::find_if(std::begin(SET_ASIDE_KINDS), std::end(SET_ASIDE_KINDS),
                       [kind](const SetAsideAbout& about) { return about.kind == kind; });
}

UserError bad_choices(const std::string& what) {
  return UserError("불러오기 설정이 잘못되었습니다: " + what);
}

// A missing key throws and names the key.
const Json& member(const Json& json, const char* key) {
  const Json* value = field(json, key);
  if (!value) throw bad_choices(std::string(key) + " 항목이 없습니다");
  return *value;
}

// Rejects non-integers, including a float such as 4.0, before comparing; the comparison is in
// int64_t, so negative values fail the low bound instead of wrapping.
size_t whole_in(const Json& value, size_t low, size_t high, const char* what) {
  if (!value.is_number_integer() || value.get<int64_t>() < static_cast<int64_t>(low) ||
      value.get<int64_t>() > static_cast<int64_t>(high)) {
    throw bad_choices(std::string(what) + "의 값이 잘못되었습니다");
  }
  return static_cast<size_t>(value.get<int64_t>());
}

std::vector<std::string> sheet_names(const Json& json) {
  const Json& sheets = member(json, "sheets");
  // An empty sheet list is rejected like a missing one.
  if (!sheets.is_array() || sheets.empty()) throw bad_choices("시트를 하나 이상 골라 주세요");
  std::vector<std::string> names;
  for (const Json& sheet : sheets) {
    if (!sheet.is_string()) throw bad_choices("시트 이름이 잘못되었습니다");
    names.push_back(sheet.get<std::string>());
  }
  return names;
}

void read_columns(const Json& json, ImportChoices& choices) {
  const Json& columns = member(json, "columns");
  if (!columns.is_object()) throw bad_choices("columns 항목이 잘못되었습니다");
  for (const auto& [word, value] : columns.items()) {
    std::optional<Field> field = field_of_word(word);
    if (!field) throw bad_choices("알 수 없는 항목 '" + word + "'");
    // An unknown word throws; a null value, or a field left out of the object, leaves that column
    // unset.
    if (!value.is_null()) choices.column(*field) = whole_in(value, 0, MAX_COLUMN - 1, "열");
  }
}

SetAsideKind kind_of_code(const Json& code) {
  for (const SetAsideAbout& about : SET_ASIDE_KINDS) {
    // A code must both match an entry and be takeable, so "blank" and "no_name" throw just like an
    // unknown code.
    if (code.is_string() && code.get<std::string>() == about.code && about.may_take_back)
      return about.kind;
  }
  throw bad_choices("되돌릴 수 없는 행 종류입니다");
}

}  // namespace

const char* set_aside_code(SetAsideKind kind) {
  return about(kind).code;
}

const char* set_aside_label(SetAsideKind kind) {
  return about(kind).label;
}

bool may_take_back(SetAsideKind kind) {
  return about(kind).may_take_back;
}

bool ImportChoices::takes_back(SetAsideKind kind) const {
  return std::find(taken_back.begin(), taken_back.end(), kind) != taken_back.end();
}

Json choices_json(const ImportChoices& choices) {
  Json columns = Json::object();
  for (Field field : ALL_FIELDS) {
    const std::optional<size_t>& column = choices.column(field);
    // Every field is written, even when unset, so reading the result back gives the same columns.
    columns[field_word(field)] = column ? Json(*column) : Json(nullptr);
  }
  Json taken_back = Json::array();
  for (SetAsideKind kind : choices.taken_back) taken_back.push_back(set_aside_code(kind));
  return Json{{"sheets", choices.sheets},
              {"header_row", choices.header_row + 1},
              {"header_rows", choices.two_row_header ? 2 : 1},
              {"columns", std::move(columns)},
              {"class_from_sheet", choices.class_from_sheet},
              {"take_back", std::move(taken_back)}};
}

ImportChoices choices_from_json(const Json& json) {
  if (!json.is_object()) throw bad_choices("choices가 객체가 아닙니다");
  ImportChoices choices;
  choices.sheets = sheet_names(json);
  // Saved 1-based, so "header_row":4 becomes 3; 0 is rejected by the low bound.
  choices.header_row = whole_in(member(json, "header_row"), 1, MAX_ROW, "열 제목 행") - 1;
  // Only 1 or 2 are accepted; 2 means a two-row header.
  choices.two_row_header = whole_in(member(json, "header_rows"), 1, 2, "열 제목 행 수") == 2;
  read_columns(json, choices);
  const Json& from_sheet = member(json, "class_from_sheet");
  if (!from_sheet.is_boolean()) throw bad_choices("class_from_sheet의 값이 잘못되었습니다");
  choices.class_from_sheet = from_sheet.get<bool>();
  const Json& take_back = member(json, "take_back");
  if (!take_back.is_array()) throw bad_choices("take_back 항목이 잘못되었습니다");
  // Codes are appended in order, and duplicates are kept.
  for (const Json& code : take_back) choices.taken_back.push_back(kind_of_code(code));
  return choices;
}

}  // namespace hakgeup
