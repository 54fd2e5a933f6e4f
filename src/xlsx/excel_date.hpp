// Spreadsheet dates: which number formats show dates, and the ISO text of a date serial.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hakgeup {

// Whether the number format `id` (with its code, empty for built-in formats)
// shows a date or a time. Built-in ids include the Korean date formats.
bool is_date_format(int id, std::string_view code);

// The ISO text of a date serial: "2010-03-05" for a whole day,
// "2010-03-05 14:30:00" with a time of day, "14:30:00" for a time alone
// (a serial below 1). nullopt for serials outside the years 1900 to 9999.
// `date1904` selects the 1904 date system of some Mac workbooks.
std::optional<std::string> date_serial_text(double serial, bool date1904);

}  // namespace hakgeup
