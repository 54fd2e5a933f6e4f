// Stands in for msedge.exe in the tests of hakgeup.exe under wine: writes its
// command line to browser-command-line.txt beside itself, then shows one
// top-level window at the --window-position and --window-size it was given,
// until that window is closed.
#include <windows.h>

#include <cwchar>
#include <fstream>
#include <string>

namespace {

// The two numbers after `option` ("--window-size=1270,800"), if it is there.
bool option_pair(const std::wstring& command_line, const wchar_t* option, int& first, int& second) {
  const size_t at = command_line.find(option);
  return at != std::wstring::npos && std::swscanf(command_line.c_str() + at + std::wcslen(option),
                                                  L"%d,%d", &first, &second) == 2;
}

void write_command_line(const std::wstring& command_line) {
  wchar_t program[MAX_PATH];
  ::GetModuleFileNameW(nullptr, program, MAX_PATH);
  std::wstring log = program;
  log = log.substr(0, log.find_last_of(L'\\') + 1) + L"browser-command-line.txt";
  const int size =
      ::WideCharToMultiByte(CP_UTF8, 0, command_line.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(size - 1), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, command_line.c_str(), -1, text.data(), size, nullptr, nullptr);
  std::ofstream(log.c_str(), std::ios::binary) << text;
}

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_DESTROY) {
    ::PostQuitMessage(0);
    return 0;
  }
  return ::DefWindowProcW(window, message, w, l);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  const std::wstring command_line = ::GetCommandLineW();
  write_command_line(command_line);
  int x = CW_USEDEFAULT, y = CW_USEDEFAULT, width = 800, height = 600;
  option_pair(command_line, L"--window-position=", x, y);
  option_pair(command_line, L"--window-size=", width, height);

  WNDCLASSW kind{};
  kind.lpfnWndProc = window_procedure;
  kind.hInstance = instance;
  kind.lpszClassName = L"StubBrowserWindow";
  ::RegisterClassW(&kind);
  const HWND window = ::CreateWindowExW(0, kind.lpszClassName, L"stub browser", WS_OVERLAPPEDWINDOW,
                                        x, y, width, height, nullptr, nullptr, instance, nullptr);
  ::ShowWindow(window, SW_SHOW);
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return 0;
}
