/*
 * Checks that reply_message passes the message of UserError and HttpError unchanged and gives
 * bad_alloc a fixed memory message. Any other standard exception gets the caller's fallback
 * instead of its own what(). describe_failure keeps the library's words, prefixed by the handler
 * name, for logging.
 */
#include "app/http/failure_report.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <stdexcept>

#include "app/http/request.hpp"
#include "core/value.hpp"

namespace hakgeup {
namespace {

// A reply equal to this fallback shows that the exception's own text was dropped.
constexpr const char* FALLBACK = "작업을 마치지 못했습니다.";

// Texts written for the teacher pass; a library's own words never reach a reply.
TEST(ReplyMessage, PassesTextsForTheTeacherAndTranslatesLibraryFailures) {
  EXPECT_EQ(reply_message(UserError("성적 값이 숫자가 아닙니다: 'x'"), FALLBACK),
            "성적 값이 숫자가 아닙니다: 'x'");
  EXPECT_EQ(reply_message(HttpError(400, "요청 내용을 JSON으로 읽을 수 없습니다"), FALLBACK),
            "요청 내용을 JSON으로 읽을 수 없습니다");
  EXPECT_EQ(reply_message(std::bad_alloc(), FALLBACK),
            "메모리가 부족하여 작업을 마치지 못했습니다. 다른 프로그램을 닫은 뒤 다시 시도해 "
            "주세요.");
  // The what() here is an internal library function name, so only the fallback may reach the
  // teacher.
  EXPECT_EQ(reply_message(std::length_error("basic_string::_M_create"), FALLBACK), FALLBACK);
  EXPECT_EQ(reply_message(std::filesystem::filesystem_error(
                              "cannot copy", std::make_error_code(std::errc::permission_denied)),
                          FALLBACK),
            FALLBACK);
  // at("x") on a JSON array throws a nlohmann exception, giving a real library failure to test
  // both helpers on.
  try {
    (void)Json::parse("[]").at("x");
  } catch (const std::exception& e) {
    EXPECT_EQ(reply_message(e, FALLBACK), FALLBACK);
    EXPECT_NE(describe_failure("api_save_excel", e).find("api_save_excel: nlohmann"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace hakgeup
