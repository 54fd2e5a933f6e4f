#include "xlsx/roster_reader.hpp"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include "core/last_read.hpp"
#include "core/utf8_path.hpp"
#include "xlsx/sheet_cells.hpp"
#include "xlsx/text_limits.hpp"
#include "xlsx/workbook_file.hpp"
#include "xlsx/workbook_format_error.hpp"
#include "xlsx/workbook_package.hpp"

namespace hakgeup {

namespace {

// The first bytes of a compound document: the old binary .xls format, or an
// .xlsx file protected by a password.
constexpr std::string_view COMPOUND_DOCUMENT_SIGNATURE = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

const SheetEntry& choose_sheet(const std::vector<SheetEntry>& sheets,
                               const std::string& sheet_name) {
  for (const SheetEntry& sheet : sheets) {
    if (sheet.name == sheet_name) return sheet;
  }
  return sheets.front();
}

// Empty text, zero and false count as no value.
bool holds_value(const Json& v) {
  if (v.is_string()) return !v.get_ref<const std::string&>().empty();
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number()) return v.get<double>() != 0.0;
  return false;
}

// The values of a sheet's cells as the records take them: each shared string
// is copied out of the table where a record needs it, and all the text that
// goes into records (member names included) is charged to one budget.
class Unfolding {
 public:
  explicit Unfolding(const SharedStrings& strings) : strings_(strings) {}

  bool holds_value(const SheetCell& cell) const {
    if (const auto* shared = std::get_if<SharedStringIndex>(&cell.value))
      return !strings_[shared->index].empty();
    return hakgeup::holds_value(std::get<Json>(cell.value));
  }

  std::string header_text(const SheetCell& cell) {
    std::string text;
    if (const auto* shared = std::get_if<SharedStringIndex>(&cell.value)) {
      text = trim(strings_[shared->index]);
    } else {
      text = trimmed_text(std::get<Json>(cell.value));
    }
    budget_.spend(text.size());
    return text;
  }

  // Charges a record of `name_bytes` bytes of member names and `cells`.
  void spend_record(size_t name_bytes, const std::vector<SheetCell*>& cells) {
    size_t bytes = name_bytes;
    for (const SheetCell* cell : cells) {
      if (cell) bytes += text_size(cell->value);
    }
    budget_.spend(bytes);
  }

  Json take_value(SheetCell& cell) const {
    if (const auto* shared = std::get_if<SharedStringIndex>(&cell.value))
      return Json(std::string(strings_[shared->index]));
    return std::move(std::get<Json>(cell.value));
  }

 private:
  size_t text_size(const CellValue& value) const {
    if (const auto* shared = std::get_if<SharedStringIndex>(&value))
      return strings_[shared->index].size();
    const Json& json = std::get<Json>(value);
    return json.is_string() ? json.get_ref<const std::string&>().size() : 0;
  }

  const SharedStrings& strings_;
  TextBudget budget_;
};

std::vector<std::string> header_texts(const SheetCells& sheet, Unfolding& unfolding) {
  std::vector<std::string> headers(sheet.column_count);
  for (uint32_t i = 0; i < sheet.column_count; ++i) headers[i] = "col_" + std::to_string(i);
  if (!sheet.rows.empty() && sheet.rows.front().row == 0) {
    for (const SheetCell& cell : sheet.rows.front().cells)
      headers[cell.column] = unfolding.header_text(cell);
  }
  return headers;
}

// The distinct header texts in order of first occurrence, and for each the
// column that supplies its value: the last column bearing it.
struct RecordLayout {
  std::vector<std::string> keys;
  std::vector<uint32_t> key_of_column;
  std::vector<uint32_t> column_of_key;
  std::optional<size_t> name_key;
  size_t key_bytes = 0;  // of all keys together
};

RecordLayout record_layout(const std::vector<std::string>& headers) {
  RecordLayout layout;
  std::unordered_map<std::string_view, uint32_t> key_by_text;
  for (uint32_t column = 0; column < headers.size(); ++column) {
    auto [found, added] =
        key_by_text.emplace(headers[column], static_cast<uint32_t>(layout.keys.size()));
    uint32_t key = found->second;
    if (added) {
      layout.keys.push_back(headers[column]);
      layout.column_of_key.push_back(column);
      layout.key_bytes += headers[column].size();
      if (headers[column] == "이름") layout.name_key = key;
    }
    layout.key_of_column.push_back(key);
    layout.column_of_key[key] = column;
  }
  return layout;
}

std::vector<Record> records_of(SheetCells& sheet, const SharedStrings& strings) {
  Unfolding unfolding(strings);
  std::vector<std::string> headers = header_texts(sheet, unfolding);
  RecordLayout layout = record_layout(headers);
  if (!layout.name_key) return {};

  std::vector<Record> records;
  size_t cells_built = 0;
  for (SheetRow& row : sheet.rows) {
    if (row.row == 0) continue;
    bool empty = std::none_of(row.cells.begin(), row.cells.end(),
                              [&](const SheetCell& c) { return unfolding.holds_value(c); });
    if (empty) continue;
    std::vector<SheetCell*> cells(layout.keys.size(), nullptr);  // by key; none: empty text
    for (SheetCell& cell : row.cells) {
      uint32_t key = layout.key_of_column[cell.column];
      if (layout.column_of_key[key] == cell.column) cells[key] = &cell;
    }
    const SheetCell* name = cells[*layout.name_key];
    if (!name || !unfolding.holds_value(*name)) continue;
    cells_built += cells.size();
    if (cells_built > MAX_SHEET_CELLS) throw WorkbookTooLargeError("시트의 셀이 너무 많습니다");
    unfolding.spend_record(layout.key_bytes, cells);

    Json record = Json::object();
    // The keys are distinct, so they are appended without the map's own lookup.
    Json::object_t::Container& members = record.get_ref<Json::object_t&>();
    members.reserve(cells.size());
    for (size_t k = 0; k < cells.size(); ++k)
      members.emplace_back(layout.keys[k], cells[k] ? unfolding.take_value(*cells[k]) : Json(""));
    records.push_back(std::make_shared<const Json>(std::move(record)));
  }
  return records;
}

std::vector<Record> read_roster(std::string_view bytes, const std::string& sheet_name) {
  if (bytes.starts_with(COMPOUND_DOCUMENT_SIGNATURE)) {
    throw WorkbookFormatError("예전 엑셀 형식(.xls)이거나 암호가 걸린 파일입니다");
  }
  WorkbookPackage package(bytes);
  const SheetEntry& sheet = choose_sheet(package.sheets(), sheet_name);
  if (sheet.part.empty())
    throw WorkbookFormatError("시트 '" + sheet.name + "'을(를) 찾을 수 없습니다");
  SheetCells cells = read_sheet_cells(package.part(sheet.part), sheet.part, package.cell_context());
  return records_of(cells, package.cell_context().shared_strings);
}

constexpr const char* RESAVE_ADVICE = ". 엑셀에서 .xlsx 형식으로 다시 저장한 뒤 열어 주세요.";
constexpr const char* TOO_LARGE = "엑셀 파일이 너무 커서 읽을 수 없습니다(";
constexpr const char* SHORTEN_ADVICE = ". 학생 명단만 새 통합 문서에 옮겨 저장한 뒤 열어 주세요.";

// The roster is read again before every assignment, mostly from the same
// unchanged workbook: its records are made once for its bytes and sheet name.
LastRead<std::string, std::vector<Record>> last_roster;

}  // namespace

std::vector<Record> read_student_excel(const std::string& path, const std::string& sheet_name) {
  std::error_code ec;
  if (!std::filesystem::exists(utf8_path(path), ec)) {
    throw UserError("엑셀 파일을 찾을 수 없습니다: " + path);
  }
  try {
    return last_roster.get(workbook_file_bytes(path), sheet_name, read_roster);
  } catch (const WorkbookTooLargeError& e) {
    throw UserError(TOO_LARGE + std::string(e.what()) + "): " + path + SHORTEN_ADVICE);
  } catch (const WorkbookFormatError& e) {
    throw UserError("엑셀 통합 문서로 읽을 수 없는 파일입니다(" + std::string(e.what()) +
                    "): " + path + RESAVE_ADVICE);
  }
}

std::vector<Record> read_student_excel_bytes(std::string_view bytes,
                                             const std::string& sheet_name) {
  try {
    return read_roster(bytes, sheet_name);
  } catch (const WorkbookTooLargeError& e) {
    throw UserError(TOO_LARGE + std::string(e.what()) + ")" + SHORTEN_ADVICE);
  } catch (const WorkbookFormatError& e) {
    throw UserError("엑셀 통합 문서로 읽을 수 없는 파일입니다(" + std::string(e.what()) + ")" +
                    RESAVE_ADVICE);
  }
}

}  // namespace hakgeup
