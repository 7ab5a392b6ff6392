#pragma once
// Windows only: the desktop window manager's attributes for our undecorated window.

namespace cubrik {

// Drops the coloured one-pixel border and asks for rounded corners, which keep the shadow.
// Best effort: the results are ignored.
void setFrameAttributes(void* hwnd);

}  // namespace cubrik
