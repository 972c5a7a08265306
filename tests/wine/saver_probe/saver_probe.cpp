// The screen saver's tests' hands on the Windows side: a parent window for
// the preview, the settings dialog driven as a person drives it, and where
// Windows believes the cursor is. A console program; each command prints
// its answers one a line and flushes them.
//
//   saver_probe cursor
//       "cursor X Y": GetCursorPos.
//   saver_probe parent X Y WIDTH HEIGHT
//       A framed window with a magenta client area at X, Y on the screen;
//       prints "hwnd N" and "client LEFT TOP WIDTH HEIGHT" (screen pixels),
//       then takes commands from files do-1, do-2, ... of a line each, as
//       they appear in its working folder: "size WIDTH HEIGHT" (prints "client ..."
//       again), "enabled" (prints "enabled 0|1"), "children" (a line
//       "child CLASS FOREIGN LEFT TOP WIDTH HEIGHT" for each child window,
//       FOREIGN 1 for another process's, then "children N"), "destroy"
//       (prints "destroyed" and ends).
//   saver_probe dialog-set FPS REFLECTIONS MIRRORED SHOWS_FPS RENDERER FOLDER SPEED
//       Waits for the settings dialog, sets its controls (REFLECTIONS 0
//       ticks "Automatic"; RENDERER auto, gl or cpu; FOLDER "-" for none;
//       SPEED the slider's hundredths) and presses OK; prints "pressed" once
//       the dialog has gone.
//   saver_probe dialog-read
//       Waits for the dialog and prints "owner N" and what it shows, one
//       "name value" a line, then presses Cancel.
#include "platform/win32/saver_dialog_ids.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

static const wchar_t kDialogTitle[] = L"Tamberlo Screen Saver Settings";
constexpr UINT WM_PROBE_LINE = WM_APP + 1;

static void say(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stdout, format, arguments);
    va_end(arguments);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

static void sayClient(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    POINT corner = {0, 0};
    ClientToScreen(window, &corner);
    say("client %ld %ld %ld %ld", corner.x, corner.y, client.right, client.bottom);
}

static BOOL CALLBACK sayChild(HWND child, LPARAM count)
{
    char className[64] = {};
    GetClassNameA(child, className, sizeof className);
    DWORD process = 0;
    GetWindowThreadProcessId(child, &process);
    RECT area;
    GetWindowRect(child, &area);
    say("child %s %d %ld %ld %ld %ld", className, process != GetCurrentProcessId() ? 1 : 0, area.left, area.top,
        area.right - area.left, area.bottom - area.top);
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

static LRESULT CALLBACK parentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PROBE_LINE) {
        auto* line = reinterpret_cast<std::string*>(lParam);
        int width = 0, height = 0;
        if (std::sscanf(line->c_str(), "size %d %d", &width, &height) == 2) {
            RECT outer = {0, 0, width, height};
            AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE, 0);
            SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            sayClient(window);
        } else if (*line == "enabled") {
            say("enabled %d", IsWindowEnabled(window) ? 1 : 0);
        } else if (*line == "children") {
            int count = 0;
            EnumChildWindows(window, sayChild, reinterpret_cast<LPARAM>(&count));
            say("children %d", count);
        } else if (*line == "destroy") {
            DestroyWindow(window);
        }
        delete line;
        return 0;
    }
    if (message == WM_DESTROY) {
        say("destroyed");
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The test writes each command file whole and renames it into place.
static void readCommands(HWND window)
{
    for (int n = 1;; ++n) {
        const std::string name = "do-" + std::to_string(n);
        FILE* file = nullptr;
        while ((file = std::fopen(name.c_str(), "r")) == nullptr)
            Sleep(50);
        char buffer[256] = {};
        if (std::fgets(buffer, sizeof buffer, file) == nullptr)
            buffer[0] = '\0';
        std::fclose(file);
        buffer[std::strcspn(buffer, "\r\n")] = '\0';
        PostMessageW(window, WM_PROBE_LINE, 0, reinterpret_cast<LPARAM>(new std::string(buffer)));
    }
}

static int runParent(int x, int y, int width, int height)
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = parentProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = CreateSolidBrush(RGB(255, 0, 255));
    windowClass.lpszClassName = L"TamberloTestParent";
    RegisterClassW(&windowClass);
    // A popup with a thick frame: the frame is drawn by Windows (by Wine
    // too, where no window manager runs), so the client area is a part of
    // the window, as in Screen Saver Settings' monitor picture.
    const DWORD style = WS_POPUP | WS_THICKFRAME | WS_CLIPCHILDREN | WS_VISIBLE;
    RECT outer = {0, 0, width, height};
    AdjustWindowRectEx(&outer, style, FALSE, 0);
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Tamberlo test parent", style, x + outer.left,
                                  y + outer.top, outer.right - outer.left, outer.bottom - outer.top, nullptr,
                                  nullptr, windowClass.hInstance, nullptr);
    if (window == nullptr)
        return 1;
    say("hwnd %lu", static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(window)));
    sayClient(window);
    std::thread(readCommands, window).detach();
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

static HWND waitForDialog()
{
    for (int i = 0; i < 600; ++i) {
        HWND dialog = FindWindowW(L"#32770", kDialogTitle);
        if (dialog != nullptr && IsWindowVisible(dialog))
            return dialog;
        Sleep(100);
    }
    say("no dialog");
    return nullptr;
}

// As a click does: the box's state, then its notification to the dialog.
static void setCheck(HWND dialog, int id, bool on)
{
    HWND box = GetDlgItem(dialog, id);
    if ((SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED) == on)
        return;
    SendMessageW(box, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(box));
}

static std::wstring wide(const char* text)
{
    std::wstring result(static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, result.data(), static_cast<int>(result.size()));
    result.resize(result.size() - 1);
    return result;
}

static std::string utf8(const wchar_t* text)
{
    std::string result(static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr)),
                       '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), static_cast<int>(result.size()), nullptr, nullptr);
    result.resize(result.size() - 1);
    return result;
}

static std::string itemText(HWND dialog, int id)
{
    wchar_t text[1024] = {};
    GetDlgItemTextW(dialog, id, text, 1024);
    return utf8(text);
}

static const char* const kRendererNames[] = {"auto", "gl", "cpu"};

static void press(HWND dialog, int id)
{
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    for (int i = 0; i < 300 && IsWindow(dialog); ++i)
        Sleep(100);
}

static int setDialog(char** values)
{
    HWND dialog = waitForDialog();
    if (dialog == nullptr)
        return 1;
    SetDlgItemTextW(dialog, IDC_FRAME_RATE, wide(values[0]).c_str());
    const bool isAutomatic = std::strcmp(values[1], "0") == 0;
    setCheck(dialog, IDC_REFLECTIONS_AUTOMATIC, isAutomatic);
    if (!isAutomatic)
        SetDlgItemTextW(dialog, IDC_REFLECTIONS, wide(values[1]).c_str());
    setCheck(dialog, IDC_STARTS_MIRRORED, std::strcmp(values[2], "1") == 0);
    setCheck(dialog, IDC_SHOWS_FRAME_RATE, std::strcmp(values[3], "1") == 0);
    for (int i = 0; i < 3; ++i) {
        if (std::strcmp(values[4], kRendererNames[i]) == 0) {
            HWND list = GetDlgItem(dialog, IDC_RENDERER);
            SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_RENDERER, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        }
    }
    // The slider moved to the speed, as a drag leaves it.
    HWND slider = GetDlgItem(dialog, IDC_SPEED);
    SendMessageW(slider, TBM_SETPOS, TRUE, std::atoi(values[6]));
    SendMessageW(dialog, WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(slider));
    // The folder as typed, whatever the code page: from the wide command line.
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    const std::wstring folder = count == 9 && std::strcmp(values[5], "-") != 0 ? arguments[7] : L"";
    LocalFree(arguments);
    SetDlgItemTextW(dialog, IDC_PICTURES_FOLDER, folder.c_str());
    press(dialog, IDOK);
    if (IsWindow(dialog)) {
        say("still open");
        return 1;
    }
    say("pressed");
    return 0;
}

static int readDialog()
{
    HWND dialog = waitForDialog();
    if (dialog == nullptr)
        return 1;
    say("owner %lu", static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(GetWindow(dialog, GW_OWNER))));
    say("fps %s", itemText(dialog, IDC_FRAME_RATE).c_str());
    say("automatic %d", IsDlgButtonChecked(dialog, IDC_REFLECTIONS_AUTOMATIC) == BST_CHECKED ? 1 : 0);
    say("reflections %s", itemText(dialog, IDC_REFLECTIONS).c_str());
    say("reflections-enabled %d", IsWindowEnabled(GetDlgItem(dialog, IDC_REFLECTIONS)) ? 1 : 0);
    say("speed %d %s", static_cast<int>(SendDlgItemMessageW(dialog, IDC_SPEED, TBM_GETPOS, 0, 0)),
        itemText(dialog, IDC_SPEED_TEXT).c_str());
    say("mirrored %d", IsDlgButtonChecked(dialog, IDC_STARTS_MIRRORED) == BST_CHECKED ? 1 : 0);
    say("shows-fps %d", IsDlgButtonChecked(dialog, IDC_SHOWS_FRAME_RATE) == BST_CHECKED ? 1 : 0);
    const LRESULT renderer = SendDlgItemMessageW(dialog, IDC_RENDERER, CB_GETCURSEL, 0, 0);
    say("renderer %s", renderer >= 0 && renderer < 3 ? kRendererNames[renderer] : "none");
    say("folder %s", itemText(dialog, IDC_PICTURES_FOLDER).c_str());
    press(dialog, IDCANCEL);
    return IsWindow(dialog) ? 1 : 0;
}

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "cursor") == 0) {
        POINT cursor = {0, 0};
        GetCursorPos(&cursor);
        say("cursor %ld %ld", cursor.x, cursor.y);
        return 0;
    }
    if (argc == 6 && std::strcmp(argv[1], "parent") == 0)
        return runParent(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
    if (argc == 9 && std::strcmp(argv[1], "dialog-set") == 0)
        return setDialog(argv + 2);
    if (argc == 2 && std::strcmp(argv[1], "dialog-read") == 0)
        return readDialog();
    std::fprintf(stderr, "saver_probe: unknown command\n");
    return 2;
}
