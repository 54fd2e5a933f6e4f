// Reading JSON text: kinds of numbers, member order, strings and every refusal.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "json/json_reader.hpp"

namespace hakgeup {
namespace {

// Integers stay integers, and anything with a fraction or exponent becomes a float. Integers above
// the int64 range become unsigned up to 2^64 − 1. Exponents out of range give inf or -0.0, and NaN
// and Infinity are read as floats. Floats print with a decimal part, so 1e2 reads back as 100.0.
TEST(ParseJson, NumbersKeepWholeAndDecimalApart) {
  const struct {
    const char* text;
    Json::value_t kind;
    const char* value_text;
  } cases[] = {
      {"95", Json::value_t::number_integer, "95"},
      {"95.0", Json::value_t::number_float, "95.0"},
      {"-7", Json::value_t::number_integer, "-7"},
      {"-0", Json::value_t::number_integer, "0"},
      {"-0.0", Json::value_t::number_float, "-0.0"},
      {"1e2", Json::value_t::number_float, "100.0"},
      {"1E+16", Json::value_t::number_float, "1e+16"},
      {"0.1", Json::value_t::number_float, "0.1"},
      {"1e400", Json::value_t::number_float, "inf"},
      {"-1e-400", Json::value_t::number_float, "-0.0"},
      {"9223372036854775807", Json::value_t::number_integer, "9223372036854775807"},
      {"-9223372036854775808", Json::value_t::number_integer, "-9223372036854775808"},
      {"9223372036854775808", Json::value_t::number_unsigned, "9223372036854775808"},
      {"18446744073709551615", Json::value_t::number_unsigned, "18446744073709551615"},
      {"NaN", Json::value_t::number_float, "nan"},
      {"Infinity", Json::value_t::number_float, "inf"},
      {"-Infinity", Json::value_t::number_float, "-inf"},
  };
  for (const auto& c : cases) {
    const Json v = parse_json(c.text);
    EXPECT_EQ(v.type(), c.kind) << c.text;
    EXPECT_EQ(value_text(v), c.value_text) << c.text;
  }
}

TEST(ParseJson, ObjectsKeepMemberOrderAndTheLaterOfTwoValues) {
  // The repeated 반 keeps its first position but takes the later value 2.
  const Json v = parse_json("{\"이름\": \"김\", \"반\": 1, \"a\": [true, false, null], \"반\": 2}");
  EXPECT_EQ(v.dump(), R"({"이름":"김","반":2,"a":[true,false,null]})");

  // Large objects find repeated names through an index.
  std::string text = "{";
  // Forty members, then repeats of k3 and k39 and one new name, leave 41 names, with last at the
  // end.
  for (int i = 0; i < 40; ++i) text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ",";
  text += "\"k3\": \"again\", \"k39\": 0, \"last\": 1}";
  const Json big = parse_json(text);
  std::vector<std::string> names;
  for (const auto& member : big.items()) names.push_back(member.key());
  ASSERT_EQ(names.size(), 41u);
  EXPECT_EQ(names[0], "k0");
  EXPECT_EQ(names[39], "k39");
  EXPECT_EQ(names[40], "last");
  EXPECT_EQ(big["k3"], "again");
  EXPECT_EQ(big["k39"], 0);
}

TEST(ParseJson, StringsEscapesAndWhiteSpace) {
  const struct {
    const char* text;
    const char* value;
  } cases[] = {
      {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
      {R"("\ucde8\uC18C")", "취소"},
      {R"("\ud83d\ude00")", "\U0001F600"},
      {"\"김철수 \u3000\"", "김철수 \u3000"},
      {"\"\x7f\"", "\x7f"},
      {" \r\n\t\"a\"\r\n", "a"},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_json(c.text), c.value) << c.text;
  EXPECT_EQ(parse_json(R"("a\u0000b")").get<std::string>(), std::string("a\0b", 3));
  EXPECT_EQ(parse_json("[\r\n  1,\n  2\r\n]"), Json::array({1, 2}));
}

TEST(ParseJson, RefusesWhatIsNotOneStrictJsonValue) {
  // Each must throw JsonSyntaxError: malformed UTF-8, lone surrogates, trailing text, numbers
  // outside the JSON grammar or the integer range, trailing commas and unquoted keys. Lowercase
  // nan and infinity are refused even though NaN and Infinity are read.
  const std::string cases[] = {
      "",
      "   ",
      "\xEF\xBB\xBF[]",        // byte-order mark
      "\"\x80\"",              // stray continuation byte
      "\"\xC3\"",              // cut sequence
      "\"\xC0\x80\"",          // overlong
      "\"\xE0\x80\xAF\"",      // overlong
      "\"\xED\xA0\x80\"",      // surrogate in UTF-8
      "\"\xF4\x90\x80\x80\"",  // beyond U+10FFFF
      "\"\xF5\x80\x80\x80\"",
      "\"\xFF\"",
      "[\xEA\xB9\x80]",  // text outside a string
      R"("\ud800")",     // lone high surrogate
      R"("\udc00")",     // lone low surrogate
      R"("\ud800\u0041")",
      R"("\u12")",
      R"("\x41")",
      "\"a\nb\"",  // raw control character
      "\"abc",
      "1 2",
      "{} x",
      "[1],",
      "01",
      "-",
      "1.",
      ".5",
      "+1",
      "1e",
      "0x10",
      "18446744073709551616",
      "-9223372036854775809",
      "[1,]",
      "[,1]",
      "{\"a\":1,}",
      "{a:1}",
      "{\"a\" 1}",
      "{\"a\":}",
      "'a'",
      "nan",
      "infinity",
      "True",
      "nul",
      "[",
      "{\"a\":[1,2}",
  };
  for (const std::string& text : cases) {
    EXPECT_THROW(parse_json(text), JsonSyntaxError) << text;
  }
}

TEST(ParseJson, MessagesSayWhereTheTextWentWrong) {
  try {
    // x sits at offset 7 counting from 0, so the message names the 7th byte.
    parse_json("[1, 2, x]");
    FAIL();
  } catch (const JsonSyntaxError& e) {
    EXPECT_NE(std::string(e.what()).find("7번째 바이트"), std::string::npos) << e.what();
  }
}

TEST(ParseJson, NestingIsBounded) {
  const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  // Depth 512 is the deepest accepted.
  EXPECT_NO_THROW(parse_json(nested(512)));
  EXPECT_THROW(parse_json(nested(513)), JsonSyntaxError);
  EXPECT_THROW(parse_json(std::string(1'000'000, '[')), JsonSyntaxError);
  std::string objects;
  for (int i = 0; i < 600; ++i) objects += "{\"a\":";
  EXPECT_THROW(parse_json(objects), JsonSyntaxError);
}

// The memory a value takes is counted as it is read: many small containers
// and long texts alike stop the reading once past the allowance.
TEST(ParseJson, StopsWhenTheValueWouldTakeMoreMemoryThanAllowed) {
  std::string empty_objects = "[";
  for (int i = 0; i < 10000; ++i) empty_objects += "{},";
  empty_objects += "{}]";
  // The second argument is the allowance. Ten thousand and one empty objects need more than four
  // times the text's length but fit within a hundred times.
  EXPECT_THROW(parse_json(empty_objects, empty_objects.size() * 4), JsonTooLarge);
  EXPECT_EQ(parse_json(empty_objects, empty_objects.size() * 100).size(), 10001u);

  const std::string long_text = "[\"" + std::string(100000, 'a') + "\"]";
  // A string of 100000 characters exceeds 50000 but fits within 300000.
  EXPECT_THROW(parse_json(long_text, 50000), JsonTooLarge);
  EXPECT_EQ(parse_json(long_text, 300000)[0].get_ref<const std::string&>().size(), 100000u);

  std::string wide_object = "{";
  for (int i = 0; i < 1000; ++i) wide_object += "\"member" + std::to_string(i) + "\": 1,";
  wide_object += "\"last\": 1}";
  // An allowance equal to the text's size is too small for 1001 members, while the default
  // allowance accepts them.
  EXPECT_THROW(parse_json(wide_object, wide_object.size()), JsonTooLarge);
  EXPECT_EQ(parse_json(wide_object).size(), 1001u);
}

}  // namespace
}  // namespace hakgeup
