/* system_command TITLE WPARAM [SECONDS]
 * system_command --beside TITLE WPARAM [SECONDS]
 *
 * Sends WM_SYSCOMMAND with WPARAM (decimal or 0x...) to the top-level
 * window titled TITLE, as the system sends it to the window in front, then
 * lists the other visible top-level windows of that window's process that
 * show up within SECONDS (3 by default; the first one ends the wait):
 * "window TITLE" lines, then "others N".
 * Where the window leaves the command to DefWindowProc, Wine answers
 * 0xF141 (SC_SCREENSAVE with a low bit set, Wine's own "About Wine") with
 * its About dialog: a window of the target's process that was not there.
 * With --beside, a plain window of the program's own (DefWindowProc for
 * everything) is made first under TITLE, to show that answer.
 * Exit status 0 once sent, 2 when there is no such window. */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

static DWORD targetProcess;
static HWND target;
static int others;

static BOOL CALLBACK listOther(HWND window, LPARAM seen)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != targetProcess || window == target || !IsWindowVisible(window))
        return TRUE;
    char title[256] = "";
    GetWindowTextA(window, title, sizeof title);
    if (seen)
        printf("window %s\n", title);
    ++others;
    return TRUE;
}

static DWORD WINAPI plainWindow(LPVOID title)
{
    HWND window = CreateWindowExA(0, "STATIC", (const char*)title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 320, 240,
                                  NULL, NULL, GetModuleHandleA(NULL), NULL);
    /* A STATIC control leaves system commands to DefWindowProc. */
    MSG msg;
    while (window != NULL && GetMessageA(&msg, NULL, 0, 0) > 0)
        DispatchMessageA(&msg);
    return 0;
}

int main(int argc, char** argv)
{
    int first = 1;
    if (argc >= 4 && strcmp(argv[1], "--beside") == 0) {
        CreateThread(NULL, 0, plainWindow, argv[2], 0, NULL);
        first = 2;
    }
    if (argc != first + 2 && argc != first + 3) {
        fprintf(stderr, "usage: system_command [--beside] TITLE WPARAM [SECONDS]\n");
        return 64;
    }
    const int tenths = argc == first + 3 ? 10 * atoi(argv[first + 2]) : 30;
    for (int i = 0; i < 100 && target == NULL; ++i) {
        target = FindWindowA(NULL, argv[first]);
        if (target == NULL)
            Sleep(100);
    }
    if (target == NULL) {
        printf("no window %s\n", argv[first]);
        return 2;
    }
    GetWindowThreadProcessId(target, &targetProcess);
    const WPARAM command = (WPARAM)strtoul(argv[first + 1], NULL, 0);
    /* A modal dialog opened by DefWindowProc holds the answer back. */
    DWORD_PTR result = 0;
    SendMessageTimeoutA(target, WM_SYSCOMMAND, command, 0, SMTO_NORMAL, 3000, &result);
    for (int i = 0; i < tenths; ++i) {
        others = 0;
        EnumWindows(listOther, 0);
        if (others > 0)
            break;
        Sleep(100);
    }
    others = 0;
    EnumWindows(listOther, 1);
    printf("others %d\n", others);
    fflush(stdout);
    /* A dialog of our own may still be up: it goes with the process. */
    ExitProcess(0);
}
