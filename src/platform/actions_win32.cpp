// The Win32 side of the alarm actions. The media window always lives on the main thread, and
// other threads only post their requests to it.
#include <windows.h>
#include <mmsystem.h>
#include <vfw.h>

#include <atomic>
#include <new>

#include "platform/actions_win32.h"
#include "platform/handles_win32.h"
#include "platform/shell_win32.h"
#include "platform/system.h"

namespace {

std::atomic<MediaOpened> g_media_opened{nullptr};

bool on_window_thread() {
    return !g_main_window ||
           GetWindowThreadProcessId(g_main_window, nullptr) == GetCurrentThreadId();
}

// The volume travels in the request's upper bits.
constexpr unsigned kVolumeShift = 8;
constexpr WPARAM kRequestMask = (WPARAM{1} << kVolumeShift) - 1;

void open_media(const char* path, uint32_t volume) {
    HWND window = MCIWndCreateA(g_main_window, g_instance,
                                WS_CHILD | MCIWNDF_NOOPEN | MCIWNDF_NOERRORDLG | MCIWNDF_NOMENU |
                                    MCIWNDF_NOPLAYBAR,
                                path);
    uint32_t end = window ? static_cast<uint32_t>(SendMessageA(window, MCIWNDM_GETEND, 0, 0)) : 0;
    if (window && volume < kMediaFullVolume)
        SendMessageA(window, MCIWNDM_SETVOLUME, 0, static_cast<LPARAM>(volume));
    if (window) SendMessageA(window, MCI_PLAY, 0, 0);
    if (MediaOpened opened = g_media_opened.load())
        opened(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window)), end);
}

}  // namespace

LRESULT on_media_request(WPARAM action, LPARAM data) {
    if ((action & kRequestMask) == kMediaPlay) {
        char* path = reinterpret_cast<char*>(data);
        open_media(path, static_cast<uint32_t>(action >> kVolumeShift));
        delete[] path;
    }
    if (action == kMediaClose) SendMessageA(reinterpret_cast<HWND>(data), WM_CLOSE, 0, 0);
    return 0;
}

void plat_play_wave(const char* path) { PlaySoundA(path, nullptr, SND_FILENAME | SND_ASYNC); }

void plat_shell_open(const char* path) { shell_open_text(nullptr, path); }

void plat_media_play(const char* path, MediaOpened opened, uint32_t volume) {
    g_media_opened = opened;
    if (on_window_thread()) {
        open_media(path, volume);
        return;
    }
    // Another thread hands the main thread its own copy of the path.
    size_t size = lstrlenA(path) + 1;
    char* copy = new (std::nothrow) char[size];
    if (!copy) return;
    lstrcpynA(copy, path, static_cast<int>(size));
    WPARAM request = kMediaPlay | static_cast<WPARAM>(volume) << kVolumeShift;
    if (!PostMessageA(g_main_window, WM_KOBU_MEDIA, request, reinterpret_cast<LPARAM>(copy)))
        delete[] copy;
}  // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks): a posted copy is on_media_request's to delete

void plat_media_close(uint32_t window) {
    PostMessageA(g_main_window, WM_KOBU_MEDIA, kMediaClose, static_cast<LPARAM>(window));
}

namespace {
// Closed on every way out, also when the callback throws.
struct FindHandle {
    HANDLE handle;
    ~FindHandle() {
        if (handle != INVALID_HANDLE_VALUE) FindClose(handle);
    }
};
}  // namespace

void plat_list_folder(const char* pattern, bool (*on_name)(const char*, void*), void* context) {
    WIN32_FIND_DATAA found;
    FindHandle search{FindFirstFileA(pattern, &found)};
    if (search.handle == INVALID_HANDLE_VALUE) return;
    do {
        found.cFileName[MAX_PATH - 1] = 0;
        if (!on_name(found.cFileName, context)) break;
    } while (FindNextFileA(search.handle, &found));
}

bool plat_folder_stamp(const char* folder, uint64_t* stamp) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(folder, GetFileExInfoStandard, &data)) return false;
    *stamp = static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32 |
             data.ftLastWriteTime.dwLowDateTime;
    return true;
}

bool plat_file_opens(const char* path) {
    // Windows refuses to open a folder this way; Wine does not, so it is refused here.
    DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    HANDLE file = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}
