#pragma once

#include <cstdint>

struct MirrorState;

// Which pair of clip planes a copy is cut with.
enum class PlanePair : std::uint8_t { Whole, Partial };

struct WedgeCopy {
    bool isMirrored;
    PlanePair planes;
};

// One turn of the replication: a rotation shared by a plain copy and the
// mirrored copy next to it (either may be missing).
struct WedgePass {
    float rotation;  // degrees about z
    int nbrCopies;
    WedgeCopy copies[2];
};

// 64 passes hold 128 wedges, far more than the 95 that the smallest reachable
// angle needs.
constexpr int kMaxWedgePasses = 64;

// The copies one frame draws, in drawing order. Fixed size: it lives on the
// stack of every frame.
struct WedgePlan {
    bool isClipped;  // clip planes on; off means one uncut copy
    int nbrPasses;
    WedgePass passes[kMaxWedgePasses];

    int nbrCopies() const;
};

// Lays out the copies for the wedge geometry and mirror decision now in
// force. Pure: drawWedges executes what this decides.
void planWedges(const MirrorState& ms, WedgePlan& plan);
