#pragma once

#include "cpu/cpu_frame.h"

struct MipTexture;
struct MirrorSystem;
struct OverlayGlyphs;

// Images with their mip chains, the worker pool, per-frame scratch.
struct CpuRenderer;

// threads 0: one worker per core. Decodes the embedded images itself, needs
// no GL. Null on failure, with the reason on stderr.
CpuRenderer* createCpuRenderer(int threads);
void destroyCpuRenderer(CpuRenderer* r);

// Exchanges the sprite picture's chain for another of the same size whose
// alpha is the designed mask's (so the tiles' reach stays as measured):
// between frames, without allocating; `picture` gets the one drawn so far.
void swapCpuPicture(CpuRenderer& r, MipTexture& picture);

// The frame that ms.advanceFrame(flags) left, as MirrorSystem::drawPicture
// would draw it, into frame (frame size == ms.viewWidth x ms.viewHeight).
// Allocates nothing per frame once warmed up for a size.
void drawCpuFrame(CpuRenderer& r, const MirrorSystem& ms, CpuFrame& frame);

// Overlay text as the GL bitmaps draw it (the same glyphs at the same
// raster positions), into the frame: x, y in the 640 x 480 overlay space as
// drawText takes them, lines split at newlines.
void drawCpuText(const OverlayGlyphs& glyphs, CpuFrame& frame, float x, float y, const char* text);

// One line at a raster position in the frame's pixels, x from the left and
// y down from the top, as a pixel-sized orthographic projection places
// GL's bitmaps, in one 0xFFRRGGBB colour.
void drawCpuPixelText(const OverlayGlyphs& glyphs, CpuFrame& frame, int x, int y, const char* text,
                      std::uint32_t colour);
