/*
 * Builds the error-stream line for a failure that no handler answered. It shows the exception's
 * dynamic type in readable C++ form when the ABI demangler can give one.
 */
#include "app/failure_report.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace hakgeup {

namespace {

std::string type_name(const std::exception& failure) {
  const char* mangled = typeid(failure).name();
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> readable(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  // The mangled name is kept when demangling fails (nonzero status) or gives null. The unique_ptr
  // hands the demangler's buffer to std::free.
  return status == 0 && readable ? readable.get() : mangled;
}

}  // namespace

std::string describe_failure(const std::string& where, const std::exception& failure) {
  return where + ": " + type_name(failure) + ": " + failure.what();
}

}  // namespace hakgeup
