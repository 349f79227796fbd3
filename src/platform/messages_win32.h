// Every private window message of Kobu, in one place so that no two share a number.
#pragma once

#include <windows.h>

// The tray icon's callback; other programs and the shell know it by its number.
constexpr UINT WM_KOBU_TRAY = WM_USER + 5;

// The media window's requests, run on the main thread (kMediaPlay, kMediaClose in wParam).
constexpr UINT WM_KOBU_MEDIA = WM_APP + 1;
// The main thread drops the display's cached bitmaps.
constexpr UINT WM_KOBU_DROP_BITMAPS = WM_APP + 2;
// Posted by any thread: shared state changed, and the main thread shows it.
constexpr UINT WM_KOBU_STATE_CHANGED = WM_APP + 3;
// Posted by the window's creation: what the window needs only once it shows (the tooltips, the
// word file's entries) is done first thing in the main loop, after it shows.
constexpr UINT WM_KOBU_AFTER_SHOW = WM_APP + 4;
// Posted once by the first of a run of WM_DPICHANGED: the newest of them is applied.
constexpr UINT WM_KOBU_APPLY_DPI = WM_APP + 5;
// Posted by a thread whose work ran out of memory: the main thread saves and ends Kobu.
constexpr UINT WM_KOBU_OUT_OF_MEMORY = WM_APP + 6;
// Posted once when the tray would not take Kobu's icon: the window stays on the taskbar.
constexpr UINT WM_KOBU_NO_TRAY_ICON = WM_APP + 7;
// Posted to an options page: the sheet is placed on the screen once it has its size.
constexpr UINT WM_KOBU_PLACE_SHEET = WM_APP + 21;
