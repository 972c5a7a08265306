#pragma once

struct MirrorSystem;

// The kaleidoscope drawn as one screen quad whose fragment shader works out
// each pixel: backdrop, clouds and logo, and the sprites of the one copy the
// pixel belongs to. Draws the picture the designed passes draw, written
// once per pixel. Belongs to the GL context current when it was made.
struct OnePassRenderer;

// Null when this context cannot run it (the reason on stderr).
OnePassRenderer* createOnePassRenderer();
void destroyOnePassRenderer(OnePassRenderer* renderer);

// Whether the scene has what the shader samples (every texture loaded).
bool onePassCanDraw(const MirrorSystem& ms);

// The frame of ms as drawFrame would draw it, after ms.advanceFrame has
// moved it on. Leaves the GL state drawFrame leaves.
void drawOnePass(OnePassRenderer& renderer, MirrorSystem& ms);
