/*
 * Runs a nested Xephyr as a child process and points DISPLAY and XAUTHORITY at it for the object's
 * lifetime. One random cookie goes into two authority files in a temporary directory: the server's
 * before the fork, the clients' only once Xephyr has reported its display number through a pipe. A
 * constructor that returns early leaves pid_ at -1 and the environment untouched, and the
 * destructor goes by pid_ to decide whether there is anything to restore and stop.
 */
#include "xinerama_server.h"

#include "waiting.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

// Sixteen bytes become 32 hex digits; the padding keeps two digits for small values, so 10 gives
// "0a".
static std::string randomCookie()
{
    std::ifstream random("/dev/urandom", std::ios::binary);
    unsigned char bytes[16] = {};
    random.read(reinterpret_cast<char*>(bytes), sizeof bytes);
    std::string hex;
    char pair[3];
    for (const unsigned char b : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", b);
        hex += pair;
    }
    return hex;
}

XineramaServer::XineramaServer(int monitorWidth, int monitorHeight)
{
    char pattern[] = "/tmp/tamberlo-xinerama-XXXXXX";
    directory_ = mkdtemp(pattern);
    // mkdtemp opens the directory to its owner alone; other users must pass through it to read the
    // client's cookie file.
    chmod(directory_.c_str(), 0755);
    const std::string cookie = randomCookie();
    const std::string serverAuth = directory_ + "/server-auth";
    // The server takes every cookie in its file, whatever display it is filed under.
    if (std::system(("xauth -q -f '" + serverAuth + "' add :0 . " + cookie).c_str()) != 0) {
        failure_ = "xauth could not write the server's cookie";
        return;
    }
    int numberPipe[2];
    if (pipe(numberPipe) != 0) {
        failure_ = "no pipe";
        return;
    }
    const std::string first = std::to_string(monitorWidth) + "x" + std::to_string(monitorHeight) + "+0+0";
    // For monitors of 640x480 the pair is "640x480+0+0" and "640x480+640+0".
    const std::string second =
        std::to_string(monitorWidth) + "x" + std::to_string(monitorHeight) + "+" + std::to_string(monitorWidth) + "+0";
    const std::string fd = std::to_string(numberPipe[1]);
    const std::string log = directory_ + "/xephyr.log";
    pid_ = fork();
    if (pid_ == 0) {
        close(numberPipe[0]);
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(out, 2);
        execlp("Xephyr", "Xephyr", "-displayfd", fd.c_str(), "+xinerama", "-screen", first.c_str(), "-screen",
               second.c_str(), "-auth", serverAuth.c_str(), "-nolisten", "tcp", "-noreset", nullptr);
        // Reached only when execlp fails; _exit skips the exit handlers and buffered output copied
        // from the parent.
        _exit(127);
    }
    // With this copy open, the pipe would not hang up when the child exits.
    close(numberPipe[1]);
    // The number, a line, comes once the server takes connections.
    std::string number;
    bool whole = false;
    waitUntil(30.0, [&] {
        pollfd ready = {numberPipe[0], POLLIN, 0};
        char c;
        // The zero timeout keeps read from blocking, so waitUntil can enforce its limit.
        while (poll(&ready, 1, 0) == 1 && read(numberPipe[0], &c, 1) == 1) {
            if (c == '\n')
                return whole = true;
            number += c;
        }
        // A hang-up before the newline means no number will come, so the wait ends early.
        return (ready.revents & POLLHUP) != 0;
    });
    close(numberPipe[0]);
    if (!whole)
        number.clear();
    if (number.empty()) {
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        failure_ = "Xephyr did not start (scripts/deps.sh test installs xserver-xephyr): " + text.str();
        // Killed and reaped here, since the destructor skips a pid_ of -1.
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return;
    }
    const std::string clientAuth = directory_ + "/client-auth";
    if (std::system(("xauth -q -f '" + clientAuth + "' add :" + number + " . " + cookie).c_str()) != 0)
        failure_ = "xauth could not write the client's cookie";
    chmod(clientAuth.c_str(), 0644);

    displayBefore_ = std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "";
    if (const char* authority = std::getenv("XAUTHORITY")) {
        hadAuthority_ = true;
        authorityBefore_ = authority;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    setenv("XAUTHORITY", clientAuth.c_str(), 1);
}

XineramaServer::~XineramaServer()
{
    if (pid_ > 0) {
        setenv("DISPLAY", displayBefore_.c_str(), 1);
        if (hadAuthority_)
            setenv("XAUTHORITY", authorityBefore_.c_str(), 1);
        else
            unsetenv("XAUTHORITY");
        kill(pid_, SIGTERM);
        if (!waitUntil(10.0, [&] { return waitpid(pid_, nullptr, WNOHANG) == pid_; })) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    if (std::system(("rm -rf '" + directory_ + "'").c_str()) != 0) {
    }
}
