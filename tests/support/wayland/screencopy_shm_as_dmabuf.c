/* Preloaded into the wlroots screencast backend in the headless test session only.
 *
 * That backend waits for a linux_dmabuf offer on every screencopy frame before it picks a buffer
 * type, and gives up when none comes. A compositor on the pixman renderer only ever offers shared
 * memory, so each frame's listener is wrapped: after the backend's own `buffer` handler runs, the
 * same format and size arrive again as a `linux_dmabuf` offer. The backend then finds no device
 * to allocate a dmabuf on and falls back to the shared-memory buffer it was offered. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <wayland-client-core.h>

/* The events of zwlr_screencopy_frame_v1 up to version 3, in protocol order. */
struct frame_listener {
    void (*buffer)(void* data, struct wl_proxy* frame, uint32_t format, uint32_t width, uint32_t height,
                   uint32_t stride);
    void (*flags)(void* data, struct wl_proxy* frame, uint32_t flags);
    void (*ready)(void* data, struct wl_proxy* frame, uint32_t sec_hi, uint32_t sec_lo, uint32_t nsec);
    void (*failed)(void* data, struct wl_proxy* frame);
    void (*damage)(void* data, struct wl_proxy* frame, uint32_t x, uint32_t y, uint32_t width, uint32_t height);
    void (*linux_dmabuf)(void* data, struct wl_proxy* frame, uint32_t format, uint32_t width, uint32_t height);
    void (*buffer_done)(void* data, struct wl_proxy* frame);
};

/* The two wl_shm formats that are not their DRM fourcc; every other value is the fourcc itself. */
static uint32_t drm_fourcc_of_shm(uint32_t shm_format)
{
    switch (shm_format) {
    case 0:
        return 0x34325241; /* 'AR24' */
    case 1:
        return 0x34325258; /* 'XR24' */
    default:
        return shm_format;
    }
}

/* The backend registers one static listener table for all frames; its address is kept here so the
 * wrapper can reach the original handlers. */
static const struct frame_listener* original;

static void buffer_then_dmabuf(void* data, struct wl_proxy* frame, uint32_t format, uint32_t width, uint32_t height,
                               uint32_t stride)
{
    original->buffer(data, frame, format, width, height, stride);
    if (original->linux_dmabuf)
        original->linux_dmabuf(data, frame, drm_fourcc_of_shm(format), width, height);
}

static struct frame_listener wrapped;

int wl_proxy_add_listener(struct wl_proxy* proxy, void (**implementation)(void), void* data)
{
    typedef int (*add_listener_fn)(struct wl_proxy*, void (**)(void), void*);
    static add_listener_fn next;
    if (!next)
        next = (add_listener_fn)dlsym(RTLD_NEXT, "wl_proxy_add_listener");
    if (strcmp(wl_proxy_get_class(proxy), "zwlr_screencopy_frame_v1") == 0 && wl_proxy_get_version(proxy) >= 3) {
        const struct frame_listener* given = (const struct frame_listener*)implementation;
        if (given != &wrapped) {
            original = given;
            wrapped = *given;
            wrapped.buffer = buffer_then_dmabuf;
        }
        return next(proxy, (void (**)(void)) & wrapped, data);
    }
    return next(proxy, implementation, data);
}
