/*
 * Decides whether a number format shows dates or times, and turns a date serial into ISO text.
 * is_date_format accepts the built-in date ids first, then scans the code for date letters,
 * skipping quoted, escaped, padding, fill and bracketed parts. date_serial_text rounds the serial
 * to whole seconds, picks the epoch from the date system and the day count, and formats with the
 * std::chrono calendar types.
 */
#include "xlsx/excel_date.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace hakgeup {

namespace {

bool is_builtin_date_format(int id) {
  return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
         (id >= 50 && id <= 58);
}

// "[h]", "[mm]", "[ss]": elapsed-time sections, which show times too.
bool is_elapsed_time(std::string_view bracket) {
  if (bracket.empty()) return false;
  for (char c : bracket) {
    // Every character must match the first, so "[hh]" counts but "[hm]" does not.
    if (c != bracket[0]) return false;
  }
  // OR-ing 0x20 lowercases an ASCII letter, so "[H]" and "[h]" match alike.
  char c = static_cast<char>(bracket[0] | 0x20);
  return c == 'h' || c == 'm' || c == 's';
}

}  // namespace

bool is_date_format(int id, std::string_view code) {
  if (is_builtin_date_format(id)) return true;
  for (size_t i = 0; i < code.size(); ++i) {
    char c = code[i];
    if (c == '"') {  // quoted literal
      size_t end = code.find('"', i + 1);
      // An unclosed quote ends the scan with no date found.
      if (end == std::string_view::npos) return false;
      i = end;
    } else if (c == '\\' || c == '_' || c == '*') {  // escaped, padding or fill character
      // Skipping one character more passes over the escaped, padding or fill character, so "\d" or
      // "_m" is no date letter.
      ++i;
    } else if (c == '[') {  // colour, condition, locale or elapsed time
      size_t end = code.find(']', i + 1);
      if (end == std::string_view::npos) return false;
      if (is_elapsed_time(code.substr(i + 1, end - i - 1))) return true;
      // Other brackets, such as a colour or locale, are skipped whole.
      i = end;
    } else {
      char lower = static_cast<char>(c | 0x20);
      if (lower == 'd' || lower == 'm' || lower == 'y' || lower == 'h' || lower == 's') return true;
    }
  }
  return false;
}

std::optional<std::string> date_serial_text(double serial, bool date1904) {
  using namespace std::chrono;
  // Serial 0 is 1899-12-31 and the 1900 system counts a 29 February 1900 that
  // never was, so from serial 61 on the days count from 1899-12-30.
  constexpr double LAST_SERIAL = 2958466.0;  // 10000-01-01
  // The negated test also rejects NaN.
  if (!(serial >= 0 && serial < LAST_SERIAL)) return std::nullopt;
  // Rounding to seconds first: 0.99999999 gives 86400 seconds, a whole day, not 23:59:59.
  long long seconds = std::llround(serial * 86400.0);
  long long days = seconds / 86400;
  long long second_of_day = seconds % 86400;
  // Serial 1 is 1900-01-01 from 1899-12-31; serial 60 gives 1900-03-01 from that epoch, and serial
  // 61 gives 1900-03-01 as well from 1899-12-30.
  sys_days epoch = date1904    ? sys_days{1904y / January / 1}
                   : days < 61 ? sys_days{1899y / December / 31}
                               : sys_days{1899y / December / 30};
  year_month_day date{epoch + std::chrono::days{days}};
  // A serial just below the limit can round up into year 10000, which is rejected here.
  if (int(date.year()) > 9999) return std::nullopt;

  char buf[32];
  int hh = static_cast<int>(second_of_day / 3600), mm = static_cast<int>(second_of_day / 60 % 60),
      ss = static_cast<int>(second_of_day % 60);
  // In the 1900 system a serial below 1 shows the time without a date.
  if (days == 0 && !date1904) {
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hh, mm, ss);
  } else if (second_of_day == 0) {
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", int(date.year()), unsigned(date.month()),
                  unsigned(date.day()));
  } else {
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02d:%02d:%02d", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), hh, mm, ss);
  }
  return buf;
}

}  // namespace hakgeup
