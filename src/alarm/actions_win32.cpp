// The Win32 side of the alarm actions. The media window always lives on the main thread, so
// that every thread can ask it for its position or close it without waiting on a thread that
// pumps no messages.
#include <windows.h>
#include <mmsystem.h>
#include <shellapi.h>
#include <vfw.h>

#include "alarm/actions_win32.h"
#include "platform/platform.h"
#include "ui/main_window_win32.h"

namespace {

struct MediaRequest {
    const char* path;
    uint32_t end;
};

HWND open_media(const char* path, uint32_t* end) {
    HWND window = MCIWndCreateA(g_main_window, g_instance,
                                WS_CHILD | MCIWNDF_NOOPEN | MCIWNDF_NOERRORDLG | MCIWNDF_NOMENU |
                                    MCIWNDF_NOPLAYBAR,
                                path);
    *end = window ? static_cast<uint32_t>(SendMessageA(window, MCIWNDM_GETEND, 0, 0)) : 0;
    if (window) SendMessageA(window, MCI_PLAY, 0, 0);
    return window;
}

}  // namespace

LRESULT on_media_request(WPARAM action, LPARAM data) {
    if (action == kMediaPlay) {
        auto* request = reinterpret_cast<MediaRequest*>(data);
        return reinterpret_cast<LRESULT>(open_media(request->path, &request->end));
    }
    if (action == kMediaClose) SendMessageA(reinterpret_cast<HWND>(data), WM_CLOSE, 0, 0);
    return 0;
}

void plat_play_wave(const char* path) { PlaySoundA(path, nullptr, SND_FILENAME | SND_ASYNC); }

void plat_shell_open(const char* path) {
    ShellExecuteA(nullptr, nullptr, path, nullptr, nullptr, SW_SHOWNORMAL);
}

uint32_t plat_media_play(const char* path, uint32_t* end_position) {
    MediaRequest request = {path, 0};
    LRESULT window = SendMessageA(g_main_window, WM_KOBU_MEDIA, kMediaPlay,
                                  reinterpret_cast<LPARAM>(&request));
    *end_position = request.end;
    return static_cast<uint32_t>(window);
}

void plat_media_close(uint32_t window) {
    SendMessageA(g_main_window, WM_KOBU_MEDIA, kMediaClose, static_cast<LPARAM>(window));
}

void plat_list_folder(const char* pattern, bool (*on_name)(const char*, void*), void* context) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        found.cFileName[MAX_PATH - 1] = 0;
        if (!on_name(found.cFileName, context)) break;
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

bool plat_file_opens(const char* path) {
    // Windows refuses to open a folder this way; Wine does not, so it is refused here.
    DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
    HANDLE file = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}
