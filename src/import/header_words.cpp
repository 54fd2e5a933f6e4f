/*
 * Turns a header cell's text into a key and matches it against fixed word lists to find the field
 * it names. The key drops all Unicode white space and a trailing parenthesized note. The score's
 * words sit in their own ordered list, so a score column can be ranked and a rank told apart from
 * a score; the other fields are looked up through per-field synonym arrays. field_word and
 * field_of_word convert between a field and the one word that names it in saved choices.
 */
#include "import/header_words.hpp"

#include <array>
#include <utility>

#include "core/utf8.hpp"

namespace hakgeup {

namespace {

struct FieldWords {
  Field field;
  const char* word;
  std::array<const char*, 7> synonyms;  // the word itself first; unused slots null
};

// The score's words in the order they are preferred, ranks last.
constexpr std::array<const char*, 11> SCORE_WORDS = {
    "성적", "점수", "총점", "합계", "평균", "환산점수", "원점수", "석차", "등수", "순위", "등급"};
// Index of "석차" in SCORE_WORDS; every word from this index on names a rank rather than a score.
constexpr size_t FIRST_RANK_WORD = 7;

constexpr std::array<FieldWords, 7> WORDS = {{
    {Field::NAME, "이름", {"이름", "성명", "학생명", "학생이름"}},
    {Field::CLASS, "반", {"반", "학반", "학급", "기존반", "현재반"}},
    {Field::NUMBER, "번호", {"번호", "출석번호", "번"}},
    {Field::STUDENT_ID, "학번", {"학번"}},
    {Field::GRADE, "학년", {"학년"}},
    {Field::GENDER, "성별", {"성별", "남녀", "성"}},
    {Field::NOTE, "비고", {"비고", "상태", "학적", "학적상태", "특기사항"}},
}};

// The Unicode White_Space code points, plus the separators 0x1C–0x1F.
bool is_white_space(char32_t cp) {
  return (cp >= 0x09 && cp <= 0x0D) || (cp >= 0x1C && cp <= 0x20) || cp == 0x85 || cp == 0xA0 ||
         cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 ||
         cp == 0x202F || cp == 0x205F || cp == 0x3000;
}

}  // namespace

const char* field_word(Field field) {
  // SCORE has no entry in WORDS, so it is answered before the search; a field found in neither
  // gives "".
  if (field == Field::SCORE) return "성적";
  for (const FieldWords& words : WORDS) {
    if (words.field == field) return words.word;
  }
  return "";
}

// Matches only each field's single roster word, not its synonyms: "반" gives CLASS, but "학급" gives
// nullopt.
std::optional<Field> field_of_word(std::string_view word) {
  for (Field field : ALL_FIELDS) {
    if (word == field_word(field)) return field;
  }
  return std::nullopt;
}

std::string without_white_space(std::string_view text) {
  std::string kept;
  for (size_t pos = 0; pos < text.size();) {
    const Utf8Char c = decode_utf8(text, pos);
    // A byte that does not decode (length 0) is kept and stepped over one byte at a time, so
    // malformed text neither loops nor loses bytes.
    const size_t length = c.length == 0 ? 1 : static_cast<size_t>(c.length);
    if (c.length == 0 || !is_white_space(c.code_point)) kept.append(text.substr(pos, length));
    pos += length;
  }
  return kept;
}

std::string header_key(std::string_view text) {
  std::string key = without_white_space(text);
  // Cuts from the last '(' only when the key ends in ')' and the '(' is not its first character:
  // "이름(한글)" gives "이름", while "(비고)" stays whole.
  if (key.ends_with(')')) {
    const size_t open = key.rfind('(');
    if (open != std::string::npos && open > 0) key.erase(open);
  }
  return key;
}

std::optional<Field> field_of_header(std::string_view key) {
  // Score words are tried before any synonym list.
  if (score_rank_of_header(key)) return Field::SCORE;
  for (const FieldWords& words : WORDS) {
    for (const char* synonym : words.synonyms) {
      // Null entries are the unused slots of a shorter synonym list.
      if (synonym && key == synonym) return words.field;
    }
  }
  return std::nullopt;
}

std::optional<int> score_rank_of_header(std::string_view key) {
  for (size_t i = 0; i < SCORE_WORDS.size(); ++i) {
    // The index is the rank: "총점" gives 2 and "석차" gives 7.
    if (key == SCORE_WORDS[i]) return static_cast<int>(i);
  }
  return std::nullopt;
}

bool is_rank_header(std::string_view key) {
  std::optional<int> rank = score_rank_of_header(key);
  // "석차" (rank 7) is a rank; "평균" (rank 4) is not.
  return rank && static_cast<size_t>(*rank) >= FIRST_RANK_WORD;
}

}  // namespace hakgeup
