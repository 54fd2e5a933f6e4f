/*
 * Turns a caught exception into the error-stream line and into a reply's message, chosen by the
 * exception's dynamic type. UserError and HttpError texts pass through as written. std::bad_alloc
 * gets a fixed Korean note about memory, and any other failure gets the caller's fallback.
 */
#include "app/http/failure_report.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <new>
#include <typeinfo>

#include "app/http/request.hpp"
#include "core/value.hpp"

namespace hakgeup {

namespace {

constexpr const char* OUT_OF_MEMORY =
    "메모리가 부족하여 작업을 마치지 못했습니다. 다른 프로그램을 닫은 뒤 다시 시도해 주세요.";

std::string type_name(const std::exception& failure) {
  const char* mangled = typeid(failure).name();
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> readable(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  // When demangling fails, the mangled name is kept.
  return status == 0 && readable ? readable.get() : mangled;
}

}  // namespace

std::string describe_failure(const std::string& where, const std::exception& failure) {
  return where + ": " + type_name(failure) + ": " + failure.what();
}

void report_failure(const std::string& where, const std::exception& failure) {
  std::cerr << describe_failure(where, failure) << std::endl;
}

bool is_message_for_teacher(const std::exception& failure) {
  return dynamic_cast<const UserError*>(&failure) != nullptr ||
         dynamic_cast<const HttpError*>(&failure) != nullptr;
}

std::string reply_message(const std::exception& failure, const std::string& fallback) {
  // The teacher-facing check comes first, so a UserError or HttpError keeps its own text whatever
  // else it derives from.
  if (is_message_for_teacher(failure)) return failure.what();
  if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) return OUT_OF_MEMORY;
  return fallback;
}

}  // namespace hakgeup
