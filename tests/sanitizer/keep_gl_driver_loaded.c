/* Preloaded into sanitizer runs only. Mesa's driver keeps a few buffers
 * until the process ends, and is unloaded before the leak check runs, which
 * then cannot name the library to suppress. Keeping it loaded lets the leak
 * check see those buffers as the driver's own, still reachable. */
#include <dlfcn.h>

__attribute__((constructor)) static void keepGlDriverLoaded(void)
{
    static const char* const drivers[] = {
        "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
        "swrast_dri.so",
    };
    for (unsigned i = 0; i < sizeof drivers / sizeof drivers[0]; ++i)
        if (dlopen(drivers[i], RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE) != 0)
            return;
}
