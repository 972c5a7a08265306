#pragma once

// XScreenSaver 6 looks at ~/.xscreensaver again only when it is told to
// blank or unblank or blanks the screen by itself (and xscreensaver-gfx,
// which it starts anew for each blanking, reads the list of display modes
// then); `-version` and `-time` do not make it look. As
// xscreensaver-settings does after each save, this tells a daemon that runs
// on $DISPLAY and has not blanked the screen to count the user as active,
// and so to read the file at once. Whether one was told.
bool tellRunningDaemon();
