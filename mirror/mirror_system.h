#pragma once

#include "mirror/mirror_state.h"

struct PatternScene;

// Bit of drawFrame's flag word that asks for mirrored replication.
constexpr int kDrawMirrored = 0x10000;

// The kaleidoscope of one window pass. Needs the pass's GL context current
// for its whole life.
struct MirrorSystem : MirrorState {
    PatternScene* scene = nullptr;

    MirrorSystem(int width, int height);
    ~MirrorSystem();
    MirrorSystem(const MirrorSystem&) = delete;
    MirrorSystem& operator=(const MirrorSystem&) = delete;

    void reshape(int width, int height);
    // One frame into the back buffer. Leaves: depth test off (from the first
    // backdrop on), culling on, blending, texturing and clip planes off,
    // counter-clockwise front faces, the camera on the modelview matrix.
    void drawFrame(int flags);
    void drawWedges();
    void handleKey(int key);
};
