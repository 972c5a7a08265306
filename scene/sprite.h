#pragma once

#include "mirror/vec3.h"

#include <cstdint>

// The scene's sprites, always visited in index order: with the depth test
// off, later sprites cover earlier ones.
constexpr int kNbrSprites = 10;

// One cell of the sprite picture, in texture coordinates: its top-left
// corner and side. The four quarter-size cells are drawn at half scale so
// their pixels come out as large as those of the half-size ones.
struct SpriteTile {
    float texU;
    float texV;
    float side;
    bool isQuarterSize;
};
SpriteTile spriteTile(int tile);

struct PatternScene;

// A textured quad living 16-second lives, over and over, on the parameters
// and clock of the scene it is handed.
struct Sprite {
    Vec3 pos;                    // centre of the quad
    float life = 0.0f;           // fraction of the current life, 0 to 1
    float birthTime = 0.0f;      // curTime at which the life began
    float scale = 0.0f;          // half the quad's side
    float spin = 0.0f;           // degrees per life, at least 360
    float rotation = 0.0f;       // spin * life
    std::int32_t tile = 0;       // 0 to 6
    std::int32_t isTransient = 0;  // fades in and out in mirrored mode too
    float texU = 0.0f;
    float texV = 0.0f;
    float texW = 0.0f;
    float texH = 0.0f;
    float alpha = 0.0f;
    float lane = 0.0f;           // fly-through x is 4 * lane
    float trackY = 0.0f;         // mirrored-mode height, -2.4 to 0
    float trackZ = 0.0f;         // mirrored-mode depth, 0 to 2

    void init(PatternScene& scene, std::int32_t index);
    void respawn(PatternScene& scene);
    void update(PatternScene& scene);
    void draw() const;
};
