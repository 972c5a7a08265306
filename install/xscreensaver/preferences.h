#pragma once

#include <string>

// XScreenSaver's preferences as text: the user's ~/.xscreensaver and the
// system's defaults (its app-defaults file). Resources are `name: value`; a
// line ending in an odd number of backslashes goes on in the next one; a line
// starting with `!` or `#` is a comment. The value of `programs` lists the
// display modes, each ended by `\n`: `[-] [VISUAL:] command [options]`, a
// leading `-` for one that is switched off.

enum class Listed { no, enabled, disabled };

// How the list of `preferences` holds the program whose file name is
// `program`, switched on or off.
Listed programListed(const std::string& preferences, const std::string& program);

// Whether `preferences` has a list of its own; without one XScreenSaver
// takes that of its defaults.
bool hasProgramList(const std::string& preferences);

// `preferences` with `entry` ("GL: tamberlo --root") added as the last
// display mode of its list, so that the others keep their places (`selected`
// counts them). Every other line stays as it was, but for a list whose last
// line ends the resource: that line gains the backslash that goes on. A file
// without a list gets the one of `defaults`, the app-defaults text, first.
std::string withProgram(const std::string& preferences, const std::string& entry, const std::string& defaults);

// A preferences file made of the app-defaults text `defaults`: `header`, then
// each of its resources whose name has one part (`*timeout:`,
// `XScreenSaver.pointerHysteresis:`, not `*Dialog.bodyFont:`), line for line,
// without the `*` or class before the name.
std::string preferencesFromDefaults(const std::string& defaults, const std::string& header);
