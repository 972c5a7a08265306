#pragma once

struct MirrorState;
struct Sprite;
struct TextureImage;

// What the mirror system replicates: the backdrop, clouds and logo drawn once
// per frame, and ten sprites drawn once per wedge copy.
struct PatternScene {
    Sprite* sprites = nullptr;      // ten, owned; null until setup
    MirrorState* ms = nullptr;      // the owning mirror system's state
    float spriteSize = 0.0f;        // 0.5 to 2.0
    float spriteSpin = 0.0f;        // degrees per sprite life, 0 to 720
    int stepCount = 0;
    int nbrSteps = 1;
    bool isUniform = false;
    float sizeStart = 0.0f;
    float spinStart = 0.0f;
    float sizeDelta = 0.0f;
    float spinDelta = 0.0f;
    int nbrTiles = 7;
    TextureImage* textures = nullptr;  // three, owned; null until setup

    explicit PatternScene(MirrorState* owner);
    ~PatternScene();
    PatternScene(const PatternScene&) = delete;
    PatternScene& operator=(const PatternScene&) = delete;

    void setup();
    // The sprites as setup makes them, without the textures or any GL: for
    // a renderer with pictures of its own.
    void setupSprites();
    void createSprites();
    void loadTextures();
    void retarget(float span);
    void driftStep();

    void startModeSwitch();
    bool mirrorsAllowed() const;

    void initSprites();
    void updateSprites();
    void drawSprites();

    void drawBackdrop();
    void endDraw();

    // The clouds' minification filter for the view size now in force.
    void chooseCloudFilter();
    // Texture name of the picture (0), clouds (1) or logo (2); 0 when absent.
    unsigned textureOf(int index) const;
    int cloudMinFilter = 0x2703;  // GL_LINEAR_MIPMAP_LINEAR, as uploaded
};

// The scene built last.
extern PatternScene* theScene;
