/* wine_probe [--title TITLE] [--color RRGGBB] [--exit-code N] [--no-window] [ARGUMENT...]
 *
 * Writes probe.log (UTF-8) into the working directory: "cwd <dir>", an
 * "arg <argument>" line for each argument, then "key <virtual key>" for each
 * key pressed and "click <x> <y>" (client coordinates) for each left click
 * in its window. Stores its title under HKEY_CURRENT_USER\Software\Tamberlo
 * Wine Probe ("Title", and "Runs" counting its starts). Without --no-window
 * it shows a 320 x 240 window filled with the colour and ends, with the
 * exit code, on Esc or when closed; with it, it ends at once. */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

static FILE* logFile;
static COLORREF fill = RGB(0, 128, 255);
static int exitCode;

static void logLine(const char* what, const wchar_t* text)
{
    char utf8[4096];
    if (WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, NULL, NULL) == 0)
        utf8[0] = 0;
    fprintf(logFile, "%s %s\n", what, utf8);
    fflush(logFile);
}

static void remember(const wchar_t* title)
{
    HKEY key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Tamberlo Wine Probe", 0, NULL, 0, KEY_ALL_ACCESS, NULL,
                        &key, NULL) != ERROR_SUCCESS)
        return;
    DWORD runs = 0, size = sizeof runs;
    RegQueryValueExW(key, L"Runs", NULL, NULL, (BYTE*)&runs, &size);
    ++runs;
    RegSetValueExW(key, L"Runs", 0, REG_DWORD, (const BYTE*)&runs, sizeof runs);
    RegSetValueExW(key, L"Title", 0, REG_SZ, (const BYTE*)title, (DWORD)((wcslen(title) + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    wchar_t text[64];
    switch (message) {
    case WM_KEYDOWN:
        swprintf(text, 64, L"%u", (unsigned)wParam);
        logLine("key", text);
        if (wParam == VK_ESCAPE)
            DestroyWindow(window);
        return 0;
    case WM_LBUTTONDOWN:
        swprintf(text, 64, L"%d %d", (short)LOWORD(lParam), (short)HIWORD(lParam));
        logLine("click", text);
        return 0;
    case WM_ERASEBKGND: {
        RECT area;
        GetClientRect(window, &area);
        HBRUSH brush = CreateSolidBrush(fill);
        FillRect((HDC)wParam, &area, brush);
        DeleteObject(brush);
        return 1;
    }
    case WM_DESTROY:
        PostQuitMessage(exitCode);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR commandLine, int show)
{
    (void)previous;
    (void)commandLine;
    (void)show;
    logFile = _wfopen(L"probe.log", L"wb");
    if (logFile == NULL)
        return 100;
    wchar_t directory[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, directory);
    logLine("cwd", directory);

    const wchar_t* title = L"Wine Probe";
    int window = 1;
    for (int i = 1; i < __argc; ++i) {
        const wchar_t* argument = __wargv[i];
        logLine("arg", argument);
        if (wcscmp(argument, L"--title") == 0 && i + 1 < __argc)
            logLine("arg", title = __wargv[++i]);
        else if (wcscmp(argument, L"--color") == 0 && i + 1 < __argc) {
            logLine("arg", __wargv[++i]);
            const unsigned long rgb = wcstoul(__wargv[i], NULL, 16);
            fill = RGB((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
        } else if (wcscmp(argument, L"--exit-code") == 0 && i + 1 < __argc) {
            logLine("arg", __wargv[++i]);
            exitCode = _wtoi(__wargv[i]);
        } else if (wcscmp(argument, L"--no-window") == 0)
            window = 0;
    }
    remember(title);
    if (!window)
        return exitCode;

    WNDCLASSW windowClass = {0};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(NULL, IDC_ARROW);
    windowClass.lpszClassName = L"TamberloWineProbe";
    RegisterClassW(&windowClass);
    RECT frame = {0, 0, 320, 240};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    HWND handle = CreateWindowExW(0, windowClass.lpszClassName, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40,
                                  frame.right - frame.left, frame.bottom - frame.top, NULL, NULL, instance, NULL);
    if (handle == NULL)
        return 101;
    MSG message;
    while (GetMessageW(&message, NULL, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    fclose(logFile);
    return (int)message.wParam;
}
