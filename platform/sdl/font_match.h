#pragma once

#include <string>

// Finding the file of the overlay's face through fontconfig, with the
// program's own preference: Comic Neue, drawn to stand in for Comic Sans MS,
// wherever that name is asked for. Without it, the system's own choice.
struct FontFile {
    std::string path;
    int index = 0;  // of the face within the file
};

// The installed font nearest to the face at the point size and weight (1 to
// 1000, 400 normal), upright; false when fontconfig knows none.
bool matchFontFile(const char* face, int pointSize, int weight, FontFile& file);

// The same, asked once a run for the same arguments: loading fontconfig's
// configuration is the dearest part of a font, and every window pass asks.
bool findFontFile(const char* face, int pointSize, int weight, FontFile& file);
