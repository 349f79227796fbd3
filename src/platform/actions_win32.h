/*
 * Defines the media request codes and declares the function that takes them.
 */
#pragma once

#include <windows.h>

#include "platform/messages_win32.h"

// WM_KOBU_MEDIA's requests.
constexpr WPARAM kMediaPlay = 1;
constexpr WPARAM kMediaClose = 2;

LRESULT on_media_request(WPARAM action, LPARAM data);
