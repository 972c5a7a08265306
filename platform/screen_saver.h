#pragma once

#include "app/saver_settings.h"

#include <cstdint>

// What Windows' screen-saver contract asks of the platform beyond drawing:
// the settings the user keeps, their dialog, one full-screen run at a time
// and the full-screen window that input ends. The Windows room alone has
// these.
struct PlatformWindow;

// The settings kept under HKEY_CURRENT_USER\Software\Tamberlo; what is
// missing or bad there reads as its default.
SaverSettings platformLoadSaverSettings();
// False, with the reason on stderr, when they could not all be kept.
bool platformSaveSaverSettings(const SaverSettings& settings);

// The settings dialog, modal to `owner` (0: the window in the foreground),
// kept on OK. Returns when it is closed.
void platformRunSaverDialog(std::uint32_t owner);

// True for the first full-screen run of the user's session, for as long as
// the process lives; false while another holds it.
bool platformClaimScreenSaver();

// A window over every monitor (the whole virtual screen), above the others,
// with the cursor hidden over it; the first key, button, wheel turn or move
// of the mouse by more than a few pixels closes it (WM_CLOSE), as does
// losing the foreground. Signature as platformAdoptWindow's, whose id it
// ignores.
PlatformWindow* platformCreateScreenSaverWindow(unsigned long id, void* userData, int* width, int* height,
                                                bool withGl);

// A box with the text, for a command line the .scr does not take.
void platformShowSaverUsage(const char* error, const char* usage);
