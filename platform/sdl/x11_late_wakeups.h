#pragma once

// SDL wakes its own event wait with a message to our window, sent on a
// second X connection that nobody reads until SDL ends. When the window is
// destroyed meanwhile on the first connection, the server may take the
// destruction first and answer the message with BadWindow, which Xlib's
// default handler turns into an exit with status 1. This handler ignores
// exactly that error and hands every other one to the handler it replaces.
// It must be in place before SDL starts: SDL puts back at its end the
// handler it found, and its end is when that error is read.
void x11IgnoreLateWakeUps();
