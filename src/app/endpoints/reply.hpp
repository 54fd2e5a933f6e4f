// What a handler answers.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <variant>

#include "core/value.hpp"
#include "json/json_writer.hpp"

namespace hakgeup {

// A JSON value, which the frame writes in wire form, or a value that the
// handler has written in wire form itself: the largest replies are put
// together from texts kept between requests. A reply may carry an action
// that the frame runs once the reply has gone out.
class Reply {
 public:
  Reply(Json value) : reply_(std::move(value)) {}  // NOLINT: every handler may answer a value

  // A value already in wire form (append_wire_text), without the final line feed.
  static Reply in_wire_form(std::string value_text) {
    value_text += '\n';
    return Reply(WireText{std::move(value_text)});
  }

  // Adds a member to a reply that is an object value. A reply in wire form is
  // left as it is: its handler writes all of its members itself.
  void add_member(const std::string& name, Json value) {
    Json* object = std::get_if<Json>(&reply_);
    if (object && object->is_object()) (*object)[name] = std::move(value);
  }

  // Runs `action` on the connection's thread once the whole reply has been
  // handed to the connection, or once writing it has failed.
  Reply after_sent(std::function<void()> action) && {
    after_sent_ = std::move(action);
    return std::move(*this);
  }
  std::function<void()> after_sent_action() const { return after_sent_; }

  // The reply's wire text, final line feed included.
  std::string wire_text() && {
    if (auto* value = std::get_if<Json>(&reply_)) return to_wire_text(*value);
    return std::move(std::get<WireText>(reply_).text);
  }

 private:
  struct WireText {
    std::string text;
  };
  explicit Reply(WireText text) : reply_(std::move(text)) {}

  std::variant<Json, WireText> reply_;
  std::function<void()> after_sent_;
};

}  // namespace hakgeup
