/*
 * Makes Xlib ignore BadWindow errors raised by XSendEvent, handing other errors to the handler
 * installed before.
 */
#include "platform/desktop/x11_errors.h"

#if defined(MQ_HAVE_X11)
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#endif

namespace mq {

#if defined(MQ_HAVE_X11)
namespace {

XErrorHandler previousHandler = nullptr;

int dropSendsToClosedWindows(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return previousHandler ? previousHandler(display, error) : 0;
}

}  // namespace
#endif

void ignoreEventsSentToClosedWindows() {
#if defined(MQ_HAVE_X11)
    static bool installed = false;
    // A second install would save the handler as its own predecessor, and other errors would
    // recurse without end.
    if (installed) return;
    installed = true;
    previousHandler = XSetErrorHandler(dropSendsToClosedWindows);
#endif
}

}  // namespace mq
