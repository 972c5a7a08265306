#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// A sway compositor of its own on wlroots' headless back end, with its own
// runtime directory, run as an unprivileged user when the test runs as root
// (sway refuses root). Its clients (grim, wtype, swaymsg) run as that user
// too; the program under test connects to it by WAYLAND_DISPLAY.
class SwaySession {
public:
    SwaySession();
    ~SwaySession();
    SwaySession(const SwaySession&) = delete;
    SwaySession& operator=(const SwaySession&) = delete;

    // True once the compositor's Wayland and IPC sockets are there.
    bool isRunning() const { return isRunning_; }
    const std::string& runtimeDirectory() const { return runtime_; }
    // A directory of the test's own, gone with the session.
    const std::string& logDirectory() const { return logs_; }
    static constexpr const char* kDisplay = "wayland-1";
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    // Runs a client of the compositor; its exit status, its stdout in *output.
    int client(const std::vector<std::string>& arguments, std::string* output = nullptr);
    // What sway says of its tree of windows.
    std::string tree();
    // The output's picture through grim, RGB rows top first.
    std::vector<unsigned char> screenshot(int* width, int* height);
    std::string log() const;

private:
    std::vector<std::string> clientEnvironment() const;

    std::string runtime_;
    std::string logs_;
    std::string ipcSocket_;
    pid_t sway_ = -1;
    bool asNobody_ = false;
    bool isRunning_ = false;
};
