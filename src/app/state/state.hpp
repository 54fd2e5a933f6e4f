// The working state: roster, group lists, assignment with its undo history,
// number of classes, and the operations that keep its rules.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/state/snapshot.hpp"
#include "core/assignment.hpp"
#include "core/value.hpp"

namespace hakgeup {

// The separation list (members go to different classes) or the join list
// (members go to one class).
enum class GroupListKind { separation, join };

// The fields that the student cache holds.
struct StoredRoster {
  std::optional<std::string> file_path;
  std::vector<Record> student_list;
  Json import_choices = nullptr;
  std::vector<Record> merged_scores = {};

  bool operator==(const StoredRoster&) const = default;
};

// The fields that the assignment cache holds. Its result rows are not among
// them: they follow from the class lists.
struct StoredAssignment {
  int64_t num_classes = 0;
  Classes class_data;
  std::vector<SnapshotPtr> history;
};

// The fields are read by name and changed only by the operations below. Each
// operation that changes the state writes the state files before it returns;
// a failed write leaves the change in memory and is kept as save_error until
// a later save succeeds. Restoring the state from its files writes nothing. The class lists are
// always in name order and full_result holds their result rows. An operation that returns Json
// returns the assignment result of the class lists it leaves.
class State {
 public:
  const std::optional<std::string>& file_path() const { return file_path_; }
  int64_t num_classes() const { return num_classes_; }
  const Classes& class_data() const { return class_data_; }
  const std::vector<SnapshotPtr>& history() const { return history_; }  // oldest first
  const Json& sep_data() const { return sep_data_; }
  const Json& join_data() const { return join_data_; }
  const Json& group_list(GroupListKind kind) const;
  const Json& full_result() const { return full_result_; }
  const std::vector<Record>& student_list() const { return student_list_; }
  // How the roster file was read when the import read it (the import's
  // choices); null for a roster read as the roster form.
  const Json& import_choices() const { return import_choices_; }
  // The scores merged from score files into this roster: {"반", "번호", "이름",
  // "성적"} of each student whose score a merge set. The roster file read
  // again before an assignment gets them again.
  const std::vector<Record>& merged_scores() const { return merged_scores_; }

  // The result build: the assignment result of class_data.
  Json _get_result_data() const;

  // A new roster, read from the workbook at `path` (by `import_choices` when
  // the import read it), ends the assignment: the class lists, their result
  // rows and the undo history go, and so do the scores merged into the roster
  // before. The group lists and the number of classes stay.
  void replace_roster(std::string path, std::vector<Record> roster, Json import_choices = nullptr);

  // The roster with scores merged from a score file, `merged_scores` all the
  // scores merged into it so far; the file and its choices stay. A changed
  // roster ends the assignment as a new one does.
  void merge_scores(std::vector<Record> roster, std::vector<Record> merged_scores);

  // Forms `classes` classes of `roster` (the workbook read again, or the
  // cached roster) by the assignment engine and the group lists
  // (assign_students); the undo history starts afresh. With `replaces_roster`
  // the roster becomes student_list. `left_out` receives the students placed
  // in no class. When the engine fails (TooManyClassesError among others)
  // nothing changes and nothing is saved.
  Json assign(const std::vector<Record>& roster, int64_t classes, bool replaces_roster,
              std::vector<LeftOutStudent>& left_out);

  // Moves the first student of class position `from` for whom `is_moved`
  // holds to the end of class position `to` (both valid and distinct), as one
  // change that undo takes back, even when nobody matches.
  Json move_student(size_t from, size_t to, const std::function<bool(const Record&)>& is_moved);

  // Moves the class at position `src` into the gap in front of position `gap`
  // (`gap` equal to the number of classes: behind the last), as one change
  // that undo takes back. Positions out of range, and a gap on either side of
  // the class itself, move nothing and take no snapshot; the state is saved
  // in every case.
  Json reorder_classes(int64_t src, int64_t gap);

  // Replaces the class lists by `classes`, as one change that undo takes back.
  Json replace_class_lists(Classes classes);

  // Puts back the class lists as they stood before the newest change; with
  // no change to take back nothing is restored. Saved in every case.
  Json undo();

  // Makes again the change the newest undo took back, as the undo history had
  // it; with none nothing changes. Saved in every case.
  Json redo();

  // How many undone changes redo can make again. They are kept in memory only
  // and end with any new change of the class lists, with a new roster or
  // assignment, and when the state files bring other class lists.
  size_t redo_count() const { return redo_.size(); }

  // The students the teacher moved by hand since the assignment, as far as
  // the undo history reaches (an undone move is no longer among them), each
  // once, in the order of their moves.
  std::vector<Record> hand_moved_students() const;

  // Replaces one group list.
  void replace_group_list(GroupListKind kind, Json entries);

  // Empties both group lists.
  void clear_group_lists();

  // Reads the state files again (load_configs): every file changed since this
  // state last wrote or read it replaces its fields. While the state holds
  // changes that the files do not (save_error), nothing is read: the files
  // would take them back.
  void reload();

  // Why the last save failed, in Korean, while memory holds changes that the
  // state files do not; nullopt once a save succeeded.
  const std::optional<std::string>& save_error() const { return save_error_; }

  // What the reading of the state files set aside, in Korean, since the
  // page was last told: add_file_notice keeps a notice, take_file_notices
  // hands them over once.
  void add_file_notice(std::string notice);
  std::vector<std::string> take_file_notices();

  // Restoring the state from its files (load_configs), and tests building a
  // state: the fields as the file holds them, nothing written. A restored
  // assignment is put into name order and its result rows are built; a score
  // that is not a number throws the score error and leaves the state as it was.
  void restore_group_list(GroupListKind kind, Json entries);
  void restore_roster(StoredRoster roster);
  void restore_assignment(StoredAssignment assignment);

 private:
  Json& group_list_field(GroupListKind kind);
  // Appends a snapshot of class_data to the undo history.
  void take_snapshot();
  // Puts the class lists into name order and renews full_result; returns the
  // assignment result.
  Json rebuild();
  // The rebuild, then the state files written.
  Json rebuilt_and_saved();
  // Writes the state files and keeps the outcome in save_error.
  void save();

  std::optional<std::string> file_path_;  // roster workbook last opened, as the dialog gave it
  int64_t num_classes_ = 0;
  Classes class_data_;                 // the current assignment; empty: none
  std::vector<SnapshotPtr> history_;   // oldest first
  Json sep_data_ = Json::array();      // separation group entries as the page sent them
  Json join_data_ = Json::array();     // join group entries
  Json full_result_ = Json::array();   // result rows of class_data
  std::vector<Record> student_list_;   // the roster in sheet row order
  Json import_choices_ = nullptr;      // how the import read the roster file; null: the roster form
  std::vector<Record> merged_scores_;  // scores merged from score files

  // A change that undo took back: the snapshot it took from the history and
  // the class lists it left.
  struct UndoneChange {
    SnapshotPtr before;
    Classes after;
  };
  std::vector<UndoneChange> redo_;  // newest undo last

  std::optional<std::string> save_error_;  // the failure of the last save
  std::vector<std::string> file_notices_;  // not yet handed to the page
};

}  // namespace hakgeup
