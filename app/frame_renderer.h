#pragma once

struct MirrorSystem;

// Which drawing puts the kaleidoscope on screen. The designed passes are
// the reference and the fallback; the one pass draws the same picture for
// far less fragment work where the context has shaders.
enum class RendererChoice { Reference, OnePass };

// What the program draws with. On Mesa's software rasteriser the one pass
// costs more than the designed passes (its shader works out all ten sprites
// at every pixel, where the passes rasterise only the pixels a copy covers),
// so the designed passes draw.
constexpr RendererChoice kProgramRenderer = RendererChoice::Reference;

// The renderer of one GL context: made after the pass's MirrorSystem with
// the context current, released before it (F1 makes a new one).
struct FrameRenderer;

// Null for the reference, and for the one pass where it cannot run: the
// reference costs nothing to make.
FrameRenderer* createFrameRenderer(RendererChoice wanted);
void destroyFrameRenderer(FrameRenderer* renderer);

// True when the next frame of ms will be drawn in one pass.
bool drawsInOnePass(const FrameRenderer* renderer, const MirrorSystem& ms);

// One frame of ms, as drawFrame(flags) draws it, by whichever renderer can.
// A null renderer draws the reference.
void drawKaleidoscope(FrameRenderer* renderer, MirrorSystem& ms, int flags);

// The current pass's renderer; null between passes.
extern FrameRenderer* gFrameRenderer;
