#include "xlsx/roster_template.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "xlsx/roster_reader.hpp"
#include "zip_builder.hpp"

namespace hakgeup {
namespace {

std::string file_content(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(RosterTemplate, CopiesTheSampleByteForByte) {
  const std::string sample_bytes("any\0content, not even a workbook", 33);
  const std::string sample = testing::temp_file("sample.xlsx", sample_bytes);
  const std::string dest = testing::temp_file("양식.xlsx", "an older, longer file to be replaced");
  download_template(dest, sample);
  EXPECT_EQ(file_content(dest), sample_bytes);
}

// Without a sample the generated three-student roster is written, and the
// roster reader reads it back.
TEST(RosterTemplate, GeneratesARosterWithoutASample) {
  const std::optional<std::string> samples[] = {std::nullopt, "", "/nonexistent/학생기초자료.xlsx"};
  for (const auto& sample : samples) {
    SCOPED_TRACE(sample.value_or("null"));
    const std::string dest = testing::temp_file("생성양식.xlsx", "");
    download_template(dest, sample);
    Json read = Json::array();
    for (const Record& r : read_student_excel(dest)) read.push_back(*r);
    // 95.0 is stored as "95", as every writer stores it, and reads back whole.
    EXPECT_EQ(read.dump(), Json::parse(R"([
        {"반":1,"번호":1,"이름":"김철수","성별":"남","성적":90.5},
        {"반":1,"번호":2,"이름":"이영희","성별":"여","성적":95},
        {"반":1,"번호":3,"이름":"박민수","성별":"남","성적":88}])")
                               .dump());
  }
}

// The blank form the program ships holds the same example students as the
// generated one.
TEST(RosterTemplate, ShippedBlankFormHoldsTheGeneratedExamples) {
  const std::string generated = testing::temp_file("생성양식.xlsx", "");
  download_template(generated);
  Json shipped = Json::array(), expected = Json::array();
  for (const Record& r : read_student_excel(BLANK_FORM)) shipped.push_back(*r);
  for (const Record& r : read_student_excel(generated)) expected.push_back(*r);
  EXPECT_EQ(shipped.dump(), expected.dump());
}

TEST(RosterTemplate, UnwritableDestinationIsAUserError) {
  const std::string sample = testing::temp_file("sample.xlsx", "bytes");
  for (const std::optional<std::string>& s :
       {std::optional<std::string>(sample), std::optional<std::string>()}) {
    EXPECT_THROW(download_template("/nonexistent-folder/양식.xlsx", s), UserError);
  }
}

}  // namespace
}  // namespace hakgeup
