#include "ui/context_menu_win32.h"

#include "ui/layout.h"

void show_context_menu(HWND, LPARAM lparam) { select_view_at(LOWORD(lparam), HIWORD(lparam)); }
