#pragma once

struct AppWindow;
struct MirrorSystem;
struct OverlayFont;

// Draws, overlays, snapshots, presents and paces one frame of the window.
void renderFrame(AppWindow& app);

// The four lines of the information overlay.
void drawInfoOverlay(const OverlayFont* font, const MirrorSystem& ms);
