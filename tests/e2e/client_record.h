#pragma once

#include "x11_screen.h"

#include <vector>

struct _XDisplay;

// What the X server does for one client, told by the server itself through
// the RECORD extension: the key presses it delivers to the client's windows
// and the top-level windows the client maps, with their sizes, in the
// server's order. Only what happens after the recorder is made.
class ClientRecord {
public:
    struct Mapped {
        Window window;
        int width;
        int height;
    };

    // The client is named by any window of its own.
    explicit ClientRecord(Window clientWindow);
    ~ClientRecord();
    ClientRecord(const ClientRecord&) = delete;
    ClientRecord& operator=(const ClientRecord&) = delete;

    bool isRecording() const { return isRecording_; }
    // Takes in what the server has sent so far; call it often.
    void poll();

    const std::vector<Mapped>& mapped() const { return mapped_; }
    // Presses of the key named by its X keysym name ("F1").
    int keyPresses(const char* keysymName) const;

private:
    struct Created {
        Window window;
        int width;
        int height;
    };
    friend struct ClientRecordIntercept;

    _XDisplay* control_ = nullptr;
    _XDisplay* data_ = nullptr;
    unsigned long context_ = 0;
    Window root_ = 0;
    bool isRecording_ = false;
    std::vector<Created> created_;
    std::vector<Mapped> mapped_;
    std::vector<unsigned> pressedKeycodes_;
};
