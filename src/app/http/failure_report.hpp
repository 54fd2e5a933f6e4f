// What becomes of a failure that a handler caught or that reached the frame:
// the line on the error stream, and the Korean text a reply shows.
#pragma once

#include <exception>
#include <string>

namespace hakgeup {

// "{where}: {exception type}: {text}", the line written to the error stream.
std::string describe_failure(const std::string& where, const std::exception& failure);

// Writes the line of describe_failure to the error stream.
void report_failure(const std::string& where, const std::exception& failure);

// Whether the failure's text was written for the teacher: a UserError (a
// message of the core, the workbook exchange or an endpoint) or an HttpError
// (a refusal of the request). Any other text comes from a library, in its
// words ("std::bad_alloc", a libzip or pugixml message).
bool is_message_for_teacher(const std::exception& failure);

// The "msg" of a reply for a caught failure: the failure's own text when it
// was written for the teacher; a Korean note of exhausted memory for
// std::bad_alloc; `fallback` for any other failure.
std::string reply_message(const std::exception& failure, const std::string& fallback);

}  // namespace hakgeup
