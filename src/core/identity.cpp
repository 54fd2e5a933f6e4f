// Identity of students: normal form, identity key, matching and grouping.
#include "core/identity.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>

#include "core/number_reading.hpp"

namespace hakgeup {

namespace {

// Decimal digits of a finite double truncated toward zero ("0" for -0.5).
std::string whole_number_text(double d) {
  const double whole = std::trunc(d);
  char buf[400];  // the largest double has 309 digits
  const char* end =
      std::abs(whole) < 0x1p63
          ? std::to_chars(buf, buf + sizeof buf, static_cast<std::int64_t>(whole)).ptr
          : std::to_chars(buf, buf + sizeof buf, whole, std::chars_format::fixed, 0).ptr;
  return std::string(buf, end - buf);
}

[[noreturn]] void throw_infinite(std::string_view value_text) {
  throw UserError("반/번호 값을 정수로 바꿀 수 없습니다: '" + std::string(value_text) + "'");
}

// The normal form of a value text (`shown` untrimmed, for the error message).
std::string norm_of_text(std::string_view shown) {
  const std::string_view trimmed = trim(shown);
  const auto number = read_number(trimmed);
  if (!number || std::isnan(*number)) return std::string(trimmed);
  if (std::isinf(*number)) throw_infinite(shown);
  return whole_number_text(*number);
}

std::string norm_of_field(const Json& record, std::string_view key) {
  const Json* v = field(record, key);
  return v ? norm(*v) : std::string();
}

// The trimmed text of a record's field, without copying when it is text.
std::string_view trimmed_field(const Json& record, std::string_view key, std::string& buffer) {
  const Json* v = field(record, key);
  return v ? trim(value_text_view(*v, buffer)) : std::string_view();
}

bool is_numeric_id(const Json& id) {
  return id.is_number() || id.is_boolean();
}

// Every whole number of 64 bits and every double is exact in this type.
static_assert(std::numeric_limits<long double>::digits >= 64);
long double numeric_id(const Json& id) {
  if (id.is_boolean()) return id.get<bool>() ? 1 : 0;
  if (id.is_number_unsigned()) return id.get<std::uint64_t>();
  if (id.is_number_integer()) return id.get<std::int64_t>();
  return id.get<double>();
}

// Group ids compare as values: numbers (truth values as 1/0) by exact numeric value,
// texts by text, a text never equal to a number.
bool same_group_id(const Json& a, const Json& b) {
  if (is_numeric_id(a) && is_numeric_id(b)) return numeric_id(a) == numeric_id(b);
  if (is_numeric_id(a) || is_numeric_id(b)) return false;
  return a == b;
}

}  // namespace

std::string norm(const Json& v) {
  switch (v.type()) {
    case Json::value_t::string:
      return norm_of_text(v.get_ref<const std::string&>());
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: {
      // A number reads as the double nearest to its value text, as a text would.
      const double d = v.get<double>();
      if (std::isnan(d)) return "nan";
      if (std::isinf(d)) throw_infinite(decimal_text(d));
      return whole_number_text(d);
    }
    default:
      return norm_of_text(value_text(v));
  }
}

size_t UidHash::operator()(const Uid& u) const {
  const size_t h = std::hash<std::string>{}(u.ban);
  return h ^ (std::hash<std::string>{}(u.bun) + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2));
}

Uid uid(const Json& record) {
  return {norm_of_field(record, "반"), norm_of_field(record, "번호")};
}

std::string trimmed_name(const Json& record) {
  std::string buffer;
  return std::string(trimmed_field(record, "이름", buffer));
}

std::vector<Record> match_student(const std::vector<Record>& all_s, const Json& rec) {
  const Uid key = uid(rec);
  const std::string name = trimmed_name(rec);
  const bool composite = names_by_key(key);

  std::vector<Record> found;
  std::string name_buffer;
  for (const Record& student : all_s) {
    if (trimmed_field(*student, "이름", name_buffer) != name) continue;
    if (composite && uid(*student) != key) continue;
    found.push_back(student);
  }
  return found;
}

std::vector<Record> fitting_students(const std::vector<Record>& all_s, const Json& typed) {
  const Uid key = uid(typed);
  const std::string name = trimmed_name(typed);
  const auto fits = [](const std::string& typed_part, const std::string& part) {
    return typed_part.empty() || typed_part == part;
  };
  std::vector<Record> found;
  std::string name_buffer;
  for (const Record& student : all_s) {
    if (trimmed_field(*student, "이름", name_buffer) != name) continue;
    const Uid own = uid(*student);
    if (fits(key.ban, own.ban) && fits(key.bun, own.bun)) found.push_back(student);
  }
  return found;
}

std::vector<Group> group_entries(const Json& group_list) {
  if (!group_list.is_array()) throw UserError("그룹 목록은 항목의 목록이어야 합니다.");
  std::vector<Group> groups;
  for (const Json& entry : group_list) {
    if (!entry.is_object()) throw UserError("그룹 목록의 항목은 각각 하나의 학생 정보여야 합니다.");
    const Json* id = field(entry, "그룹");
    if (!id || id->is_null()) continue;
    auto same = [&](const Group& g) { return same_group_id(g.id(), *id); };
    auto group = std::find_if(groups.begin(), groups.end(), same);
    if (group == groups.end()) {
      groups.push_back(Group{{&entry}});
    } else {
      group->entries.push_back(&entry);
    }
  }
  return groups;
}

}  // namespace hakgeup
