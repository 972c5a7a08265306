/*
 * Shows pictures drawn on the CPU on a Wayland surface. createWaylandFrame binds wl_shm through a
 * private event queue; waylandFramePixels then picks a buffer the compositor does not hold,
 * remakes it if the size has changed and hands out its memory; presentWaylandFrame attaches that
 * buffer and marks it busy. A release event clears the mark, but only while the private queue is
 * dispatched, which happens when the next pixels are asked for.
 */
#include "platform/sdl/wayland_frame.h"

#include <wayland-client.h>

#include <sys/mman.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>

namespace {

// One on screen, one the compositor may not have released yet, one drawn.
constexpr int kNbrBuffers = 3;

// The buffer's listener keeps the address of this struct, so it must not move while its wl_buffer
// lives; the fixed array in WaylandFrame sees to that.
struct ShmBuffer {
    wl_buffer* buffer = nullptr;
    std::uint32_t* pixels = nullptr;
    size_t size = 0;
    int width = 0, height = 0;
    bool isBusy = false;  // attached and not yet released
};

}  // namespace

struct WaylandFrame {
    wl_display* display = nullptr;
    wl_surface* surface = nullptr;
    // Our own queue, so that the registry's and the buffers' events are
    // never dispatched by SDL, nor SDL's by us.
    wl_event_queue* queue = nullptr;
    wl_shm* shm = nullptr;
    ShmBuffer buffers[kNbrBuffers];
    int drawn = -1;  // the buffer last handed out
};

static void announceGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    auto* frame = static_cast<WaylandFrame*>(data);
    if (std::strcmp(interface, wl_shm_interface.name) == 0 && frame->shm == nullptr)
        frame->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
}

static void removeGlobal(void*, wl_registry*, uint32_t) {}

static const wl_registry_listener kRegistryListener = {announceGlobal, removeGlobal};

static void releaseBuffer(void* data, wl_buffer*)
{
    static_cast<ShmBuffer*>(data)->isBusy = false;
}

static const wl_buffer_listener kBufferListener = {releaseBuffer};

// The reset puts width and height back to 0, so the next request for a real size makes the buffer
// anew.
static void freeBuffer(ShmBuffer& b)
{
    if (b.buffer != nullptr)
        wl_buffer_destroy(b.buffer);
    if (b.pixels != nullptr)
        munmap(b.pixels, b.size);
    b = ShmBuffer{};
}

static bool makeBuffer(WaylandFrame& frame, ShmBuffer& b, int width, int height)
{
    const size_t size = static_cast<size_t>(width) * height * 4;
    const int fd = memfd_create("tamberlo-frame", MFD_CLOEXEC);
    if (fd < 0)
        return false;
    void* pixels = MAP_FAILED;
    // A new memfd is empty, and touching mapped pages past its end would raise SIGBUS, so it gets
    // its length before it is used.
    if (ftruncate(fd, static_cast<off_t>(size)) == 0)
        pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) {
        close(fd);
        return false;
    }
    wl_shm_pool* pool = wl_shm_create_pool(frame.shm, fd, static_cast<int32_t>(size));
    b.buffer = wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_XRGB8888);
    // Pool and descriptor can go at once: the wl_buffer keeps the pool's memory alive, and the
    // mapping does not need the descriptor.
    wl_shm_pool_destroy(pool);
    close(fd);
    b.pixels = static_cast<std::uint32_t*>(pixels);
    b.size = size;
    b.width = width;
    b.height = height;
    b.isBusy = false;
    wl_buffer_add_listener(b.buffer, &kBufferListener, &b);
    return true;
}

WaylandFrame* createWaylandFrame(wl_display* display, wl_surface* surface)
{
    auto* frame = new WaylandFrame;
    frame->display = display;
    frame->surface = surface;
    frame->queue = wl_display_create_queue(display);
    // The queue is set on a wrapper, so the display itself keeps its own. The registry inherits
    // the private queue from birth, and so do wl_shm and the buffers made through it.
    auto* wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), frame->queue);
    wl_registry* registry = wl_display_get_registry(wrapped);
    wl_proxy_wrapper_destroy(wrapped);
    wl_registry_add_listener(registry, &kRegistryListener, frame);
    // One round trip is enough: the compositor announces its globals before it answers the sync.
    wl_display_roundtrip_queue(display, frame->queue);
    wl_registry_destroy(registry);
    if (frame->shm == nullptr) {
        std::fprintf(stderr, "tamberlo: the Wayland compositor offers no shared-memory buffers\n");
        destroyWaylandFrame(frame);
        return nullptr;
    }
    return frame;
}

void destroyWaylandFrame(WaylandFrame* frame)
{
    if (frame == nullptr)
        return;
    for (ShmBuffer& b : frame->buffers)
        freeBuffer(b);
    if (frame->shm != nullptr)
        wl_shm_destroy(frame->shm);
    // Sends the destroy requests on their way; the queue goes last, after the objects that used
    // it.
    wl_display_flush(frame->display);
    wl_event_queue_destroy(frame->queue);
    delete frame;
}

// A buffer not attached now, if there is one.
static int freeBufferIndex(const WaylandFrame& frame)
{
    // Passes over the buffer last handed out while another is free. With 0 and 2 busy and 1 last
    // drawn but released, this loop finds nothing and the next gives 1.
    for (int i = 0; i < kNbrBuffers; ++i)
        if (!frame.buffers[i].isBusy && i != frame.drawn)
            return i;
    for (int i = 0; i < kNbrBuffers; ++i)
        if (!frame.buffers[i].isBusy)
            return i;
    return -1;
}

std::uint32_t* waylandFramePixels(WaylandFrame* frame, int width, int height, int* stride)
{
    // Handles releases already read from the connection, without waiting for more.
    if (wl_display_dispatch_queue_pending(frame->display, frame->queue) < 0)
        return nullptr;
    int i = freeBufferIndex(*frame);
    // Both still on screen: the compositor answers in order, so a round
    // trip brings every release it has made.
    while (i < 0) {
        if (wl_display_roundtrip_queue(frame->display, frame->queue) < 0)
            return nullptr;
        i = freeBufferIndex(*frame);
    }
    ShmBuffer& b = frame->buffers[i];
    if (b.width != width || b.height != height) {
        freeBuffer(b);
        if (!makeBuffer(*frame, b, width, height)) {
            std::fprintf(stderr, "tamberlo: no shared memory for a %d x %d frame\n", width, height);
            return nullptr;
        }
    }
    // The stride handed back counts 32-bit words, not bytes, so it equals the width.
    frame->drawn = i;
    *stride = width;
    return b.pixels;
}

void presentWaylandFrame(WaylandFrame* frame)
{
    if (frame->drawn < 0)
        return;
    ShmBuffer& b = frame->buffers[frame->drawn];
    wl_surface_attach(frame->surface, b.buffer, 0, 0);
    // Damage beyond the surface is clipped, so this covers the whole picture at whatever size.
    wl_surface_damage(frame->surface, 0, 0, INT32_MAX, INT32_MAX);
    wl_surface_commit(frame->surface);
    b.isBusy = true;
    // Requests gather in the client's buffer; without the flush the frame might not be sent until
    // later.
    wl_display_flush(frame->display);
}
