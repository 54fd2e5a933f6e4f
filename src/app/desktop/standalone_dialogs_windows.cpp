// The stand-alone dialogs of Windows: the common item dialogs and a message
// box, owned by a hidden top-most window of their own so that they come up
// above every other window, the main window included.
#include "app/desktop/standalone_dialogs.hpp"

#include <stdexcept>

#include "app/desktop/common_item_dialog.hpp"

namespace hakgeup {
namespace {

// A top-level window that is never shown, top-most, destroyed with the scope.
class HiddenOwner {
 public:
  HiddenOwner()
      : window_(::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 0, 0,
                                  0, 0, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr)) {
    if (!window_) throw std::runtime_error("대화상자를 띄울 창을 만들 수 없습니다.");
  }
  ~HiddenOwner() { ::DestroyWindow(window_); }
  HiddenOwner(const HiddenOwner&) = delete;
  HiddenOwner& operator=(const HiddenOwner&) = delete;
  HWND handle() const { return window_; }

 private:
  HWND window_;
};

}  // namespace

std::optional<std::string> standalone_open_dialog(const FileDialog& dialog,
                                                  const std::vector<FilterPair>& file_types) {
  const HiddenOwner owner;
  return show_common_item_dialog(DialogKind::open, owner.handle(), dialog, file_types);
}

std::optional<std::string> standalone_save_dialog(const FileDialog& dialog,
                                                  const FilterPair& file_type) {
  const HiddenOwner owner;
  return show_common_item_dialog(DialogKind::save, owner.handle(), dialog, {file_type});
}

bool standalone_confirm_replace(const FileDialog& dialog, const std::string& question) {
  const HiddenOwner owner;
  return ask_yes_or_no(owner.handle(), dialog.title, question);
}

}  // namespace hakgeup
