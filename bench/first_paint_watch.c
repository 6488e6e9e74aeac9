/* SPDX-License-Identifier: GPL-3.0-or-later */
/* For bench/first_paint.sh: starts a program on the current X display and prints the time from
 * its start to the first painting of one of its windows, as the X server sees it (XDamage), in
 * milliseconds; then ends the program.
 *   first_paint_watch PROGRAM [ARGUMENTS...]
 * Every window created on the root (a top-level window without a window manager) gets a damage
 * monitor at once, before the program can map and paint it. */
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Now(void)
{
    struct timespec Time;
    clock_gettime(CLOCK_MONOTONIC, &Time);
    return Time.tv_sec * 1e3 + Time.tv_nsec / 1e6;
}

int main(int Argc, char** Argv)
{
    if (Argc < 2) {
        fprintf(stderr, "usage: first_paint_watch PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    xcb_connection_t* Connection = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(Connection)) {
        fprintf(stderr, "first_paint_watch: no X display\n");
        return 1;
    }
    const xcb_query_extension_reply_t* Damage = xcb_get_extension_data(Connection, &xcb_damage_id);
    if (!Damage || !Damage->present) {
        fprintf(stderr, "first_paint_watch: the X server has no DAMAGE extension\n");
        return 1;
    }
    free(xcb_damage_query_version_reply(Connection, xcb_damage_query_version(Connection, 1, 1), NULL));
    const xcb_window_t Root = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data->root;
    const uint32_t Mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(Connection, Root, XCB_CW_EVENT_MASK, &Mask);
    xcb_flush(Connection);
    /* Round trip: the server has the event mask before the program starts. */
    free(xcb_get_input_focus_reply(Connection, xcb_get_input_focus(Connection), NULL));

    const double Start = Now();
    const pid_t Child = fork();
    if (Child == 0) {
        execvp(Argv[1], Argv + 1);
        _exit(127);
    }
    int Status = 1;
    xcb_generic_event_t* Event;
    while ((Event = xcb_wait_for_event(Connection))) {
        const uint8_t Type = Event->response_type & 0x7f;
        if (Type == XCB_CREATE_NOTIFY) {
            const xcb_create_notify_event_t* Created = (const xcb_create_notify_event_t*)Event;
            xcb_damage_create(Connection, xcb_generate_id(Connection), Created->window,
                              XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            xcb_flush(Connection);
        } else if (Type == Damage->first_event + XCB_DAMAGE_NOTIFY) {
            printf("%.2f\n", Now() - Start);
            Status = 0;
            free(Event);
            break;
        }
        free(Event);
    }
    kill(Child, SIGTERM);
    waitpid(Child, NULL, 0);
    xcb_disconnect(Connection);
    return Status;
}
