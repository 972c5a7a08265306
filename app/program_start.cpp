/*
 * Runs the program from its parsed command line to its exit status. The options are stored in
 * gRunOptions and the display is chosen before startRun, and then the action selects a window of
 * its own, a saver window or a message.
 */
#include "app/program_start.h"

#include "app/application.h"
#include "app/command_line.h"
#include "app/run_options.h"
#include "app/saver_mode.h"
#include "platform/stop_signals.h"
#include "platform/window.h"

#include <cstdio>

int startProgram(const std::vector<std::string>& arguments, const char* saverWindow)
{
    const StartRequest request = parseCommandLine(arguments, saverWindow);
    gRunOptions = request.options;
    if (!request.display.empty())
        platformUseXDisplay(request.display.c_str());
    startRun(gRunOptions);
    int code = 0;
    switch (request.action) {
    case StartAction::ownWindow:
        code = runApplication();
        break;
    case StartAction::givenWindow:
        code = runSaverMode(request.windowId);
        break;
    case StartAction::rootWindow:
        // Window id 0 stands for the root window here.
        code = runSaverMode(0);
        break;
    case StartAction::printUsage:
        std::fputs(usageText("tamberlo").c_str(), stdout);
        // Usage that was asked for goes to stdout with status 0; a wrong command line goes to
        // stderr with 2.
        return 0;
    case StartAction::printVersion:
        std::printf("tamberlo %s\n", TAMBERLO_VERSION);
        return 0;
    case StartAction::badValue:
        std::fprintf(stderr, "tamberlo: %s\n", request.error.c_str());
        return 2;
    case StartAction::badUsage:
        std::fprintf(stderr, "tamberlo: %s\n%s", request.error.c_str(), usageText("tamberlo").c_str());
        return 2;
    }
    // Everything is released by now; a stop signal ends the run as it would
    // have without being caught, which is what the parent is told.
    if (const int signal = platformStopSignal())
        platformEndBySignal(signal);
    // Without a stop signal, the status of the run itself is returned.
    return code;
}
