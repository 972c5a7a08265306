#pragma once

struct AppWindow;

// The CPU renderer of the run and the overlay's glyphs, made for the first
// window drawn on the CPU and kept across F1: nothing of them belongs to a
// window. False, with the reason on stderr, when it cannot be made.
bool startCpuDrawing();
void stopCpuDrawing();

// The next frame of app.ms on the CPU, into the window's own pixels: the
// picture, the overlay when T has it on, the pending snapshots (taken from
// those very pixels), then shown when isShown.
void renderCpuFrame(AppWindow& app, bool isShown);
