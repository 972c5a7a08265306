// The entry point of Tamberlo.scr, the screen saver: what Windows asks for
// on its command line, with the settings the user keeps.
#include "app/run_options.h"
#include "app/saver_arguments.h"
#include "app/saver_mode.h"
#include "app/saver_settings.h"
#include "platform/screen_saver.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

static std::vector<std::string> utf8Arguments()
{
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr)
        return arguments;
    for (int i = 1; i < count; ++i) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string argument(static_cast<size_t>(size > 0 ? size : 1), '\0');
        if (size > 0)
            WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, argument.data(), size, nullptr, nullptr);
        argument.resize(argument.size() - 1);
        arguments.push_back(argument);
    }
    LocalFree(wide);
    return arguments;
}

// The kept settings as the run's options, the run's display mode with them.
static void takeSettings()
{
    gRunOptions = runOptionsFor(platformLoadSaverSettings());
    startRun(gRunOptions);
}

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    const SaverRequest request = parseSaverArguments(utf8Arguments());
    switch (request.action) {
    case SaverAction::settings:
        platformRunSaverDialog(request.window);
        return 0;
    case SaverAction::preview:
        takeSettings();
        return runSaverMode(request.window);
    case SaverAction::fullScreen:
        if (!platformClaimScreenSaver())
            return 0;
        takeSettings();
        return runSaverModeIn(platformCreateScreenSaverWindow, 0);
    case SaverAction::password:
        // Windows 9x's own saver password; Windows NT and later lock the
        // session themselves.
        return 0;
    case SaverAction::badUsage:
        platformShowSaverUsage(request.error.c_str(), saverUsageText());
        return 2;
    }
    return 2;
}
