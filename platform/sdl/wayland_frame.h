#pragma once

#include <cstdint>

struct wl_display;
struct wl_surface;

// Frames shown on a Wayland surface through shared-memory buffers of our
// own: SDL's Wayland back end has no window framebuffer, and what it offers
// instead is drawn with GL ES, the very cost a picture drawn on the CPU
// is there to avoid.
struct WaylandFrame;

// Null, with the reason on stderr, when the compositor offers no wl_shm.
WaylandFrame* createWaylandFrame(wl_display* display, wl_surface* surface);
// Before the surface goes.
void destroyWaylandFrame(WaylandFrame* frame);

// A buffer the compositor is done with, width by height, 0xFFRRGGBB words
// top row first; null when the connection has failed.
std::uint32_t* waylandFramePixels(WaylandFrame* frame, int width, int height, int* stride);
// Attaches the buffer last handed out and commits the surface.
void presentWaylandFrame(WaylandFrame* frame);
