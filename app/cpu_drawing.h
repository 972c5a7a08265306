#pragma once

#include "cpu/cpu_frame.h"

struct AppWindow;
struct MirrorSystem;
struct OverlayGlyphs;
struct PlatformWindow;

// The CPU renderer of the run and the overlay's glyphs, made for the first
// window drawn on the CPU and kept across F1: nothing of them belongs to a
// window. False, with the reason on stderr, when it cannot be made.
bool startCpuDrawing();
void stopCpuDrawing();

// The next frame of app.ms on the CPU, into the window's own pixels: the
// picture, the overlay when T has it on, the pending snapshots (taken from
// those very pixels), the snapshot notice, then shown by present unless it
// is null.
void renderCpuFrame(AppWindow& app, void (*present)(PlatformWindow*));

// Over a frame ms drew on the CPU, the overlay's lines (showsInfo: T has
// them on) and the frame-rate readout (showsFps: --fps), in glyphs of
// glyphPixelHeight pixels, where GL's bitmaps put them.
void drawCpuOverlays(const OverlayGlyphs& glyphs, int glyphPixelHeight, const MirrorSystem& ms, bool showsInfo,
                     bool showsFps, CpuFrame& frame);
// The snapshot notice's text (null: none), where GL's bitmaps put it.
void drawCpuNotice(const OverlayGlyphs& glyphs, int glyphPixelHeight, const MirrorSystem& ms, const char* text,
                   CpuFrame& frame);
