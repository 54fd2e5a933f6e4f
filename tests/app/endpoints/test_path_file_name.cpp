/*
 * Checks path_file_name: it returns the text after the last '/' or '\', with a leading drive
 * prefix such as 'C:' dropped; a trailing separator or an empty path gives an empty name.
 */
#include <gtest/gtest.h>

#include "app/endpoints/state_endpoints.hpp"

namespace hakgeup {
namespace {

TEST(PathFileName, TakesTheLastComponentWithEitherSeparator) {
  const struct {
    const char* path;
    const char* name;
  } cases[] = {
      {"/home/교사/명단.xlsx", "명단.xlsx"},
      {"C:\\Users\\교사\\명단.xlsx", "명단.xlsx"},
      {"C:/Users/a\\b/명단.xlsx", "명단.xlsx"},
      {"C:명단.xlsx", "명단.xlsx"},
      {"명단.xlsx", "명단.xlsx"},
      {"/home/C:명단.xlsx", "C:명단.xlsx"},
      {"folder/", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(path_file_name(c.path), c.name) << c.path;
}

}  // namespace
}  // namespace hakgeup
