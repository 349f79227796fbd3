// The choosers that the options pages and the chess clock options share.
#pragma once

#include <windows.h>

#include <cstdint>

// Each returns true when the user chose something; the buffers are changed only then.
bool choose_audio_file(HWND owner, char* path);  // path: 600 bytes
bool choose_folder(HWND owner, char* path);      // path: 600 bytes
bool choose_font(HWND owner, char* face, uint32_t* size, uint32_t* colour);  // face: 600 bytes
bool choose_colour(HWND owner, uint32_t* colour);
