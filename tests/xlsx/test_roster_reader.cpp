/*
 * Feeds read_student_excel and read_student_excel_bytes with workbooks from three producers'
 * fixture files, the trial roster and packages built part by part with the zip builder, and
 * compares the records they return, dumped as JSON text, with expected arrays. Further tests cover
 * is_date_format and date_serial_text and the UserError messages for missing, unreadable and
 * oversized files, which wrap a reason in a fixed Korean sentence and name the path when one was
 * given. The last test checks that reading the same path and bytes again returns the kept records
 * until the bytes change.
 */
#include "xlsx/roster_reader.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "xlsx/excel_date.hpp"
#include "xlsx/zip_package.hpp"
#include "zip_builder.hpp"

namespace hakgeup {
namespace {

using testing::Parts;
using testing::workbook_parts;
using testing::worksheet;
using testing::zip_bytes;

// Records as JSON text: the text keeps the kinds apart (1 against 1.0).
std::string records_text(const std::vector<Record>& records) {
  Json all = Json::array();
  for (const Record& r : records) all.push_back(*r);
  return all.dump();
}

// Parsing and dumping the expected JSON gives it the same spacing and number forms as
// records_text, so the texts can be compared directly.
std::string expected_text(const char* json) {
  return Json::parse(json).dump();
}

// XLSX_FIXTURES is the fixture folder path given at build time.
std::string fixture(const std::string& name) {
  return std::string(XLSX_FIXTURES) + "/" + name;
}

std::string file_content(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// An inline string cell with no r attribute, so its column follows from its place in the row.
std::string inline_cell(const std::string& text) {
  return "<c t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

// Builds a whole package around one sheet named "성적기초자료", which the reader picks by default; an
// empty `shared_strings` is passed on unchanged.
std::string one_sheet(const std::string& sheet_data, const std::string& shared_strings = "") {
  return zip_bytes(workbook_parts({{"성적기초자료", worksheet(sheet_data)}}, shared_strings));
}

struct ProducerCase {
  const char* file;
  const char* sheet;
  const char* expected;
};

// Workbooks as openpyxl, xlsxwriter and LibreOffice write them.
TEST(RosterReader, ReadsWhatEachProducerWrites) {
  const ProducerCase cases[] = {
      // Chooses "성적기초자료" over the first sheet; trims headers, names empty and
      // numeric ones; dates become ISO text, error cells their text; a formula
      // saved without its result is empty; rows without a name or with no value
      // are passed over; a name of spaces counts; kinds stay as stored.
      {"openpyxl_roster.xlsx", "성적기초자료",
       R"([{"반":1,"번호":1,"이름":"김철수","성별":"남","성적":90.5,"col_5":"x","7":3,
            "생년월일":"2010-03-05","비고":""},
           {"반":1,"번호":"03","이름":"이영희 ","성별":"여","성적":85,"col_5":"","7":"",
            "생년월일":"2010-03-05 14:30:00","비고":"#DIV/0!"},
           {"반":2,"번호":3,"이름":"  ","성별":"남","성적":"88","col_5":"","7":"",
            "생년월일":"","비고":true}])"},
      {"openpyxl_roster.xlsx", "명단", R"([{"이름":"명단시트학생"}])"},
      // No sheet named exactly (trailing space): the first sheet. Stored formula
      // results, rich text, truth values; the later "이름" column supplies the
      // name at the earlier column's place, an empty later cell dropping the row.
      {"xlsxwriter_roster.xlsx", "성적기초자료",
       R"([{"반":1,"번호":1,"이름":"박민수","성별":"남","성적":85.5,"전학":false},
           {"반":1,"번호":2,"이름":"최지우","성별":"여","성적":1e20,"전학":true}])"},
      {"xlsxwriter_inline.xlsx", "성적기초자료",
       R"([{"반":3,"번호":1,"이름":"한 줄\n두 줄","성별":"여","성적":2.5},
           {"반":"3반","번호":-4,"이름":"김_x0041_","성별":"남","성적":-0.5}])"},
      {"libreoffice_roster.xlsx", "성적기초자료",
       R"([{"반":2,"번호":7,"이름":"정하늘","성별":"여","성적":80.5,"입학일":"2023-03-02","확인":true},
           {"반":2,"번호":8,"이름":"윤바다","성별":"남","성적":91,"입학일":"","확인":false}])"},
  };
  // SCOPED_TRACE names file and sheet, since one fixture is read with two sheet names.
  for (const ProducerCase& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " / " + c.sheet);
    EXPECT_EQ(records_text(read_student_excel(fixture(c.file), c.sheet)),
              expected_text(c.expected));
  }
}

// The trial roster is read with the default sheet and must give 100 records, the first one exactly
// as below and the last in class 4.
TEST(RosterReader, ReadsTheTrialRoster) {
  std::vector<Record> roster = read_student_excel(TRIAL_ROSTER);
  ASSERT_EQ(roster.size(), 100u);
  EXPECT_EQ(roster.front()->dump(),
            expected_text(R"({"반":1,"번호":1,"이름":"권민서","성별":"여","성적":68.2})"));
  EXPECT_EQ(roster.back()->at("반"), 4);
}

struct SheetCase {
  const char* name;
  std::string sheet_data;
  std::string shared_strings;
  const char* expected;
};

// Cases that no producer at hand writes, built part by part.
TEST(RosterReader, ReadsHandMadeSheets) {
  const std::string header = "<row r=\"1\">" + inline_cell("이름") + inline_cell("값") + "</row>";
  // Worked cases: a header at B1 followed by a cell without reference puts "반" at C, leaving A
  // with the generated name col_0; "1E3" becomes 1000.0 while "007" becomes 7; a 20-digit integer
  // too large for an integer becomes a double; run texts join without the phonetic guide and
  // _x005F_ escapes the underscore so "_x0041_" stays literal; a column whose header cell is
  // missing (C) is named col_2 and is "" in every record lacking it; the header comes from row 1
  // even when row 1 holds nothing, so a table starting at row 2 gives no records.
  const SheetCase cases[] = {
      {"rows and cells without references, element names with a prefix",
       "<x:row xmlns:x=\"urn:x\"><x:c t=\"inlineStr\"><x:is><x:t>이름</x:t></x:is></x:c>"
       "<x:c t=\"inlineStr\"><x:is><x:t>값</x:t></x:is></x:c></x:row>"
       "<x:row xmlns:x=\"urn:x\"><x:c t=\"inlineStr\"><x:is><x:t>가</x:t></x:is></x:c>"
       "<x:c><x:v>1</x:v></x:c></x:row>",
       "", R"([{"이름":"가","값":1}])"},
      {"references mixed with their absence",
       "<row r=\"1\"><c r=\"B1\" t=\"inlineStr\"><is><t>이름</t></is></c>" + inline_cell("반") +
           "</row><row r=\"3\">" + inline_cell("나") + inline_cell("다") + "</row><row>" +
           inline_cell("") + inline_cell("라") + "<c><v>4</v></c></row>",
       "", R"([{"col_0":"나","이름":"다","반":""},{"col_0":"","이름":"라","반":4}])"},
      {"stored numbers: fraction or exponent makes a decimal",
       header + "<row r=\"2\">" + inline_cell("가") + "<c><v>1E3</v></c></row><row r=\"3\">" +
           inline_cell("나") + "<c><v>12345678901234567890</v></c></row><row r=\"4\">" +
           inline_cell("다") + "<c><v>-7</v></c></row><row r=\"5\">" + inline_cell("라") +
           "<c><v>2.50</v></c></row><row r=\"6\">" + inline_cell("마") + "<c><v>007</v></c></row>",
       "",
       R"([{"이름":"가","값":1000.0},{"이름":"나","값":1.2345678901234567e19},
           {"이름":"다","값":-7},{"이름":"라","값":2.5},{"이름":"마","값":7}])"},
      {"shared strings: rich-text runs without their phonetic guide, escapes",
       "<row r=\"1\"><c t=\"s\"><v>0</v></c><c t=\"s\"><v>1</v></c></row>"
       "<row r=\"2\"><c t=\"s\"><v>2</v></c><c t=\"s\"><v>3</v></c></row>",
       "<si><t>이름</t></si><si><t>값</t></si><si><r><t>김</t></r><r><rPr><b/></rPr><t>철수</t>"
       "</r><rPh sb=\"0\" eb=\"1\"><t>キム</t></rPh></si><si><t>줄_x000D_바꿈 "
       "_x005F_x0041_</t></si>",
       R"([{"이름":"김철수","값":"줄\r바꿈 _x0041_"}])"},
      {"formula results, error cells, truth values and stored dates",
       header + "<row r=\"2\">" + inline_cell("가") +
           "<c t=\"str\"><f>\"A\"&amp;\"B\"</f><v>A&amp;B</v></c></row><row r=\"3\">" +
           inline_cell("나") +
           "<c><f>1/0</f></c><c t=\"e\"><v>#DIV/0!</v></c></row>"
           "<row r=\"4\">" +
           inline_cell("다") + "<c t=\"b\"><v>1</v></c></row><row r=\"5\">" + inline_cell("라") +
           "<c t=\"d\"><v>2010-03-05T00:00:00Z</v></c></row><row r=\"6\">" + inline_cell("마") +
           "<c t=\"d\"><v>2010-03-05T14:30:00</v></c></row>",
       "",
       R"([{"이름":"가","값":"A&B","col_2":""},{"이름":"나","값":"","col_2":"#DIV/0!"},
           {"이름":"다","값":true,"col_2":""},{"이름":"라","값":"2010-03-05","col_2":""},
           {"이름":"마","값":"2010-03-05 14:30:00","col_2":""}])"},
      {"rows out of order, the later of two cells at one place wins",
       header + "<row r=\"3\">" + "<c r=\"A3\" t=\"inlineStr\"><is><t>나</t></is></c></row>" +
           "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>가</t></is></c>"
           "<c r=\"B2\"><v>1</v></c><c r=\"B2\"><v>2</v></c></row>",
       "", R"([{"이름":"가","값":2},{"이름":"나","값":""}])"},
      {"white space in a header cell gives the empty header",
       "<row r=\"1\">" + inline_cell("이름") +
           "<c t=\"inlineStr\"><is><t xml:space=\"preserve\">"
           " </t></is></c></row><row r=\"2\">" +
           inline_cell("가") + inline_cell("x") + "</row>",
       "", R"([{"이름":"가","":"x"}])"},
      {"headers in row 2 under an empty row 1",
       "<row r=\"2\">" + inline_cell("이름") + "</row><row r=\"3\">" + inline_cell("가") + "</row>",
       "", "[]"},
      {"header row alone", header, "", "[]"},
      {"no cell at all", "", "", "[]"},
      {"cells without a value are not used",
       header + "<row r=\"2\">" + inline_cell("가") +
           "<c r=\"Z2\" s=\"1\"/><c r=\"Z3\" t=\"n\"><v></v></c></row>",
       "", R"([{"이름":"가","값":""}])"},
  };
  // Every case uses the default sheet of a one-sheet package.
  for (const SheetCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(records_text(read_student_excel_bytes(one_sheet(c.sheet_data, c.shared_strings))),
              expected_text(c.expected));
  }
}

// Sheets are found through the relationships, whatever the part names and
// namespace prefixes; dates follow the styles and the workbook's date system.
TEST(RosterReader, FindsSheetsAndDateStylesThroughRelationships) {
  // The workbook is found through the absolute target "/data/book.xml" in _rels/.rels, and its
  // sheet and styles through targets resolved against data/, so "sheets/../명단.xml" is data/명단.xml;
  // other.xml is not in the package, so the reader must open only the sheet named "성적기초자료".
  const std::string rel_ns = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  const std::string sheet =
      "<s:worksheet xmlns:s=\"urn:main\"><s:sheetData><s:row r=\"1\">" +
      std::string("<s:c t=\"inlineStr\"><s:is><s:t>이름</s:t></s:is></s:c>") +
      "<s:c t=\"inlineStr\"><s:is><s:t>날짜</s:t></s:is></s:c></s:row>"
      "<s:row r=\"2\"><s:c t=\"inlineStr\"><s:is><s:t>가</s:t></s:is></s:c>"
      "<s:c s=\"1\"><s:v>40242</s:v></s:c><s:c s=\"2\"><s:v>40242</s:v></s:c>"
      "<s:c s=\"3\"><s:v>40242</s:v></s:c><s:c s=\"4\"><s:v>1.5</s:v></s:c>"
      "<s:c s=\"4\"><s:v>0.25</s:v></s:c></s:row></s:sheetData></s:worksheet>";
  // Cell style s indexes cellXfs: s=1 uses built-in format 14, s=2 format 164 (year and month),
  // s=3 format 165 ("0.0", not a date) and s=4 format 166 ("[h]:mm").
  const std::string styles =
      "<styleSheet><numFmts count=\"3\"><numFmt numFmtId=\"164\" formatCode=\"yyyy&quot;년&quot; "
      "m&quot;월&quot;\"/><numFmt numFmtId=\"165\" formatCode=\"0.0\"/>"
      "<numFmt numFmtId=\"166\" formatCode=\"[h]:mm\"/></numFmts><cellXfs>"
      "<xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/>"
      "<xf numFmtId=\"166\"/></cellXfs></styleSheet>";
  auto package = [&](const std::string& workbook_pr) {
    return zip_bytes(Parts{
        {"_rels/.rels", "<Relationships><Relationship Id=\"a\" Type=\"" + rel_ns +
                            "/officeDocument\" Target=\"/data/book.xml\"/></Relationships>"},
        {"data/book.xml", "<w:workbook xmlns:w=\"urn:main\" xmlns:rel=\"urn:rel\">" + workbook_pr +
                              "<w:sheets><w:sheet name=\"다른시트\" sheetId=\"1\" rel:id=\"s2\"/>"
                              "<w:sheet name=\"성적기초자료\" sheetId=\"2\" rel:id=\"s1\"/>"
                              "</w:sheets></w:workbook>"},
        {"data/_rels/book.xml.rels",
         "<Relationships><Relationship Id=\"s1\" Type=\"" + rel_ns +
             "/worksheet\" Target=\"sheets/../명단.xml\"/><Relationship Id=\"s2\" Type=\"" +
             rel_ns + "/worksheet\" Target=\"other.xml\"/><Relationship Id=\"st\" Type=\"" +
             rel_ns + "/styles\" Target=\"look.xml\"/></Relationships>"},
        {"data/명단.xml", sheet},
        {"data/look.xml", styles},
    });
  };
  // In the 1900 system 40242 is 2010-03-05 under both date formats and stays the number 40242
  // under "0.0"; 1.5 is day 1 at noon, while 0.25 has no day part and gives time only.
  EXPECT_EQ(records_text(read_student_excel_bytes(package(""))),
            expected_text(R"([{"이름":"가","날짜":"2010-03-05","col_2":"2010-03-05",
                              "col_3":40242,"col_4":"1900-01-01 12:00:00","col_5":"06:00:00"}])"));
  // With date1904 every serial counts from 1904-01-01, so 40242 moves 1462 days later to
  // 2014-03-06, and 0.25 now falls on the real day 1904-01-01 and keeps its date.
  EXPECT_EQ(records_text(read_student_excel_bytes(package("<w:workbookPr date1904=\"1\"/>"))),
            expected_text(R"([{"이름":"가","날짜":"2014-03-06","col_2":"2014-03-06",
                              "col_3":40242,"col_4":"1904-01-02 12:00:00",
                              "col_5":"1904-01-01 06:00:00"}])"));
}

// The <dimension> element is a hint some producers get wrong or leave out; the
// cells themselves decide the grid.
TEST(RosterReader, IgnoresAWrongDimension) {
  // The dimension claims only A1, yet column B and row 3 are read; the missing row 2 simply gives
  // no record.
  const std::string sheet = "<worksheet><dimension ref=\"A1:A1\"/><sheetData><row r=\"1\">" +
                            inline_cell("이름") + inline_cell("성적") + "</row><row r=\"3\">" +
                            inline_cell("가") + "<c><v>90.5</v></c></row></sheetData></worksheet>";
  EXPECT_EQ(
      records_text(read_student_excel_bytes(zip_bytes(workbook_parts({{"성적기초자료", sheet}})))),
      expected_text(R"([{"이름":"가","성적":90.5}])"));
}

TEST(ExcelDate, FormatsShowingDates) {
  // A code counts as a date only if it shows a date or time part outside quotes, escapes and
  // bracket tags: "\"day\"0" and "\\d0" hide their d, "[Red]" and "[$-412]" are skipped, and "[h]"
  // elapsed hours count.
  const std::pair<const char*, bool> codes[] = {
      {"General", false},  {"0.00E+00", false}, {"[Red]0.0", false},  {"#,##0_);(#,##0)", false},
      {"\"day\"0", false}, {"@", false},        {"yyyy-mm-dd", true}, {"[$-412]AM/PM h:mm", true},
      {"[h]:mm", true},    {"mm:ss", true},     {"\\d0", false},
  };
  for (const auto& [code, is_date] : codes) EXPECT_EQ(is_date_format(164, code), is_date) << code;
  // With an empty code the built-in format id decides: 14 and 31 are dates, 2 is not.
  EXPECT_TRUE(is_date_format(14, ""));
  EXPECT_TRUE(is_date_format(31, ""));  // a Korean built-in date format
  EXPECT_FALSE(is_date_format(2, ""));
}

TEST(ExcelDate, SerialTexts) {
  // Serial 60 is skipped: 59 is 1900-02-28 and 61 is 1900-03-01, as Excel counts a 29 February
  // 1900 that never was. A fraction gives the time, alone when the whole part is 0 in the 1900
  // system; 2958465.5 is the last serial that still has a text.
  const std::tuple<double, bool, const char*> serials[] = {
      {40242, false, "2010-03-05"},
      {1, false, "1900-01-01"},
      {59, false, "1900-02-28"},
      {61, false, "1900-03-01"},
      {0.75, false, "18:00:00"},
      {0, true, "1904-01-01"},
      {2958465.5, false, "9999-12-31 12:00:00"},
  };
  for (const auto& [serial, date1904, text] : serials) {
    EXPECT_EQ(date_serial_text(serial, date1904).value_or("none"), text) << serial;
  }
  // Serials below 0 or beyond 9999-12-31 give no text at all.
  EXPECT_EQ(date_serial_text(-1, false), std::nullopt);
  EXPECT_EQ(date_serial_text(2958466, false), std::nullopt);
}

TEST(RosterReader, MissingFileNamesThePath) {
  const std::string path = "/nonexistent/학생 명단.xlsx";
  try {
    read_student_excel(path);
    FAIL() << "no error";
  } catch (const UserError& e) {
    EXPECT_STREQ(e.what(), "엑셀 파일을 찾을 수 없습니다: /nonexistent/학생 명단.xlsx");
  }
}

// Returns the UserError text, or "no error" when the bytes are read; any other exception passes
// through and fails the test.
std::string message_of_bytes(const std::string& bytes) {
  try {
    read_student_excel_bytes(bytes);
  } catch (const UserError& e) {
    return e.what();
  }
  return "no error";
}

// Every damaged or hostile file ends in one Korean message naming the reason.
TEST(RosterReader, RefusesFilesThatAreNoReadableWorkbook) {
  const std::string valid = file_content(fixture("openpyxl_roster.xlsx"));
  const std::string header = "<row r=\"1\">" + inline_cell("이름") + "</row>";
  Parts without_rels = workbook_parts({{"성적기초자료", worksheet(header)}});
  std::erase_if(without_rels, [](const auto& p) { return p.first == "_rels/.rels"; });
  Parts without_sheet = workbook_parts({{"성적기초자료", worksheet(header)}});
  std::erase_if(without_sheet, [](const auto& p) { return p.first == "xl/worksheets/sheet1.xml"; });

  // An empty reason matches any message, so the first cases (CSV text, no bytes, a zip cut in
  // half) only check the wrapping sentence. The fourth starts with the signature the reader takes
  // for the older .xls format. Column XFE lies one past the last column XFD, and row 1048577 one
  // past the last row.
  const std::pair<std::string, std::string> cases[] = {
      {"이름,성적\n김철수,90\n", ""},
      {"", ""},
      {valid.substr(0, valid.size() / 2), ""},
      {"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 old format", "예전 엑셀 형식(.xls)"},
      {zip_bytes(without_rels), "시트 목록을 찾을 수 없습니다"},
      {zip_bytes(without_sheet), "xl/worksheets/sheet1.xml"},
      {one_sheet("<row><c><v>1</v></row>"), "XML 형식이 잘못되었습니다(xl/worksheets/sheet1.xml)"},
      {one_sheet("<row><c t=\"s\"><v>5</v></c></row>", "<si><t>a</t></si>"),
       "셀 정보가 잘못되었습니다"},
      {one_sheet("<row><c r=\"A0\"><v>1</v></c></row>"), "셀 위치가 잘못되었습니다"},
      {one_sheet("<row><c r=\"XFE1\"><v>1</v></c></row>"), "셀 위치가 잘못되었습니다"},
      {one_sheet("<row r=\"1048577\"><c><v>1</v></c></row>"), "셀 위치가 잘못되었습니다"},
  };
  for (const auto& [bytes, reason] : cases) {
    std::string message = message_of_bytes(bytes);
    SCOPED_TRACE(message);
    // Each message starts and ends with fixed sentences around the reason.
    EXPECT_TRUE(message.starts_with("엑셀 통합 문서로 읽을 수 없는 파일입니다("));
    EXPECT_NE(message.find(reason), std::string::npos);
    EXPECT_NE(message.find(".xlsx 형식으로 다시 저장한 뒤 열어 주세요."), std::string::npos);
  }
}

std::string repeated(std::string_view text, size_t times) {
  std::string out;
  out.reserve(text.size() * times);
  for (size_t i = 0; i < times; ++i) out += text;
  return out;
}

std::string shared_cell(int index) {
  return "<c t=\"s\"><v>" + std::to_string(index) + "</v></c>";
}

// A header row and `rows` students whose names are the shared string 1.
std::string rows_naming_shared_string_1(int rows) {
  // Each student row holds only shared string 1, so one long string is counted once per row that
  // uses it.
  return "<row r=\"1\">" + shared_cell(0) + "</row>" +
         repeated("<row>" + shared_cell(1) + "</row>", rows);
}

// Files small on disk that would unfold into more than the reader takes, and
// the one that ends just below a limit.
TEST(RosterReader, RefusesWorkbooksThatUnfoldTooFar) {
  const std::string name_header = "<si><t>이름</t></si>";
  const std::string long_name = "<si><t>" + std::string(32'000, 'a') + "</t></si>";
  // 100 distinct headers of 30,000 characters: every record carries them as its member names.
  std::string long_headers, header_row = "<row r=\"1\">" + shared_cell(0);
  // Each header string is its number followed by 30,000 'h', so all 100 stay distinct and each is
  // one character short of a cell's limit of 32,767 after...
  for (int c = 1; c <= 100; ++c) {
    long_headers += "<si><t>" + std::to_string(c) + std::string(30'000, 'h') + "</t></si>";
    header_row += shared_cell(c);
  }
  header_row += "</row>";
  const std::string hundred_students = repeated("<row>" + inline_cell("김") + "</row>", 100);
  std::string many_cells;
  for (int r = 0; r < 130; ++r) {
    many_cells += "<row>";
    for (int c = 0; c < 16'384; ++c) many_cells += "<c><v>1</v></c>";
    many_cells += "</row>";
  }
  const std::string header = "<row r=\"1\">" + inline_cell("이름") + "</row>";

  // Worked sizes: 10,000 rows naming one 32,000-character string give 320,000,000 characters of
  // cell text, over 64 MB though the file stores the string once; 100 students each carrying 100
  // headers of 30,001 characters give about 300,000,000. One character over 32,767 fails in the
  // shared strings, in an inline string and in a formula's stored text, each naming its part. 130
  // rows of 16,384 cells give 2,129,920 cells.
  const std::pair<std::string, std::string> cases[] = {
      {one_sheet(rows_naming_shared_string_1(10'000), name_header + long_name),
       "셀에 담긴 글자가 모두 합해 64MB를 넘습니다"},
      {one_sheet(header_row + hundred_students, name_header + long_headers),
       "셀에 담긴 글자가 모두 합해 64MB를 넘습니다"},
      {one_sheet(rows_naming_shared_string_1(1),
                 name_header + "<si><t>" + std::string(32'768, 'a') + "</t></si>"),
       "셀 하나의 글자가 32,767자를 넘습니다(xl/sharedStrings.xml)"},
      {one_sheet(header + "<row>" + inline_cell(std::string(32'768, 'a')) + "</row>"),
       "셀 하나의 글자가 32,767자를 넘습니다(xl/worksheets/sheet1.xml)"},
      {one_sheet(header + "<row><c t=\"str\"><v>" + std::string(32'768, 'a') + "</v></c></row>"),
       "셀 하나의 글자가 32,767자를 넘습니다(xl/worksheets/sheet1.xml)"},
      // Two parts of 33 MB each: the sheet, read second, goes beyond.
      {one_sheet(header + std::string(ZipPackage::MAX_INFLATED_BYTES / 2 + 1, ' '),
                 "<si><t>이름</t></si>" + std::string(ZipPackage::MAX_INFLATED_BYTES / 2, ' ')),
       "압축을 푼 크기가 모두 합해 64MB를 넘습니다(xl/worksheets/sheet1.xml)"},
      {one_sheet(many_cells), "시트의 셀이 너무 많습니다(xl/worksheets/sheet1.xml)"},
  };
  // Size errors use a different fixed sentence from unreadable files and must match exactly.
  for (const auto& [bytes, reason] : cases) {
    const std::string message = message_of_bytes(bytes);
    EXPECT_EQ(message, "엑셀 파일이 너무 커서 읽을 수 없습니다(" + reason +
                           "). 학생 명단만 새 통합 문서에 옮겨 저장한 뒤 열어 주세요.");
  }

  // Characters, not bytes, count: 32,767 Korean characters fill one cell.
  const std::string longest_name = repeated("가", 32'767);
  // Two rows naming the long string give two records, the second checked in full.
  const std::vector<Record> records = read_student_excel_bytes(one_sheet(
      rows_naming_shared_string_1(2), name_header + "<si><t>" + longest_name + "</t></si>"));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1]->at("이름"), longest_name);
}

// A file too large to read is named in the message.
TEST(RosterReader, NamesAFileTooLargeToRead) {
  // The 40,000-character shared string breaks the per-cell limit, and the path follows the reason
  // after "): ".
  const std::string path = testing::temp_file(
      "큰 명단.xlsx",
      one_sheet(rows_naming_shared_string_1(1),
                "<si><t>이름</t></si><si><t>" + std::string(40'000, 'a') + "</t></si>"));
  try {
    read_student_excel(path);
    FAIL() << "no error";
  } catch (const UserError& e) {
    EXPECT_EQ(std::string(e.what()),
              "엑셀 파일이 너무 커서 읽을 수 없습니다(셀 하나의 글자가 32,767자를 넘습니다(xl/"
              "sharedStrings.xml)): " +
                  path + ". 학생 명단만 새 통합 문서에 옮겨 저장한 뒤 열어 주세요.");
  }
}

// A file that is not a workbook and a folder both give the unreadable-file message with the path
// inserted after the reason.
TEST(RosterReader, ErrorsOfAPathNameTheFile) {
  const std::string broken = testing::temp_file("깨진.xlsx", "not a workbook");
  const std::string folder = std::filesystem::path(broken).parent_path().string();
  for (const std::string& path : {broken, folder}) {
    try {
      read_student_excel(path);
      FAIL() << "no error for " << path;
    } catch (const UserError& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with("엑셀 통합 문서로 읽을 수 없는 파일입니다("));
      EXPECT_NE(std::string(e.what()).find("): " + path + ". "), std::string::npos) << e.what();
    }
  }
}

// Reading the same bytes again hands out the records kept from the last read;
// any change of the file's bytes is read afresh.
TEST(RosterReader, RereadsAWorkbookOnlyWhenItsBytesChanged) {
  // temp_file writes the fixture's bytes to a file and returns its path.
  const std::string path =
      testing::temp_file("다시읽기.xlsx", file_content(fixture("openpyxl_roster.xlsx")));
  const std::vector<Record> first = read_student_excel(path);
  const std::vector<Record> again = read_student_excel(path);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(again, first);
  // A different sheet name on the same bytes must not return the kept records.
  EXPECT_NE(read_student_excel(path, "다른 시트"), first);  // the sheet name is part of the key

  // Writing the same name again replaces the bytes at `path`, so the next read must not return the
  // kept records.
  testing::temp_file("다시읽기.xlsx", file_content(fixture("xlsxwriter_roster.xlsx")));
  const std::vector<Record> edited = read_student_excel(path);
  // The first record of the new read differs from the kept one, and the records match a direct
  // read of the xlsxwriter fixture.
  EXPECT_NE(edited.front(), first.front());
  EXPECT_EQ(records_text(edited),
            records_text(read_student_excel(fixture("xlsxwriter_roster.xlsx"))));
}

}  // namespace
}  // namespace hakgeup
