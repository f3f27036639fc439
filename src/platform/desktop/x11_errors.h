// X errors that are no fault of the program. While it waits for an event SDL
// wakes itself with a message sent to its window over a second X connection;
// when the window closes just after (the key that ends a message, then the
// program), the server may take that message after the window is gone and
// answer it with an error. Xlib's own handler would print the error and end
// the program with status 1, before the next program could start.
#pragma once

namespace mq {

// Installs a handler that drops a "bad window" answer to a sent event and
// hands every other error to the handler there was before. Call it before
// SDL opens the display, so that SDL's own handler, which passes errors on,
// passes them to this one. Nothing happens without X11.
void ignoreEventsSentToClosedWindows();

}  // namespace mq
