/* x_state_watch LOG: a Linux X client for the end-to-end cases. It writes a line to LOG for
 * every _NET_WM_STATE request that a program sends the root window (Wine sends one as a window
 * asks for attention), "window 0x... add|remove|toggle ATOM [ATOM]", and "ready" once it
 * listens. Runs until it is killed. */
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>

static const char *name_of(Display *d, long atom) {
    static char none[] = "-";
    if (atom == 0) return none;
    char *name = XGetAtomName(d, (Atom)atom);
    return name ? name : none;
}

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: x_state_watch LOG\n");
        return 2;
    }
    Display *d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "x_state_watch: cannot open the display\n");
        return 1;
    }
    FILE *log = fopen(argv[1], "a");
    if (!log) return 1;
    Atom state = XInternAtom(d, "_NET_WM_STATE", False);
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);
    fprintf(log, "ready\n");
    fflush(log);
    static const char *actions[] = {"remove", "add", "toggle"};
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type != ClientMessage || e.xclient.message_type != state) continue;
        long action = e.xclient.data.l[0];
        fprintf(log, "window 0x%lx %s %s %s\n", (unsigned long)e.xclient.window,
                action >= 0 && action <= 2 ? actions[action] : "?",
                name_of(d, e.xclient.data.l[1]), name_of(d, e.xclient.data.l[2]));
        fflush(log);
    }
}
