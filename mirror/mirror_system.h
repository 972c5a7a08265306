#pragma once

#include "mirror/mirror_state.h"

struct PatternScene;

// Bit of drawFrame's flag word that asks for mirrored replication.
constexpr int kDrawMirrored = 0x10000;

// The kaleidoscope of one window pass. Drawn with GL, it needs the pass's
// GL context current for its whole life; drawn by a renderer of its own
// (isGlDrawn false) it is state alone and touches no GL at all: no context
// set up, no textures uploaded, reshape only records the size.
struct MirrorSystem : MirrorState {
    PatternScene* scene = nullptr;
    bool isGlDrawn = true;

    MirrorSystem(int width, int height, bool drawsWithGl = true);
    ~MirrorSystem();
    MirrorSystem(const MirrorSystem&) = delete;
    MirrorSystem& operator=(const MirrorSystem&) = delete;

    void reshape(int width, int height);
    // Everything of a frame but the drawing: mirror decision, clock, sprites,
    // glide and wedge geometry. Any renderer of the frame starts with it.
    void advanceFrame(int flags);
    // One frame into the back buffer, in the designed passes: advanceFrame,
    // then drawPicture. Leaves: depth test off (from the first backdrop on),
    // culling on, blending, texturing and clip planes off, counter-clockwise
    // front faces, the camera on the modelview matrix.
    void drawFrame(int flags);
    // The same drawing of the frame advanceFrame left, without moving it on.
    void drawPicture();
    void drawWedges();
    void handleKey(int key);
};
