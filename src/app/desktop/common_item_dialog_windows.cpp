/*
 * Shows the Windows file open and save dialogs and a yes-or-no message box, turning every COM
 * failure into a std::runtime_error. show_common_item_dialog joins COM for the call, creates the
 * dialog, sets its options, title, filters, folder and file name in prepare, shows it and reads
 * the chosen path back. Two small owners hold the COM state: ComApartment keeps the thread
 * initialized and ComPointer holds one interface reference. A cancel is the only outcome that
 * returns nullopt instead of throwing.
 */
#include "app/desktop/common_item_dialog.hpp"

#include <shobjidl.h>

#include <iomanip>
#include <sstream>
#include <stdexcept>

#include "app/desktop/windows_text.hpp"

namespace hakgeup {
namespace {

// The HRESULT is printed as eight zero-padded hex digits after the failing step's name, so 0x1
// reads as 0x00000001.
[[noreturn]] void fail(const char* step, HRESULT result) {
  std::ostringstream message;
  message << "파일 대화상자를 열 수 없습니다 (" << step << ": 0x" << std::hex << std::setw(8)
          << std::setfill('0') << static_cast<unsigned long>(result) << ")";
  throw std::runtime_error(message.str());
}

void check(const char* step, HRESULT result) {
  if (FAILED(result)) fail(step, result);
}

// COM for the calling thread, as long as the dialog lives.
class ComApartment {
 public:
  // Keeps the result so the destructor can tell whether this call joined COM.
  ComApartment()
      : result_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
  ~ComApartment() {
    if (SUCCEEDED(result_)) ::CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  // S_FALSE for a thread that was already initialized counts as success, so every successful call
  // gets its matching CoUninitialize.
  HRESULT result_;  // a thread already in another apartment keeps it
};

// Owns one interface reference and releases it on destruction; put and put_void hand the slot to a
// COM out-parameter and are meant only for an empty pointer, since nothing is released first.
template <class Interface>
class ComPointer {
 public:
  ComPointer() = default;
  ~ComPointer() {
    if (pointer_) pointer_->Release();
  }
  ComPointer(const ComPointer&) = delete;
  ComPointer& operator=(const ComPointer&) = delete;
  Interface* operator->() const { return pointer_; }
  Interface** put() { return &pointer_; }
  void** put_void() { return reinterpret_cast<void**>(&pointer_); }

 private:
  Interface* pointer_ = nullptr;
};

void set_file_types(IFileDialog& dialog, const std::vector<FilterPair>& file_types) {
  if (file_types.empty()) return;
  // All wide texts are built before any spec takes a c_str, because growing the vector could move
  // short strings and leave earlier pointers dangling.
  std::vector<std::wstring> texts;
  for (const FilterPair& type : file_types) {
    texts.push_back(to_wide(type.first));
    texts.push_back(to_wide(type.second));
  }
  std::vector<COMDLG_FILTERSPEC> specs;
  for (size_t i = 0; i < texts.size(); i += 2)
    specs.push_back({texts[i].c_str(), texts[i + 1].c_str()});
  check("SetFileTypes", dialog.SetFileTypes(static_cast<UINT>(specs.size()), specs.data()));
}

// The folder the dialog opens in; one that cannot be found is left to the dialog.
void set_folder(IFileDialog& dialog, const std::string& folder) {
  if (folder.empty()) return;
  ComPointer<IShellItem> item;
  if (SUCCEEDED(::SHCreateItemFromParsingName(to_wide(folder).c_str(), nullptr, IID_IShellItem,
                                              item.put_void()))) {
    dialog.SetFolder(item.operator->());
  }
}

void prepare(IFileDialog& dialog, DialogKind kind, const FileDialog& request,
             const std::vector<FilterPair>& file_types) {
  FILEOPENDIALOGOPTIONS options = 0;
  check("GetOptions", dialog.GetOptions(&options));
  // FOS_FORCEFILESYSTEM makes sure the result has the file-system path that chosen_path asks for,
  // and FOS_NOCHANGEDIR leaves the process working directory as it was.
  options |= FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST | FOS_NOCHANGEDIR;
  if (kind == DialogKind::open) options |= FOS_FILEMUSTEXIST;
  // The caller asks before a file is replaced.
  if (kind == DialogKind::save) options &= ~FOS_OVERWRITEPROMPT;
  check("SetOptions", dialog.SetOptions(options));
  if (!request.title.empty()) check("SetTitle", dialog.SetTitle(to_wide(request.title).c_str()));
  set_file_types(dialog, file_types);
  set_folder(dialog, request.folder);
  if (kind == DialogKind::save && !request.initial_file.empty()) {
    check("SetFileName", dialog.SetFileName(to_wide(request.initial_file).c_str()));
  }
}

std::string chosen_path(IFileDialog& dialog) {
  ComPointer<IShellItem> item;
  check("GetResult", dialog.GetResult(item.put()));
  PWSTR path = nullptr;
  check("GetDisplayName", item->GetDisplayName(SIGDN_FILESYSPATH, &path));
  std::string text = to_utf8(path);
  ::CoTaskMemFree(path);
  return text;
}

}  // namespace

std::optional<std::string> show_common_item_dialog(DialogKind kind, HWND owner,
                                                   const FileDialog& request,
                                                   const std::vector<FilterPair>& file_types) {
  // Declared before the dialog so the dialog is released first and COM is uninitialized only after
  // that.
  const ComApartment apartment;
  ComPointer<IFileDialog> dialog;
  const CLSID& type = kind == DialogKind::open ? CLSID_FileOpenDialog : CLSID_FileSaveDialog;
  check("CoCreateInstance", ::CoCreateInstance(type, nullptr, CLSCTX_INPROC_SERVER, IID_IFileDialog,
                                               dialog.put_void()));
  prepare(*dialog.operator->(), kind, request, file_types);
  const HRESULT shown = dialog->Show(owner);
  // A cancel is a normal answer, not a failure, so it returns before check would throw.
  if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return std::nullopt;
  check("Show", shown);
  return chosen_path(*dialog.operator->());
}

bool ask_yes_or_no(HWND owner, const std::string& title, const std::string& question) {
  const int answer = ::MessageBoxW(owner, to_wide(question).c_str(), to_wide(title).c_str(),
                                   MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2 | MB_SETFOREGROUND);
  // MessageBoxW returns 0 only when the box could not be shown.
  if (answer == 0) throw std::runtime_error("질문 창을 띄울 수 없습니다.");
  return answer == IDYES;
}

}  // namespace hakgeup
