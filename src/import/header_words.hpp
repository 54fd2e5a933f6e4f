// The words teachers head their roster columns with, and the field each names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hakgeup {

// The fields an import looks for. The first five are the roster's own columns.
enum class Field { CLASS, NUMBER, NAME, GENDER, SCORE, STUDENT_ID, GRADE, NOTE };

inline constexpr Field ALL_FIELDS[] = {Field::CLASS, Field::NUMBER,     Field::NAME,  Field::GENDER,
                                       Field::SCORE, Field::STUDENT_ID, Field::GRADE, Field::NOTE};

// The roster's word for a field ("반", "학번", "비고").
const char* field_word(Field field);
std::optional<Field> field_of_word(std::string_view word);

// The text with all white space removed (U+3000 and U+00A0 too): "김 민준" and
// "김민준" are one name.
std::string without_white_space(std::string_view text);

// A header cell's text as compared with the words: all white space removed
// (U+3000 and U+00A0 too) and a trailing "(…)" dropped: " 이  름 (한글)" gives "이름".
std::string header_key(std::string_view text);

// The field a header key names, if any: "성명" names the name, "총점" the score.
std::optional<Field> field_of_header(std::string_view key);

// How well a header key names a score: 0 for the roster's own "성적", higher
// for words chosen only when no better column exists; nullopt when it names none.
std::optional<int> score_rank_of_header(std::string_view key);

// Whether a header key names a rank ("석차", "등수", "순위", "등급"): lower is better.
bool is_rank_header(std::string_view key);

}  // namespace hakgeup
