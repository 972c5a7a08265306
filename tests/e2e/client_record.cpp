/*
 * Listens through X's RECORD extension to one client: the key presses delivered to it and the
 * top-level windows it creates and maps. The constructor sets up the recording over one connection
 * and receives the reports on a second. poll passes waiting reports to the intercept, which fills
 * the record's lists, so what keyPresses counts is only as fresh as the last poll.
 */
#include "client_record.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Copied bytewise, as a field in the raw data need not be aligned for its type.
template <typename T>
T field(const unsigned char* bytes, size_t offset)
{
    T value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

}  // namespace

// The server's reports, one at a time, as the library hands them over.
struct ClientRecordIntercept {
    static void call(XPointer self, XRecordInterceptData* data);
};

ClientRecord::ClientRecord(Window clientWindow)
{
    control_ = XOpenDisplay(nullptr);
    data_ = XOpenDisplay(nullptr);
    if (control_ == nullptr || data_ == nullptr)
        return;
    int major = 0, minor = 0;
    if (!XRecordQueryVersion(control_, &major, &minor))
        return;
    root_ = DefaultRootWindow(control_);
    // RECORD accepts any resource id as a name for the client owning it, so a window will do.
    XRecordClientSpec client = clientWindow;
    XRecordRange* range = XRecordAllocRange();
    if (range == nullptr)
        return;
    range->delivered_events.first = KeyPress;
    range->delivered_events.last = KeyPress;
    // The range also takes in the requests numbered between these two; the intercept ignores them.
    range->core_requests.first = X_CreateWindow;
    range->core_requests.last = X_MapWindow;
    context_ = XRecordCreateContext(control_, 0, &client, 1, &range, 1);
    XFree(range);
    // The context must exist on the server before the other connection names it.
    XSync(control_, False);
    if (context_ == 0)
        return;
    isRecording_ = XRecordEnableContextAsync(data_, context_, ClientRecordIntercept::call,
                                             reinterpret_cast<XPointer>(this)) != 0;
    poll();
}

ClientRecord::~ClientRecord()
{
    if (context_ != 0) {
        // Disabled over the control connection first, so that the last reports can be read before
        // the context is freed.
        XRecordDisableContext(control_, context_);
        XSync(control_, False);
        if (isRecording_)
            poll();
        XRecordFreeContext(control_, context_);
        XSync(control_, False);
    }
    if (data_ != nullptr)
        XCloseDisplay(data_);
    if (control_ != nullptr)
        XCloseDisplay(control_);
}

void ClientRecord::poll()
{
    if (isRecording_)
        XRecordProcessReplies(data_);
}

void ClientRecordIntercept::call(XPointer self, XRecordInterceptData* data)
{
    auto& record = *reinterpret_cast<ClientRecord*>(self);
    const unsigned char* bytes = data->data;
    // data_len counts units of four bytes; an X event is 32 bytes, or 8 units.
    if (data->category == XRecordFromServer && data->data_len * 4 >= 32) {
        // A delivered key press: the event's detail is the keycode.
        if ((bytes[0] & 0x7F) == KeyPress)
            record.pressedKeycodes_.push_back(bytes[1]);
    } else if (data->category == XRecordFromClient && data->data_len * 4 >= 8) {
        const unsigned opcode = bytes[0];
        const Window window = field<std::uint32_t>(bytes, 4);
        // Parent at byte 8, width at 16 and height at 18, hence the 20 bytes needed. Only children
        // of the root are kept.
        if (opcode == X_CreateWindow && data->data_len * 4 >= 20 && field<std::uint32_t>(bytes, 8) == record.root_)
            record.created_.push_back({window, field<std::uint16_t>(bytes, 16), field<std::uint16_t>(bytes, 18)});
        if (opcode == X_MapWindow)
            for (const ClientRecord::Created& c : record.created_)
                if (c.window == window)
                    record.mapped_.push_back({c.window, c.width, c.height});
    }
    // The callback owns the data, so it is freed whatever the category.
    XRecordFreeData(data);
}

int ClientRecord::keyPresses(const char* keysymName) const
{
    // Counts by keycode, so keysyms sharing a key, such as a and A, share a count.
    const unsigned keycode = XKeysymToKeycode(control_, XStringToKeysym(keysymName));
    return static_cast<int>(std::count(pressedKeycodes_.begin(), pressedKeycodes_.end(), keycode));
}
