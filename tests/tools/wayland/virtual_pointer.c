/* A pointer for the Wayland end-to-end tests: a headless compositor has no input devices, so its
 * seat has no pointer and clients get no pointer events. This client makes a virtual pointer
 * (wlroots' protocol), which gives the seat one while it runs, and plays a script on it:
 *
 *   lumzo-virtual-pointer WIDTH HEIGHT [move X Y | press | release | wait MS]...
 *
 * WIDTH and HEIGHT are the extent of the output layout the absolute positions are given in.
 * One process plays a whole drag, so the device lives from the press to the release. */
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <wayland-client.h>

#define BUTTON_LEFT 0x110 /* BTN_LEFT */

struct state {
    struct wl_seat* seat;
    struct zwlr_virtual_pointer_manager_v1* manager;
};

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    struct state* s = data;
    (void)version;
    if (strcmp(interface, wl_seat_interface.name) == 0 && !s->seat)
        s->seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        s->manager = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
}

static void global_remove(void* data, struct wl_registry* registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {global, global_remove};

static uint32_t now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint32_t)(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

static void pause_ms(long ms)
{
    struct timespec t = {ms / 1000, (ms % 1000) * 1000000};
    nanosleep(&t, NULL);
}

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: %s WIDTH HEIGHT [move X Y | press | release | wait MS]...\n", argv[0]);
        return 2;
    }
    const uint32_t width = (uint32_t)strtoul(argv[1], NULL, 10);
    const uint32_t height = (uint32_t)strtoul(argv[2], NULL, 10);
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "virtual pointer: no Wayland display\n");
        return 1;
    }
    struct state s = {0};
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, &s);
    wl_display_roundtrip(display);
    if (!s.manager) {
        fprintf(stderr, "virtual pointer: the compositor offers no virtual pointers\n");
        return 1;
    }
    struct zwlr_virtual_pointer_v1* pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(s.manager, s.seat);
    wl_display_roundtrip(display);
    /* Clients learn of the seat's new pointer and bind it before the first event they must see. */
    pause_ms(300);
    int status = 0;
    for (int i = 3; i < argc; ++i) {
        if (strcmp(argv[i], "move") == 0 && i + 2 < argc) {
            const uint32_t x = (uint32_t)strtoul(argv[i + 1], NULL, 10);
            const uint32_t y = (uint32_t)strtoul(argv[i + 2], NULL, 10);
            zwlr_virtual_pointer_v1_motion_absolute(pointer, now_ms(), x, y, width, height);
            zwlr_virtual_pointer_v1_frame(pointer);
            i += 2;
        } else if (strcmp(argv[i], "press") == 0 || strcmp(argv[i], "release") == 0) {
            const uint32_t pressed =
                strcmp(argv[i], "press") == 0 ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED;
            zwlr_virtual_pointer_v1_button(pointer, now_ms(), BUTTON_LEFT, pressed);
            zwlr_virtual_pointer_v1_frame(pointer);
        } else if (strcmp(argv[i], "wait") == 0 && i + 1 < argc) {
            wl_display_roundtrip(display);
            pause_ms(strtol(argv[i + 1], NULL, 10));
            i += 1;
        } else {
            fprintf(stderr, "virtual pointer: unknown step \"%s\"\n", argv[i]);
            status = 2;
            break;
        }
        wl_display_flush(display);
    }
    wl_display_roundtrip(display);
    pause_ms(100);
    zwlr_virtual_pointer_v1_destroy(pointer);
    zwlr_virtual_pointer_manager_v1_destroy(s.manager);
    if (s.seat)
        wl_seat_destroy(s.seat);
    wl_registry_destroy(registry);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return status;
}
