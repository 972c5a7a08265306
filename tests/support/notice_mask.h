#pragma once

#include <string>
#include <vector>

// The snapshot notice as FreeType sets its words, for checking a frame
// against: white glyphs over a black shadow a pixel down and to the right,
// right-aligned a half line in from the bottom-right corner (from the left
// edge when wider than the view).
struct NoticeMask {
    int width = 0, height = 0;
    std::vector<char> kind;  // per pixel, top row first: 0 picture, 'w' white, 's' shadow
    int white = 0;           // glyph pixels
};

// The face of a font file at a pixel size; false when FreeType cannot open it.
class NoticeFace {
public:
    NoticeFace() = default;
    ~NoticeFace();
    NoticeFace(const NoticeFace&) = delete;
    NoticeFace& operator=(const NoticeFace&) = delete;
    bool open(const std::string& path, int index, int pixelHeight);

    NoticeMask mask(const std::string& text, int width, int height) const;

private:
    void* library_ = nullptr;
    void* face_ = nullptr;
    int pixelHeight_ = 0;
};

// Pixels of an RGB frame (top row first) that are not as the mask has them.
int offNotice(const std::vector<unsigned char>& rgb, const NoticeMask& mask);
// Pure white pixels where the mask has glyphs: none where the notice is
// absent, the picture being nowhere near white.
int whiteOfNotice(const std::vector<unsigned char>& rgb, const NoticeMask& mask);
// Pixels that differ between two frames of one size, outside the mask.
int differingOutside(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, const NoticeMask& mask);
