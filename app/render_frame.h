#pragma once

struct AppWindow;
struct MirrorSystem;
struct OverlayFont;
struct PlatformWindow;

// Draws, overlays, snapshots, presents and paces one frame of the window,
// with whichever renderer the run chose for it.
void renderFrame(AppWindow& app);
// The same, shown by present instead of the renderer's own way.
void renderFrame(AppWindow& app, void (*present)(PlatformWindow*));

// Draws the next frame for the snapshots asked for, and presents nothing:
// for a window that is minimised or about to go.
void renderUnshownFrame(AppWindow& app);

// The picture's name for the overlay: the user's picture shown, or null.
const char* overlayPictureName();

// The lines of the information overlay.
void drawInfoOverlay(const OverlayFont* font, const MirrorSystem& ms);
// The frame-rate readout, bottom left.
void drawFrameRate(const OverlayFont* font, const MirrorSystem& ms);
// The snapshot notice's text, bottom right.
void drawSnapshotNotice(const OverlayFont* font, const MirrorSystem& ms, const char* text);
