// Opening files, folders and links with the shell. ShellExecute needs COM on the calling thread
// for some file types and verbs, so each thread that opens something initialises it once
// (apartment-threaded, OLE1 DDE off), and a thread Kobu started releases it when it ends.
#pragma once

#include <windows.h>

// A text in the ANSI code page: an alarm file, a mail link, a web address.
void shell_open_text(HWND owner, const char* text);
// A file or folder of Kobu's own, in UTF-8; false when the shell refused.
bool shell_open_path(HWND owner, const char* path);
// Called by every thread Kobu started, as it ends.
void release_thread_com();
