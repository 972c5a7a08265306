#pragma once

#include <string>

// XScreenSaver's own image settings, which its image-using display modes
// follow: with "Choose random images" on, the folder chosen in its
// Advanced tab. From the text of ~/.xscreensaver (its resources
// chooseRandomImages and imageDirectory); empty when random images are off
// or no folder is named. A leading ~/ stands for `home`.
std::string chosenImageFolder(const std::string& settingsText, const std::string& home);

// The same from the user's ~/.xscreensaver, through HOME; empty without one.
std::string userChosenImageFolder();
