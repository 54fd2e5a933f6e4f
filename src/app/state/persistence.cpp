// Writing the working state to the four state files and reading it back.
#include "app/state/persistence.hpp"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/state/atomic_file.hpp"
#include "app/state/group_entries.hpp"
#include "app/state/whole_number.hpp"
#include "json/json_reader.hpp"
#include "json/json_writer.hpp"

namespace hakgeup {

namespace {

// The largest state file that is read. A district of 10,000 students whose
// undo history holds 300 snapshots keeps an assignment cache of about 0.46 GB;
// a larger file is taken as unreadable and is not loaded.
constexpr size_t MAX_STATE_FILE_BYTES = size_t{1} << 30;

// The text of a cache file: text of its own, and kept texts inserted at
// positions of it. The assignment cache is written around the kept texts of
// its snapshots, so that a save copies none of them.
struct CacheText {
  std::string own;
  std::vector<std::pair<size_t, std::string_view>> insertions;  // (position in own, kept text)

  std::vector<std::string_view> pieces() const {
    std::vector<std::string_view> all;
    size_t from = 0;
    for (const auto& [at, kept] : insertions) {
      all.push_back(std::string_view(own).substr(from, at - from));
      all.push_back(kept);
      from = at;
    }
    all.push_back(std::string_view(own).substr(from));
    return all;
  }
};

// One member of a cache object: its name, and how its value is written at the
// depth it is given.
struct CacheMember {
  std::string_view name;
  std::function<void(int depth)> append_value;
};

void append_cache_object(std::string& out, std::initializer_list<CacheMember> members) {
  append_state_lines(out, members, 0, "{}", [&](const CacheMember& member, int depth) {
    append_state_member_name(out, member.name);
    member.append_value(depth);
  });
}

// The bytes last read from or written to a cache file, with the fields of the
// working state that they stand for. init re-reads every state file on each
// request; bytes equal to these are taken from here instead of being parsed.
template <class Fields>
class KnownCache {
 public:
  explicit KnownCache(const char* name) : name_(name) {}

  void remember(CacheText text, Fields fields) {
    std::lock_guard lock(mutex_);
    text_ = std::move(text);
    fields_ = std::move(fields);
  }

  // The fields when the file still holds the bytes last read or written,
  // compared without reading the whole file into memory.
  std::optional<Fields> fields_if_unchanged() const {
    std::lock_guard lock(mutex_);
    if (!fields_ || !file_holds(name_, text_.pieces())) return std::nullopt;
    return fields_;
  }

 private:
  const char* name_;
  mutable std::mutex mutex_;
  CacheText text_;
  std::optional<Fields> fields_;
};

KnownCache<StoredRoster> known_roster(CONFIG_STUDENT);
KnownCache<StoredAssignment> known_assignment(CONFIG_ASSIGN);

void write_group_file(const char* name, const Json& group_list) {
  const std::string text = to_state_text(group_list);
  const std::string_view pieces[] = {text};
  update_file(name, pieces);
}

void write_student_cache(const State& state) {
  CacheText text;
  const Json file_path = state.file_path() ? Json(*state.file_path()) : Json(nullptr);
  append_cache_object(
      text.own, {{"file_path", [&](int depth) { append_state_text(text.own, file_path, depth); }},
                 {"student_list",
                  [&](int depth) { append_records(text.own, state.student_list(), depth); }}});
  update_file(CONFIG_STUDENT, text.pieces());
  known_roster.remember(std::move(text), {state.file_path(), state.student_list()});
}

// The snapshots of the history are written from their kept texts, so a save
// costs the current class lists only, however long the history has grown.
void write_assignment_cache(const State& state) {
  CacheText text;
  const auto append_snapshot = [&](const SnapshotPtr& snapshot, int) {
    text.insertions.emplace_back(text.own.size(), snapshot->state_text());
  };
  append_cache_object(
      text.own,
      {{"num_classes", [&](int) { text.own += std::to_string(state.num_classes()); }},
       {"class_data", [&](int depth) { append_classes(text.own, state.class_data(), depth); }},
       {"full_result", [&](int depth) { append_state_text(text.own, state.full_result(), depth); }},
       {"history", [&](int depth) {
          append_state_lines(text.own, state.history(), depth, "[]", append_snapshot);
        }}});
  update_file(CONFIG_ASSIGN, text.pieces());
  // The snapshot texts inserted stay alive in the kept history.
  known_assignment.remember(std::move(text),
                            {state.num_classes(), state.class_data(), state.history()});
}

// --- reading -------------------------------------------------------------

bool is_class_lists(const Json& v) {
  if (!v.is_array()) return false;
  for (const Json& item : v) {
    if (!is_list_of_objects(item)) return false;
  }
  return true;
}

bool is_history(const Json& v) {
  if (!v.is_array()) return false;
  for (const Json& item : v) {
    if (!is_class_lists(item)) return false;
  }
  return true;
}

bool is_whole_number(const Json& v) {
  return whole_number(v).has_value();
}

// A member of a cache object may be absent; present, it must have its type.
template <class Check>
bool member_absent_or(const Json& object, const char* key, Check check) {
  const auto it = object.find(key);
  return it == object.end() || check(*it);
}

bool is_student_cache(const Json& v) {
  return v.is_object() && member_absent_or(v, "student_list", is_list_of_objects) &&
         member_absent_or(v, "file_path",
                          [](const Json& p) { return p.is_null() || p.is_string(); });
}

bool is_assignment_cache(const Json& v) {
  return v.is_object() && member_absent_or(v, "num_classes", is_whole_number) &&
         member_absent_or(v, "class_data", is_class_lists) &&
         member_absent_or(v, "full_result", is_list_of_objects) &&
         member_absent_or(v, "history", is_history);
}

int64_t size_of_member(const Json& object, const char* key) {
  const auto it = object.find(key);
  return it == object.end() ? 0 : static_cast<int64_t>(it->size());
}

// Whether "num_classes" is the number of class lists, in "class_data" and in
// every snapshot alike, as every save writes it. A number of classes that
// stands apart from the lists (a result workbook has that many class sheets)
// marks a file that this program did not write.
bool classes_agree(const Json& cache) {
  const auto num_classes = cache.find("num_classes");
  const int64_t count = num_classes == cache.end() ? 0 : num_classes->get<int64_t>();
  const auto history = cache.find("history");
  return count == size_of_member(cache, "class_data") &&
         (history == cache.end() ||
          std::all_of(history->begin(), history->end(), [count](const Json& snapshot) {
            return static_cast<int64_t>(snapshot.size()) == count;
          }));
}

// The parsed content of a group file, or nullopt when it is missing,
// unreadable or not a list of entries.
std::optional<Json> read_group_file(const char* name) {
  const std::optional<std::string> text = read_whole_file(name, MAX_STATE_FILE_BYTES);
  if (!text) return std::nullopt;
  try {
    Json value = parse_json(*text);
    if (is_group_list(value)) return value;
  } catch (const JsonSyntaxError&) {
  }
  return std::nullopt;
}

Json take_member(Json& object, const char* key, Json fallback) {
  const auto it = object.find(key);
  return it == object.end() ? fallback : std::move(*it);
}

std::vector<Record> to_records(Json list) {
  std::vector<Record> records;
  records.reserve(list.size());
  for (Json& item : list) records.push_back(std::make_shared<const Json>(std::move(item)));
  return records;
}

// Equal in value and in kind: 95 and 95.0 stay apart.
bool same_value(const Json& a, const Json& b) {
  if (a.type() != b.type() || a.size() != b.size()) return false;
  if (a.is_object()) {
    return std::equal(a.items().begin(), a.items().end(), b.items().begin(),
                      [](const auto& x, const auto& y) {
                        return x.key() == y.key() && same_value(x.value(), y.value());
                      });
  }
  if (a.is_array()) return std::equal(a.begin(), a.end(), b.begin(), same_value);
  return a == b;
}

// Snapshots taken in one session share their records, but read back from the
// file every snapshot has copies of its own; a pool makes equal records one
// again, so a long history costs memory for its pointers only.
class RecordPool {
 public:
  Record intern(Json&& value) {
    std::vector<Record>& bucket = records_[std::hash<Json>{}(value)];
    for (const Record& record : bucket) {
      if (same_value(*record, value)) return record;
    }
    return bucket.emplace_back(std::make_shared<const Json>(std::move(value)));
  }

 private:
  std::unordered_map<size_t, std::vector<Record>> records_;
};

Classes to_classes(Json lists, RecordPool& pool) {
  Classes classes;
  classes.reserve(lists.size());
  for (Json& list : lists) {
    ClassList& records = classes.emplace_back();
    records.reserve(list.size());
    for (Json& item : list) records.push_back(pool.intern(std::move(item)));
  }
  return classes;
}

std::optional<StoredRoster> student_cache_fields(Json cache) {
  if (!is_student_cache(cache)) return std::nullopt;
  StoredRoster fields;
  fields.student_list = to_records(take_member(cache, "student_list", Json::array()));
  const Json path = take_member(cache, "file_path", nullptr);
  if (path.is_string()) fields.file_path = path.get<std::string>();
  return fields;
}

std::optional<StoredAssignment> assignment_cache_fields(Json cache) {
  if (!is_assignment_cache(cache) || !classes_agree(cache)) return std::nullopt;
  StoredAssignment fields;
  fields.num_classes = take_member(cache, "num_classes", 0).get<int64_t>();
  RecordPool pool;
  fields.class_data = to_classes(take_member(cache, "class_data", Json::array()), pool);
  for (Json& snapshot : take_member(cache, "history", Json::array())) {
    fields.history.push_back(
        std::make_shared<const Snapshot>(to_classes(std::move(snapshot), pool)));
  }
  return fields;
}

// The fields that a cache file sets, or nullopt when it is missing, unreadable
// or not of its kind.
template <class Fields>
std::optional<Fields> read_cache(const char* name, KnownCache<Fields>& known,
                                 std::optional<Fields> (*fields_of)(Json)) {
  if (auto fields = known.fields_if_unchanged()) return fields;
  std::optional<std::string> text = read_whole_file(name, MAX_STATE_FILE_BYTES);
  if (!text) return std::nullopt;
  std::optional<Fields> fields;
  try {
    fields = fields_of(parse_json(*text));
  } catch (const JsonSyntaxError&) {
  }
  if (fields) known.remember({std::move(*text), {}}, *fields);
  return fields;
}

}  // namespace

void save_configs(const State& state) {
  try {
    write_group_file(CONFIG_SEP, state.sep_data());
    write_group_file(CONFIG_JOIN, state.join_data());
    if (!state.student_list().empty()) write_student_cache(state);
    if (!state.class_data().empty()) {
      write_assignment_cache(state);
    } else {
      remove_file(CONFIG_ASSIGN);
    }
  } catch (const std::exception& e) {
    std::cout << "[Save Config Exception] " << e.what() << std::endl;
  }
}

void load_configs(State& state) {
  if (auto sep = read_group_file(CONFIG_SEP)) {
    state.restore_group_list(GroupListKind::separation, std::move(*sep));
  }
  if (auto join = read_group_file(CONFIG_JOIN)) {
    state.restore_group_list(GroupListKind::join, std::move(*join));
  }
  if (auto cache = read_cache(CONFIG_STUDENT, known_roster, student_cache_fields)) {
    state.restore_roster(std::move(*cache));
  }
  if (auto cache = read_cache(CONFIG_ASSIGN, known_assignment, assignment_cache_fields)) {
    try {
      state.restore_assignment(std::move(*cache));
    } catch (const UserError&) {
      // A record whose score is not a number: the assignment cache is unreadable.
    }
  }
}

}  // namespace hakgeup
