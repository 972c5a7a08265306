#pragma once

#include "text/snapshot_notice.h"

struct MirrorSystem;
struct OverlayFont;
struct PlatformWindow;
struct PlatformContext;

struct AppWindowClass {
    const char* className = nullptr;
};

// The one top-level window of the run and what belongs to its current pass.
struct AppWindow {
    MirrorSystem* ms = nullptr;          // empty between passes
    PlatformWindow* hWnd = nullptr;      // null when there is no window
    PlatformContext* hRC = nullptr;      // set only while hWnd is set
    AppWindowClass* windowClass = nullptr;
    const char* title = nullptr;
    int width = 0;                       // the desktop's size, taken once at start
    int height = 0;
    int bitsPerPixel = 0;
    int fullScreen = 0;                  // 1: full screen; 0: framed
    int active = 0;                      // frames are rendered while nonzero
    bool isCpuDrawn = false;             // drawn by the CPU renderer: no GL context at all
};

extern AppWindow* gAppWindow;
extern int gRunning;
extern int gFullScreen;
extern bool gShowInfo;
extern OverlayFont* gOverlayFont;

// Snapshots asked for since the last frame was drawn; the next frame is
// read for them before it is presented, or drawn for them alone when the
// window is minimised or its pass is ending.
extern int gPendingSnapshots;

// What the window says of the last snapshot, for a few seconds.
extern SnapshotNotice gSnapshotNotice;

// The overlay off, no snapshot pending and none told, as a run starts.
void resetShellFlags();
