// The two text forms: indented state files and compact sorted ASCII replies.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "json/json_reader.hpp"
#include "json/json_writer.hpp"

namespace hakgeup {
namespace {

// `text` with each line feed as the line end of state files on this system.
std::string state_lines(std::string_view text) {
  // Copies `text` one character at a time and replaces only '\n', so the expected texts below can
  // be written with plain line feeds and still match whatever STATE_LINE_END is on this system.
  std::string lines;
  for (const char c : text) {
    if (c == '\n') {
      lines += STATE_LINE_END;
    } else {
      lines += c;
    }
  }
  return lines;
}

// Expects two spaces of indent per level, "name": value with a space after the colon, a comma
// after every member but the last, and Korean names and text written as they are, not escaped.
TEST(StateText, SeparationListOfOneEntry) {
  Json entry = Json::object();
  entry["그룹"] = 1;
  entry["반"] = 1;
  entry["번호"] = 1;
  entry["이름"] = "김철수";
  EXPECT_EQ(to_state_text(Json::array({entry})), state_lines("[\n"
                                                             "  {\n"
                                                             "    \"그룹\": 1,\n"
                                                             "    \"반\": 1,\n"
                                                             "    \"번호\": 1,\n"
                                                             "    \"이름\": \"김철수\"\n"
                                                             "  }\n"
                                                             "]"));
  // An empty container gets no line break inside it, so the whole text is "[]".
  EXPECT_EQ(to_state_text(Json::array()), "[]");
}

TEST(StateText, ValuesEscapesAndEmptyContainers) {
  const Json v = parse_json(
      R"({"b": [], "a": {}, "c": [1, {"d": [2.0, NaN, -Infinity, Infinity]}],)"
      R"( "e": "줄\n바꿈\u007f\u001f\b\"\\", "f": [95.0, 95, 1e16, 0.00001, -0.0, true, null]})");
  EXPECT_EQ(to_state_text(v), state_lines("{\n"
                                          "  \"b\": [],\n"
                                          "  \"a\": {},\n"
                                          "  \"c\": [\n"
                                          "    1,\n"
                                          "    {\n"
                                          "      \"d\": [\n"
                                          "        2.0,\n"
                                          "        NaN,\n"
                                          "        -Infinity,\n"
                                          "        Infinity\n"
                                          "      ]\n"
                                          "    }\n"
                                          "  ],\n"
                                          "  \"e\": \"줄\\n바꿈\x7f\\u001f\\b\\\"\\\\\",\n"
                                          "  \"f\": [\n"
                                          "    95.0,\n"
                                          "    95,\n"
                                          "    1e+16,\n"
                                          "    1e-05,\n"
                                          "    -0.0,\n"
                                          "    true,\n"
                                          "    null\n"
                                          "  ]\n"
                                          "}"));
  // append_state_text adds to the existing text and takes a depth: at depth 2 the bracket follows
  // "x" directly, the element is indented 2*(2+1) = 6 spaces and the closing bracket 2*2 = 4.
  std::string nested = "x";
  append_state_text(nested, Json::array({1}), 2);
  EXPECT_EQ(nested, state_lines("x[\n      1\n    ]"));
}

// Reading the written text back must give an equal value with the same number kinds: 95.0 stays a
// float, 3 an integer and "03" text, so the ".0" is what keeps a float a float.
TEST(StateText, ReadsBackToTheSameValuesAndKinds) {
  const char* text =
      R"([{"이름": "a\tb", "성적": 95.0, "반": 3, "번호": "03", "x": [1.5e+16, 1e-07]}])";
  const Json v = parse_json(text);
  const Json back = parse_json(to_state_text(v));
  EXPECT_EQ(back, v);
  EXPECT_TRUE(back[0]["성적"].is_number_float());
  EXPECT_TRUE(back[0]["반"].is_number_integer());
  EXPECT_EQ(to_state_text(back), to_state_text(v));
}

TEST(WireText, SortedCompactAsciiWithOneLineFeed) {
  const struct {
    Json value;
    const char* text;
  } cases[] = {
      {Json{{"ok", true}}, "{\"ok\":true}\n"},
      {Json{{"x", 0}, {"y", 0}, {"w", 1270}, {"h", 800}},
       "{\"h\":800,\"w\":1270,\"x\":0,\"y\":0}\n"},
      {Json{{"학급", 1}, {"총원", 30}, {"남", 15}, {"여", 15}, {"평균", 85.25}, {"표준편차", 1.8}},
       "{\"\\ub0a8\":15,\"\\uc5ec\":15,\"\\ucd1d\\uc6d0\":30,\"\\ud3c9\\uade0\":85.25,"
       "\"\\ud45c\\uc900\\ud3b8\\ucc28\":1.8,\"\\ud559\\uae09\":1}\n"},
      {Json{{"ok", false}, {"msg", "취소"}}, "{\"msg\":\"\\ucde8\\uc18c\",\"ok\":false}\n"},
      {Json::array({"\x7f", "\U0001F600", "\x1f\b\n", "a\"b\\"}),
       "[\"\\u007f\",\"\\ud83d\\ude00\",\"\\u001f\\b\\n\",\"a\\\"b\\\\\"]\n"},
      {Json::array({95.0, 95, 1e16, -0.0, nullptr, Json::object(), Json::array()}),
       "[95.0,95,1e+16,-0.0,null,{},[]]\n"},
      {Json::array(
           {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}),
       "[null,null]\n"},
      {Json{{"b", Json{{"z", 1}, {"a", Json::array({Json{{"d", 1}, {"c", 2}}})}}}, {"a", 2}},
       "{\"a\":2,\"b\":{\"a\":[{\"c\":2,\"d\":1}],\"z\":1}}\n"},
      {Json{{"\U0001F600", 1}, {"\uffff", 2}}, "{\"\\uffff\":2,\"\\ud83d\\ude00\":1}\n"},
      {Json("\xff"), "\"\\ufffd\"\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(to_wire_text(c.value), c.text) << c.value.dump();
}

TEST(WireText, ObjectFromMembersInWireFormIsTheObjectsOwnWireText) {
  const Json objects[] = {
      Json::object(),
      Json{{"x", 0}, {"y", "가"}, {"w", Json::array({1, 2})}, {"h", nullptr}},
      Json{{"학급", 1}, {"총원", 30}, {"남", 15}, {"여", 15}, {"평균", 85.25}},
      Json{{"\U0001F600", 1}, {"\uffff", Json{{"b", 1}, {"a", 2}}}, {"a\"", true}},
  };
  for (const Json& object : objects) {
    std::vector<std::string> values;
    for (const auto& [name, value] : object.items()) {
      values.emplace_back();
      append_wire_text(values.back(), value);
    }
    // Members are built only after `values` is complete, so no later growth of `values` can move a
    // string that a view already points into.
    std::vector<std::pair<std::string_view, std::string_view>> members;
    size_t i = 0;
    for (const auto& [name, value] : object.items()) members.emplace_back(name, values[i++]);
    // Reversing the members shows that append_wire_object sorts the names itself, and comparing
    // with to_wire_text plus "\n" shows that it adds no line feed.
    std::reverse(members.begin(), members.end());
    std::string text;
    append_wire_object(text, members);
    EXPECT_EQ(text + "\n", to_wire_text(object)) << object.dump();
  }
}

}  // namespace
}  // namespace hakgeup
