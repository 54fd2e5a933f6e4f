// What was made from the file read last, kept with the file's bytes.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace hakgeup {

// Files are mostly read again unchanged (the roster before every assignment):
// the value made from the last bytes and key is handed out again while both
// stay the same, instead of being made anew. Any thread may use it.
template <class Key, class Value>
class LastRead {
 public:
  // The kept value for these bytes and key, or make(bytes, key), then kept.
  template <class Make>
  Value get(std::string bytes, const Key& key, Make make) {
    {
      std::lock_guard lock(mutex_);
      if (value_ && bytes == bytes_ && key == key_) return *value_;
    }
    Value value = make(bytes, key);
    std::lock_guard lock(mutex_);
    bytes_ = std::move(bytes);
    key_ = key;
    value_ = value;
    return value;
  }

 private:
  std::mutex mutex_;
  std::string bytes_;
  Key key_{};
  std::optional<Value> value_;
};

}  // namespace hakgeup
