// tamberlo-xscreensaver-add: puts Tamberlo into the calling user's list of
// XScreenSaver display modes, making ~/.xscreensaver of XScreenSaver's own
// defaults where there is none yet.
#include "preferences.h"
#include "replace_file.h"
#include "tell_daemon.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const usage =
    "Usage: tamberlo-xscreensaver-add [--help] [--version]\n"
    "\n"
    "Adds Tamberlo to your XScreenSaver's display modes: the line\n"
    "  GL: tamberlo --root\n"
    "at the end of the programs list in ~/.xscreensaver. Where you have no\n"
    "~/.xscreensaver yet, it makes one of XScreenSaver's own defaults first\n"
    "(" "/etc/X11/app-defaults/XScreenSaver" "). Every other line stays as it was,\n"
    "and where Tamberlo is listed already, switched on or off, nothing changes.\n"
    "A running XScreenSaver takes the list at its next blanking;\n"
    "xscreensaver-settings lists Tamberlo when it next starts.\n"
    "\n"
    "  --help      show this and exit\n"
    "  --version   show the version and exit\n";

// Must name the same program that main looks for with programListed, or a second run would not
// find what the first one added.
const char* const entry = "GL: tamberlo --root";
const char* const settingsDescription = "/usr/share/xscreensaver/config/tamberlo.xml";

// Success is judged by the state of file, which a failed open marks as failed. An empty file puts
// nothing into contents and sets the fail bit there alone, so the call still gives true, with
// empty text.
bool readFile(const std::string& path, std::string& text)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream contents;
    contents << file.rdbuf();
    text = contents.str();
    return file.good() || file.eof();
}

// Where the X toolkit keeps XScreenSaver's defaults on Debian, and elsewhere.
std::string findDefaults()
{
    for (const char* path : {"/etc/X11/app-defaults/XScreenSaver", "/usr/share/X11/app-defaults/XScreenSaver",
                             "/usr/lib/X11/app-defaults/XScreenSaver"}) {
        // The first readable path wins; an empty result means none was, and main then stops with
        // an error.
        if (access(path, R_OK) == 0)
            return path;
    }
    return {};
}

// As XScreenSaver finds it: $HOME, else the password file's.
std::string homeFolder()
{
    const char* home = std::getenv("HOME");
    // A HOME that is set but empty counts as unset. If the password file gives nothing either, the
    // result is empty and main refuses to go on.
    if (home != nullptr && home[0] != '\0')
        return home;
    const passwd* user = getpwuid(getuid());
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

// Used only where there is no preferences file yet. A user id without a password entry, say 1234,
// appears as that number in place of a name.
std::string freshHeader(const std::string& defaults)
{
    const passwd* user = getpwuid(getuid());
    const std::time_t now = std::time(nullptr);
    char date[64] = "";
    std::strftime(date, sizeof date, "%a %b %e %H:%M:%S %Y", std::localtime(&now));
    return std::string("# XScreenSaver Preferences File\n") + "# Made by tamberlo-xscreensaver-add " + TAMBERLO_VERSION +
           " for " + (user != nullptr ? user->pw_name : std::to_string(getuid())) + " on " + date + ",\n" +
           "# of XScreenSaver's defaults in " + defaults + ".\n";
}

// Hands back exit status 1 so that main can print and leave in one statement; an unknown option
// exits with 2 instead.
int fail(const std::string& message)
{
    std::fprintf(stderr, "tamberlo-xscreensaver-add: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    // Each branch returns, so only the first argument is ever looked at: "--help --version" prints
    // the usage alone.
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-help" || option == "-h") {
            std::fputs(usage, stdout);
            return 0;
        }
        if (option == "--version" || option == "-version") {
            std::printf("tamberlo-xscreensaver-add %s\n", TAMBERLO_VERSION);
            return 0;
        }
        std::fprintf(stderr, "tamberlo-xscreensaver-add: unknown option %s\n\n%s", option.c_str(), usage);
        return 2;
    }

    // Only a warning: the run goes on with root's own file.
    if (getuid() == 0)
        std::fprintf(stderr, "tamberlo-xscreensaver-add: run as root, this changes root's own list; XScreenSaver "
                             "runs no display mode for root: run it as the user whose screen saver it is\n");
    const std::string home = homeFolder();
    if (home.empty())
        return fail("no home folder: HOME is not set and the password file names none");
    std::string path = home + "/.xscreensaver";
    // A link (a dotfile manager's) stays a link: its target is what changes.
    char target[PATH_MAX];
    // With no file there yet realpath gives null, and path stays as built, which is where the new
    // file goes.
    if (realpath(path.c_str(), target) != nullptr)
        path = target;

    // Another writer (xscreensaver-settings) may save in between: then the
    // file is read again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Taken before the text is read and later handed to replaceFile: a save that lands after
        // this point then differs from the recorded state. Taken after the reading, it could
        // describe a file whose text was never seen.
        struct stat before {};
        const bool exists = stat(path.c_str(), &before) == 0;
        // Only ENOENT means there is no file. Any other error, such as EACCES, ends the run, so a
        // file that may well exist is not treated as absent and made anew.
        if (!exists && errno != ENOENT)
            return fail("cannot look at " + path + ": " + std::strerror(errno));
        std::string text, defaultsPath, defaults;
        if (exists && !readFile(path, text))
            return fail("cannot read " + path);
        const Listed listed = exists ? programListed(text, "tamberlo") : Listed::no;
        if (listed != Listed::no) {
            std::printf("Tamberlo is in the display modes of %s already%s; nothing changed.\n", path.c_str(),
                        listed == Listed::disabled ? ", switched off (tick it in xscreensaver-settings)" : "");
            return 0;
        }
        // Defaults are needed in two cases: no file at all, or a file without a programs list.
        // Otherwise defaults stays empty and XScreenSaver's own file is not looked for.
        if (!exists || !hasProgramList(text)) {
            defaultsPath = findDefaults();
            if (defaultsPath.empty() || !readFile(defaultsPath, defaults))
                return fail("XScreenSaver's defaults (/etc/X11/app-defaults/XScreenSaver) are missing: "
                            "is xscreensaver installed?");
        }
        const std::string made =
            withProgram(exists ? text : preferencesFromDefaults(defaults, freshHeader(defaultsPath)), entry, defaults);
        std::string error;
        // The null pointer stands for "there was no file when we looked", so both starting points
        // can be told apart.
        const Replaced replaced = replaceFile(path, made, exists ? &before : nullptr, error);
        if (replaced == Replaced::failed)
            return fail(error);
        if (replaced == Replaced::changedMeanwhile)
            continue;

        std::printf("Added Tamberlo to the display modes of %s%s.\n", path.c_str(),
                    exists ? "" : ", made of XScreenSaver's defaults");
        // The list is already written here, so neither an untold daemon nor a missing settings
        // description changes the exit status from 0.
        if (tellRunningDaemon())
            std::printf("The running XScreenSaver has read it.\n");
        if (access(settingsDescription, R_OK) != 0)
            std::fprintf(stderr,
                         "tamberlo-xscreensaver-add: %s is missing, so xscreensaver-settings shows no settings "
                         "for Tamberlo; the Debian package (scripts/install.sh) installs it.\n",
                         settingsDescription);
        return 0;
    }
    // Reached only when all five attempts ended in changedMeanwhile; every other outcome returns
    // from inside the loop.
    return fail(path + " kept changing while it was being written; nothing changed");
}
