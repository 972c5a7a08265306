#pragma once

#include <functional>
#include <thread>

// A thread for work that may wait: it runs below the picture's priority, so
// that on a busy machine it takes the time the frames leave, and it never
// takes the process's signals: SIGTERM or SIGINT must reach the thread that
// waits for the window system's messages, or a quit asked for while that
// one sleeps would wait for the next event.
std::thread startBackgroundThread(std::function<void()> body);
