/*
 * Runs gender_of over every case in the shared gender case file and expects each record to fall
 * into the kind written beside it.
 */
#include "core/gender.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

namespace hakgeup {
namespace {

// The page marks and counts by the same table (tests/shared).
TEST(GenderOf, FollowsTheSharedTable) {
  std::ifstream file(std::string(HAKGEUP_SHARED_CASES) + "/gender_cases.json");
  ASSERT_TRUE(file) << "tests/shared/gender_cases.json is missing";
  const Json cases = Json::parse(file);
  // An empty case list would run no checks and still pass, so it counts as a failure.
  ASSERT_FALSE(cases.empty());
  const std::map<std::string, Gender> kinds = {
      {"boy", Gender::MALE}, {"girl", Gender::FEMALE}, {"other", Gender::OTHER}};
  for (const Json& c : cases) {
    EXPECT_EQ(gender_of(c.at("record")), kinds.at(c.at("kind").get<std::string>()))
        << c.at("record").dump();
  }
}

}  // namespace
}  // namespace hakgeup
