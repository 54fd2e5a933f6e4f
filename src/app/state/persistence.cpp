// Writing the working state to the four state files and reading it back.
#include "app/state/persistence.hpp"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <mutex>
#include <new>
#include <set>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/state/atomic_file.hpp"
#include "app/state/group_entries.hpp"
#include "app/state/save_failure.hpp"
#include "app/state/set_aside.hpp"
#include "app/state/usable_record.hpp"
#include "app/state/whole_number.hpp"
#include "json/json_reader.hpp"
#include "json/json_writer.hpp"

namespace hakgeup {

namespace {

// The largest state file that is read. A district of 10,000 students whose
// undo history holds 300 snapshots keeps an assignment cache of about 0.46 GB;
// a larger file is taken as unreadable and is not loaded.
constexpr size_t MAX_STATE_FILE_BYTES = size_t{1} << 30;

// The values read from a state file may take at most this many bytes of
// memory for each byte of its text, and the file's text is held beside them:
// loading a file costs at most about eight times its size (an indented
// roster takes about five). A small file may always take the floor.
constexpr size_t VALUE_BYTES_PER_FILE_BYTE = 7;
constexpr size_t VALUE_BYTES_FLOOR = size_t{1} << 20;

// The largest number of classes that an assignment cache may hold apart from
// the number of its class lists: as many as an assignment may always ask for.
constexpr int64_t MAX_CLASSES_APART = 1000;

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

void append_cache_object(std::string& out, const std::vector<CacheMember>& members) {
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

  // The bytes last read or written when they stand for these fields.
  std::optional<CacheText> text_for(const Fields& fields) const {
    std::lock_guard lock(mutex_);
    if (!fields_ || !(*fields_ == fields)) return std::nullopt;
    return text_;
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

// The state files that could not be used and could not be set aside either:
// no save overwrites them before they are.
class HeldBack {
 public:
  void hold(const std::string& name) {
    std::lock_guard lock(mutex_);
    names_.insert(name);
  }
  // Sets `name` aside when it is held back; throws when it still cannot be.
  void set_aside_if_held(const std::string& name) {
    std::lock_guard lock(mutex_);
    if (!names_.contains(name)) return;
    set_aside(name);
    names_.erase(name);
  }

 private:
  std::mutex mutex_;
  std::set<std::string> names_;
};

HeldBack held_back;

void write_group_file(const char* name, const Json& group_list) {
  held_back.set_aside_if_held(name);
  const std::string text = to_state_text(group_list);
  const std::string_view pieces[] = {text};
  update_file(name, pieces);
}

CacheText student_cache_text(const State& state) {
  CacheText text;
  const Json file_path = state.file_path() ? Json(*state.file_path()) : Json(nullptr);
  std::vector<CacheMember> members = {
      {"file_path", [&](int depth) { append_state_text(text.own, file_path, depth); }},
      {"student_list", [&](int depth) { append_records(text.own, state.student_list(), depth); }}};
  // A roster in the roster form keeps the file's bytes as they always were.
  if (!state.import_choices().is_null()) {
    members.push_back({"import_choices", [&](int depth) {
                         append_state_text(text.own, state.import_choices(), depth);
                       }});
  }
  if (!state.merged_scores().empty()) {
    members.push_back({"merged_scores",
                       [&](int depth) { append_records(text.own, state.merged_scores(), depth); }});
  }
  append_cache_object(text.own, members);
  return text;
}

// An assignment cache belongs to the roster of the student cache beside it.
// A new roster therefore goes in only after the old assignment cache has gone:
// an end of the process between two writes never pairs a roster with the
// classes of another.
//
// A roster is read once and then saved with every change of the groups or the
// class lists: its text is written anew only when it is not the one known.
void write_student_cache(const State& state, const char*& writing) {
  held_back.set_aside_if_held(CONFIG_STUDENT);
  StoredRoster fields{state.file_path(), state.student_list(), state.import_choices(),
                      state.merged_scores()};
  std::optional<CacheText> known = known_roster.text_for(fields);
  CacheText text = known ? std::move(*known) : student_cache_text(state);
  if (!file_is_current(CONFIG_STUDENT, text.pieces())) {
    writing = CONFIG_ASSIGN;
    held_back.set_aside_if_held(CONFIG_ASSIGN);
    remove_file(CONFIG_ASSIGN);
    writing = CONFIG_STUDENT;
    replace_file(CONFIG_STUDENT, text.pieces());
  }
  known_roster.remember(std::move(text), std::move(fields));
}

// The snapshots of the history are written from their kept texts, so a save
// costs the current class lists only, however long the history has grown.
void write_assignment_cache(const State& state) {
  held_back.set_aside_if_held(CONFIG_ASSIGN);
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

// Why a state file that exists cannot be used, in Korean.
class Unusable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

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

bool is_number_of_classes(const Json& v) {
  const std::optional<int64_t> number = whole_number(v);
  return number && *number >= 0;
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
                          [](const Json& p) { return p.is_null() || p.is_string(); }) &&
         member_absent_or(v, "import_choices",
                          [](const Json& c) { return c.is_null() || c.is_object(); }) &&
         member_absent_or(v, "merged_scores", is_list_of_objects);
}

bool is_assignment_cache(const Json& v) {
  return v.is_object() && member_absent_or(v, "num_classes", is_number_of_classes) &&
         member_absent_or(v, "class_data", is_class_lists) &&
         member_absent_or(v, "full_result", is_list_of_objects) &&
         member_absent_or(v, "history", is_history);
}

// What the teacher is told a state file holds, with its name.
std::string described(const std::string& name) {
  if (name == CONFIG_SEP) return "분리 그룹 파일(" + name + ")";
  if (name == CONFIG_JOIN) return "통합 그룹 파일(" + name + ")";
  if (name == CONFIG_STUDENT) return "학생 명단 파일(" + name + ")";
  return "반 배정 결과 파일(" + name + ")";
}

// `text` as a sentence of its own, ending in a full stop.
std::string sentence(std::string text) {
  if (!text.ends_with('.')) text += '.';
  return text;
}

// Sets the state file `name`, which cannot be used for `reason`, aside and
// tells the state so. One that cannot be set aside is held back from saves.
void put_aside(const std::string& name, const std::string& reason, State& state) {
  try {
    const std::string aside = set_aside(name);
    state.add_file_notice(described(name) + "을 읽을 수 없어 " + aside +
                          "(으)로 옮겨 두었습니다. " + sentence(reason) +
                          " 그 내용은 불러오지 않았습니다.");
  } catch (const std::exception&) {
    held_back.hold(name);
    state.add_file_notice(described(name) + "을 읽을 수 없고 옆으로 옮기지도 못했습니다. " +
                          sentence(reason) +
                          " 이 파일을 옮길 수 있을 때까지 작업 내용을 저장하지 않습니다.");
  }
}

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// The bytes of the state file `name`, or nullopt when there is nothing to
// read: no file, or something other than a regular file (a FIFO or a device
// is never opened, a folder never read). A file too large to read is set aside.
std::optional<std::string> read_state_text(const char* name, State& state) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(std::filesystem::status(name, error))) return std::nullopt;
  const uintmax_t size = std::filesystem::file_size(name, error);
  if (!error && size > MAX_STATE_FILE_BYTES) {
    put_aside(name, "파일이 1 GiB보다 큽니다.", state);
    return std::nullopt;
  }
  return read_whole_file(name, MAX_STATE_FILE_BYTES);
}

// The value of a state file's text. A byte-order mark in front, as some
// editors write it, is passed over. Too large a value for the text is refused
// (JsonTooLarge) before it takes all memory.
Json parse_state_text(std::string_view text) {
  if (text.starts_with(BYTE_ORDER_MARK)) text.remove_prefix(BYTE_ORDER_MARK.size());
  return parse_json(text, std::max(text.size() * VALUE_BYTES_PER_FILE_BYTE, VALUE_BYTES_FLOOR));
}

// The parsed content of a group file, or nullopt when there is none to apply.
std::optional<Json> read_group_file(const char* name, State& state) {
  const std::optional<std::string> text = read_state_text(name, state);
  if (!text) return std::nullopt;
  try {
    Json value = parse_state_text(*text);
    if (!is_group_list(value)) throw Unusable("그룹 목록의 형식이 아닙니다.");
    return value;
  } catch (const std::exception& failure) {
    put_aside(name, failure.what(), state);
  }
  return std::nullopt;
}

int64_t size_of_member(const Json& object, const char* key) {
  const auto it = object.find(key);
  return it == object.end() ? 0 : static_cast<int64_t>(it->size());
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
// again, so a long history costs memory for its pointers only. Each record is
// checked once, when it first comes: one that cannot be placed in a class
// makes the whole file unusable.
class RecordPool {
 public:
  Record intern(Json&& value) {
    std::vector<Record>& bucket = records_[std::hash<Json>{}(value)];
    for (const Record& record : bucket) {
      if (same_value(*record, value)) return record;
    }
    if (const auto problem = record_problem(value)) {
      throw Unusable("쓸 수 없는 학생 정보가 있습니다. " + *problem);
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

StoredRoster student_cache_fields(Json cache) {
  if (!is_student_cache(cache)) throw Unusable("학생 명단 파일의 형식이 아닙니다.");
  StoredRoster fields;
  fields.student_list = to_records(take_member(cache, "student_list", Json::array()));
  const Json path = take_member(cache, "file_path", nullptr);
  if (path.is_string()) fields.file_path = path.get<std::string>();
  fields.import_choices = take_member(cache, "import_choices", nullptr);
  fields.merged_scores = to_records(take_member(cache, "merged_scores", Json::array()));
  return fields;
}

// A number of classes apart from the class lists loads as it is, as a file of
// an earlier version may hold it, unless it is more than any assignment asks
// for: the result workbook has a sheet for each class.
StoredAssignment assignment_cache_fields(Json cache) {
  if (!is_assignment_cache(cache)) throw Unusable("반 배정 결과 파일의 형식이 아닙니다.");
  StoredAssignment fields;
  fields.num_classes = take_member(cache, "num_classes", 0).get<int64_t>();
  const auto lists = static_cast<int64_t>(size_of_member(cache, "class_data"));
  if (fields.num_classes != lists && fields.num_classes > MAX_CLASSES_APART) {
    throw Unusable("학급 수 " + std::to_string(fields.num_classes) + "이(가) 너무 큽니다.");
  }
  RecordPool pool;
  fields.class_data = to_classes(take_member(cache, "class_data", Json::array()), pool);
  for (Json& snapshot : take_member(cache, "history", Json::array())) {
    fields.history.push_back(
        std::make_shared<const Snapshot>(to_classes(std::move(snapshot), pool)));
  }
  return fields;
}

// The fields that a cache file sets, or nullopt when there is no file to
// apply. A file that exists and cannot be used is set aside.
template <class Fields>
std::optional<Fields> read_cache(const char* name, KnownCache<Fields>& known,
                                 Fields (*fields_of)(Json), State& state) {
  if (auto fields = known.fields_if_unchanged()) return fields;
  std::optional<std::string> text = read_state_text(name, state);
  if (!text) return std::nullopt;
  try {
    Fields fields = fields_of(parse_state_text(*text));
    known.remember({std::move(*text), {}}, fields);
    return fields;
  } catch (const std::exception& failure) {
    put_aside(name, failure.what(), state);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> save_configs(const State& state) {
  const char* writing = CONFIG_SEP;
  try {
    write_group_file(CONFIG_SEP, state.sep_data());
    writing = CONFIG_JOIN;
    write_group_file(CONFIG_JOIN, state.join_data());
    writing = CONFIG_STUDENT;
    if (!state.student_list().empty()) write_student_cache(state, writing);
    writing = CONFIG_ASSIGN;
    if (!state.class_data().empty()) {
      write_assignment_cache(state);
    } else {
      held_back.set_aside_if_held(CONFIG_ASSIGN);
      remove_file(CONFIG_ASSIGN);
    }
  } catch (const std::bad_alloc&) {
    throw;  // not a fault of the files: the operation fails, and init reads the files back
  } catch (const std::exception& failure) {
    std::cout << "[Save Config Exception] " << failure.what() << std::endl;
    return save_failure_message(writing, failure);
  }
  return std::nullopt;
}

void load_configs(State& state) {
  if (auto sep = read_group_file(CONFIG_SEP, state)) {
    state.restore_group_list(GroupListKind::separation, std::move(*sep));
  }
  if (auto join = read_group_file(CONFIG_JOIN, state)) {
    state.restore_group_list(GroupListKind::join, std::move(*join));
  }
  if (auto cache = read_cache(CONFIG_STUDENT, known_roster, student_cache_fields, state)) {
    state.restore_roster(std::move(*cache));
  }
  if (auto cache = read_cache(CONFIG_ASSIGN, known_assignment, assignment_cache_fields, state)) {
    try {
      state.restore_assignment(std::move(*cache));
    } catch (const std::exception& failure) {
      put_aside(CONFIG_ASSIGN, failure.what(), state);
    }
  }
}

void remove_leftover_temporaries() {
  for (const char* name : {CONFIG_SEP, CONFIG_JOIN, CONFIG_STUDENT, CONFIG_ASSIGN}) {
    remove_leftover_temporaries(name);
  }
}

}  // namespace hakgeup
