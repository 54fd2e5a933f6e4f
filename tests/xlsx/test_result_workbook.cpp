/*
 * Saves rows with save_assignment_excel to a temporary file and reads each sheet back with
 * read_student_excel, so the expected records show both which sheet a row lands on and what
 * survives the round trip; a second test checks the error for a folder that does not exist.
 */
#include "xlsx/result_workbook.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "xlsx/roster_reader.hpp"
#include "zip_builder.hpp"

namespace hakgeup {
namespace {

// Dumping all records as one JSON text keeps number kinds apart, so the score 70.0 expected back
// as 70 is a real check.
std::string records_text(const std::vector<Record>& records) {
  Json all = Json::array();
  for (const Record& r : records) all.push_back(*r);
  return all.dump();
}

Json row(const char* assigned, const char* name, double score) {
  return Json{{"배정학급", assigned}, {"번호", 1},     {"이름", name},   {"성별", "여"},
              {"성적", score},        {"기존반", "1"}, {"기존번호", "7"}};
}

// Each class sheet holds exactly the rows whose "배정학급" names it; the
// former number is left out; values keep their kinds (text stays text).
TEST(ResultWorkbook, PutsEachRowOnItsClassSheet) {
  Json rows =
      Json::array({row("1반", "가", 90.5), row("11반", "나", 80.25), row("1반", "다", 70.0)});
  // This row is expected on "전체편성" with "" for every missing column and on no class sheet.
  rows.push_back(Json{{"이름", "라"}, {"성적", 60.5}});  // lacks "배정학급" and the rest
  Json stats = Json::array({Json{{"학급", "1반"}, {"총원", 2}, {"평균", 80.3}}});
  // The file already exists with other bytes, so the save must replace it rather than fail.
  const std::string path = testing::temp_file("결과.xlsx", "an older file to replace");
  save_assignment_excel(path, rows, 12, stats);

  // "기존번호" appears in no expected sheet, "11반" must not pick up "1반" rows, and "2반", named by no
  // row, reads back as no records.
  const std::pair<const char*, const char*> sheets[] = {
      {"전체편성",
       R"([{"배정학급":"1반","번호":1,"이름":"가","성별":"여","성적":90.5,"기존반":"1"},
           {"배정학급":"11반","번호":1,"이름":"나","성별":"여","성적":80.25,"기존반":"1"},
           {"배정학급":"1반","번호":1,"이름":"다","성별":"여","성적":70,"기존반":"1"},
           {"배정학급":"","번호":"","이름":"라","성별":"","성적":60.5,"기존반":""}])"},
      {"1반",
       R"([{"배정학급":"1반","번호":1,"이름":"가","성별":"여","성적":90.5,"기존반":"1"},
           {"배정학급":"1반","번호":1,"이름":"다","성별":"여","성적":70,"기존반":"1"}])"},
      {"11반",
       R"([{"배정학급":"11반","번호":1,"이름":"나","성별":"여","성적":80.25,"기존반":"1"}])"},
      {"2반", "[]"},
  };
  for (const auto& [sheet, expected] : sheets) {
    SCOPED_TRACE(sheet);
    EXPECT_EQ(records_text(read_student_excel(path, sheet)), Json::parse(expected).dump());
  }
}

TEST(ResultWorkbook, UnwritablePathIsAUserError) {
  const std::string path = "/nonexistent-folder/반배정결과.xlsx";
  try {
    save_assignment_excel(path, Json::array(), 1, Json::array());
    FAIL() << "no error";
  } catch (const UserError& e) {
    EXPECT_TRUE(std::string(e.what()).starts_with("엑셀 파일을 저장할 수 없습니다: " + path))
        << e.what();
  }
  // A failed save must leave no file behind at the path.
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace hakgeup
