#pragma once

#include <windows.h>

// A private message of the main window: the media window's requests, run on the main thread.
constexpr UINT WM_KOBU_MEDIA = WM_APP + 1;
constexpr WPARAM kMediaPlay = 1;
constexpr WPARAM kMediaClose = 2;

LRESULT on_media_request(WPARAM action, LPARAM data);
