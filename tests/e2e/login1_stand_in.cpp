// What xscreensaver-systemd asks of systemd-logind before it serves the
// session bus, and nothing more: the sleep inhibitor lock, a file
// descriptor to hold. logind itself needs systemd to run it; this answers
// in its place on a private system bus (DBUS_SYSTEM_BUS_ADDRESS).
// Says "serving" on stdout once it owns its name.
#include <dbus/dbus.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main()
{
    DBusError error;
    dbus_error_init(&error);
    const char* address = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
    DBusConnection* bus = address != nullptr ? dbus_connection_open_private(address, &error) : nullptr;
    if (bus == nullptr || !dbus_bus_register(bus, &error) ||
        dbus_bus_request_name(bus, "org.freedesktop.login1", DBUS_NAME_FLAG_DO_NOT_QUEUE, &error) !=
            DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
        std::fprintf(stderr, "login1 stand-in: %s\n", error.message != nullptr ? error.message : "no system bus");
        return 1;
    }
    std::printf("serving\n");
    std::fflush(stdout);
    std::vector<int> locks;  // held until the end, as logind holds the lock's other end
    while (dbus_connection_read_write_dispatch(bus, -1)) {
        while (DBusMessage* call = dbus_connection_pop_message(bus)) {
            if (dbus_message_get_type(call) != DBUS_MESSAGE_TYPE_METHOD_CALL) {
                dbus_message_unref(call);
                continue;
            }
            DBusMessage* reply = nullptr;
            int ends[2];
            if (dbus_message_is_method_call(call, "org.freedesktop.login1.Manager", "Inhibit") && pipe(ends) == 0) {
                std::printf("Inhibit\n");
                std::fflush(stdout);
                locks.push_back(ends[1]);
                reply = dbus_message_new_method_return(call);
                dbus_message_append_args(reply, DBUS_TYPE_UNIX_FD, &ends[0], DBUS_TYPE_INVALID);
                close(ends[0]);
            } else {
                std::printf("unknown call %s\n", dbus_message_get_member(call));
                std::fflush(stdout);
                reply = dbus_message_new_error(call, DBUS_ERROR_UNKNOWN_METHOD, "not served here");
            }
            dbus_connection_send(bus, reply, nullptr);
            dbus_message_unref(reply);
            dbus_message_unref(call);
        }
    }
    return 0;
}
