// The display's accessible object, which screen readers read instead of its pixels.
#pragma once

#include <windows.h>

// WM_GETOBJECT: the object for the client area, made at the first request; the system's own
// answer for everything else.
LRESULT on_get_object(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// WM_DESTROY: clients that still hold the object are told it is gone, and it answers nothing
// of the window from then on.
void disconnect_accessible();
