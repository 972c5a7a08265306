/*
 * Asks a running daemon for its state and, if the screen is not blanked, sends it a deactivation.
 * Both steps run xscreensaver-command through command(), which reports the exit status and
 * collects standard output.
 */
#include "tell_daemon.h"

#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Runs xscreensaver-command with one option, its output kept; whether it
// succeeded.
bool command(const char* option, std::string& output)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The actions run in this order in the child: the pipe must become its standard output before
    // both original ends are closed.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    char name[] = "xscreensaver-command";
    std::string argument = option;
    char* argv[] = {name, argument.data(), nullptr};
    pid_t pid = 0;
    const bool started = posix_spawnp(&pid, name, &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held a write end open, the read loop would never see the end of the output.
    close(pipeEnds[1]);
    char buffer[512];
    ssize_t got = 0;
    // Read to the end before waiting, or a child that fills the pipe would block and never exit.
    while (started && (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    // Without a started child `pid` is still 0, and waitpid would then wait for any child of the
    // process group.
    return started && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool tellRunningDaemon()
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0')
        return false;
    // A blanked or locked screen is left alone: "deactivate" would wake it.
    std::string state;
    if (!command("-time", state) || state.find("non-blanked") == std::string::npos)
        return false;
    std::string ignored;
    return command("-deactivate", ignored);
}
