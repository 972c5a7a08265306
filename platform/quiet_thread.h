#pragma once

#include <functional>
#include <thread>

// A thread that never takes the process's signals: SIGTERM or SIGINT must
// reach the thread that waits for the window system's messages, or a quit
// asked for while that one sleeps would wait for the next event.
std::thread startQuietThread(std::function<void()> body);
