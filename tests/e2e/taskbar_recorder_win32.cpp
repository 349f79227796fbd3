// An in-process COM server for the taskbar list's class and the custom destination list's,
// registered in the test prefix in place of the system's: it writes every call Kobu makes to
// taskbar.log beside itself, one line each, so the end-to-end cases can see what the taskbar
// button and its jump list were told. Not shipped.
#include <windows.h>
#include <propsys.h>
#include <shobjidl.h>

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

// COM matches these identifiers by value: one changed digit, and QueryInterface or
// DllGetClassObject turns away a caller that asks with the system's own.
constexpr CLSID kTaskbarListClass = {
    0x56fdf344, 0xfd6d, 0x11d0, {0x95, 0x8a, 0x00, 0x60, 0x97, 0xc9, 0xa0, 0x90}};
constexpr IID kTaskbarList = {
    0x56fdf342, 0xfd6d, 0x11d0, {0x95, 0x8a, 0x00, 0x60, 0x97, 0xc9, 0xa0, 0x90}};
constexpr IID kTaskbarList2 = {
    0x602d4995, 0xb13a, 0x429b, {0xa6, 0x6e, 0x19, 0x35, 0xe4, 0x4f, 0x43, 0x17}};
constexpr IID kTaskbarList3 = {
    0xea1afb91, 0x9e28, 0x4b86, {0x90, 0xe9, 0x9e, 0x9f, 0x8a, 0x5e, 0xef, 0xaf}};
constexpr CLSID kDestinationListClass = {
    0x77f10cf0, 0x3db5, 0x4966, {0xb5, 0x20, 0xb7, 0xc5, 0x4f, 0xd3, 0x5e, 0xd6}};
constexpr IID kCustomDestinationList = {
    0x6332debf, 0x87b5, 0x4670, {0x90, 0xc0, 0x5e, 0x57, 0xb4, 0x08, 0xa4, 0x9e}};
constexpr IID kShellLinkW = {
    0x000214f9, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID kPropertyStore = {
    0x886d8eeb, 0x8cf2, 0x4446, {0x8d, 0x02, 0xcd, 0xba, 0x1d, 0xbd, 0xcf, 0x99}};
// A property key is a property set's identifier plus a number within it; log_task asks a link's
// property store for this one.
constexpr PROPERTYKEY kTitle = {
    {0xf29f85e0, 0x4ff9, 0x1068, {0xab, 0x91, 0x08, 0x00, 0x2b, 0x27, 0xb3, 0xd9}}, 2};
constexpr IID kUnknown = {0, 0, 0, {0xc0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID kClassFactory = {1, 0, 0, {0xc0, 0, 0, 0, 0, 0, 0, 0x46}};

// Set as the DLL is attached; log_line needs it to find the DLL's own folder rather than the
// folder of the program that loaded it.
HMODULE g_module;
// Held from opening the log to closing it, so lines written by two threads cannot mix. It must be
// initialised before the first log_line.
CRITICAL_SECTION g_log_lock;

// The DLL's path is cut after its last backslash: "C:\t\rec.dll" gives "C:\t\taskbar.log". Without
// a backslash rfind gives npos, npos + 1 is 0, and the name stays relative. A formatted line
// longer than 255 characters is cut there.
void log_line(const char* fmt, ...) {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(g_module, path, MAX_PATH);
    std::string log(path, n);
    log = log.substr(0, log.rfind('\\') + 1) + "taskbar.log";
    char line[256];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(line, sizeof line, fmt, args);
    va_end(args);
    EnterCriticalSection(&g_log_lock);
    // Opened for each line, so the driver reads every line as soon as it is written. The
    // driver's reads share the file for reading only: a line waits for the read to end
    // instead of being lost.
    for (int tries = 0; tries < 400; ++tries) {
        if (FILE* f = std::fopen(log.c_str(), "a")) {
            std::fprintf(f, "%s\n", line);
            std::fclose(f);
            break;
        }
        // At most 400 pauses of 5 ms, so two seconds or somewhat more, after which the line is
        // dropped. The lock stays held meanwhile, so other threads' lines wait behind this one and
        // keep their order.
        Sleep(5);
    }
    LeaveCriticalSection(&g_log_lock);
}

// Travels through EnumWindows as its LPARAM: the process goes in, the answer comes out.
struct WindowSearch {
    DWORD process;
    bool visible;
};

// Called by EnumWindows once for each top-level window. Windows of other programs are passed over
// by their process, since another copy of the program may be running with the same window class.
BOOL CALLBACK find_visible_main(HWND w, LPARAM param) {
    auto* s = reinterpret_cast<WindowSearch*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(w, &process);
    char cls[32];
    if (process == s->process && GetClassNameA(w, cls, sizeof cls) && lstrcmpA(cls, "VuzOviv") == 0 &&
        IsWindowVisible(w))
        s->visible = true;
    // Goes on with the enumeration even after a match; visible is only ever set to true here, so a
    // later window cannot undo it.
    return TRUE;
}

bool main_window_visible() {
    WindowSearch s{GetCurrentProcessId(), false};
    // EnumWindows returns after the last callback, so a pointer to the local variable is valid
    // throughout.
    EnumWindows(find_visible_main, reinterpret_cast<LPARAM>(&s));
    return s.visible;
}

// The "%p" in the log's formats takes a void pointer, so the handle is converted before it passes
// through the variable arguments.
void* window_id(HWND w) { return static_cast<void*>(w); }

// Stands in for the taskbar list. Progress and thumbnail button calls are logged with their
// arguments; the tab, overlay, tooltip and clip calls just succeed, so the program carries on as
// with a working taskbar. It counts its own references, starting with the one its creator holds,
// and deletes itself with the last.
class Recorder final : public ITaskbarList3 {
  public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        // The four interfaces form a single line of inheritance, so one pointer serves for each of
        // them.
        if (IsEqualIID(iid, kUnknown) || IsEqualIID(iid, kTaskbarList) ||
            IsEqualIID(iid, kTaskbarList2) || IsEqualIID(iid, kTaskbarList3)) {
            *out = this;
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&refs_); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is taken from the decrement itself: another thread may change refs_ right
        // after it, and once the object is deleted the member can no longer be read.
        LONG left = InterlockedDecrement(&refs_);
        if (left == 0) {
            // Logged for the last reference only, so the line marks the object's end, not each
            // Release call.
            log_line("Release");
            delete this;
        }
        return left;
    }
    HRESULT STDMETHODCALLTYPE HrInit() override {
        log_line("HrInit");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE AddTab(HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DeleteTab(HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ActivateTab(HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetActiveAlt(HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE MarkFullscreenWindow(HWND, WINBOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetProgressValue(HWND w, ULONGLONG done, ULONGLONG total) override {
        // Both 64-bit amounts are cut to 32 bits to suit "%u": 4294967297 would be logged as 1.
        log_line("SetProgressValue %p %u %u", window_id(w), static_cast<unsigned>(done),
                 static_cast<unsigned>(total));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetProgressState(HWND w, TBPFLAG flags) override {
        // The flags are logged as a decimal number, so TBPF_PAUSED appears as 8.
        log_line("SetProgressState %p %d", window_id(w), static_cast<int>(flags));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE RegisterTab(HWND, HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE UnregisterTab(HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetTabOrder(HWND, HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetTabActive(HWND, HWND, DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ThumbBarAddButtons(HWND w, UINT n, LPTHUMBBUTTON b) override {
        log_buttons("ThumbBarAddButtons", w, n, b);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ThumbBarUpdateButtons(HWND w, UINT n, LPTHUMBBUTTON b) override {
        log_buttons("ThumbBarUpdateButtons", w, n, b);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ThumbBarSetImageList(HWND, HIMAGELIST) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetOverlayIcon(HWND, HICON, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetThumbnailTooltip(HWND, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetThumbnailClip(HWND, RECT*) override { return S_OK; }

  private:
    // One line: each button as id:tip:enabled:icon.
    static void log_buttons(const char* call, HWND w, UINT n, LPTHUMBBUTTON b) {
        std::string line = call;
        char part[160];
        std::snprintf(part, sizeof part, " %p %u", window_id(w), n);
        line += part;
        // With a null array the loop does not start, and the line holds just the call, the window
        // and the count.
        for (UINT i = 0; i < n && b; ++i) {
            char tip[128] = {};
            WideCharToMultiByte(CP_ACP, 0, b[i].szTip, -1, tip, sizeof tip, nullptr, nullptr);
            // An enabled button with id 5, tip "Start" and an icon adds " 5:Start:1:1". The flags
            // and the icon are read whatever the button's dwMask says.
            std::snprintf(part, sizeof part, " %u:%s:%d:%d", b[i].iId, tip,
                          (b[i].dwFlags & THBF_DISABLED) ? 0 : 1, b[i].hIcon ? 1 : 0);
            line += part;
        }
        // Passed as an argument and not as the format, so a percent sign in a tip is written as it
        // stands.
        log_line("%s", line.c_str());
    }
    LONG refs_ = 1;
};

// Converts to the ANSI code page the log is written in; a null pointer gives an empty string.
std::string narrow(const wchar_t* wide) {
    char text[512] = {};
    if (wide) WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    return text;
}

// Each task as "task <title>|<arguments>|<description>|<program's file name>"; the title is
// what the link's property store gives, which this Wine's links do not keep.
void log_task(IUnknown* item) {
    void* found = nullptr;
    // Success adds a reference to the link, which the Release at the end gives back; the caller
    // keeps its own reference to the item.
    if (FAILED(item->QueryInterface(kShellLinkW, &found))) {
        log_line("task not a link");
        return;
    }
    auto* link = static_cast<IShellLinkW*>(found);
    // Zeroed first, so a getter that writes nothing leaves an empty field in the line.
    wchar_t arguments[260] = {}, description[260] = {}, path[MAX_PATH] = {};
    link->GetArguments(arguments, 260);
    link->GetDescription(description, 260);
    link->GetPath(path, MAX_PATH, nullptr, 0);
    std::string title;
    void* store = nullptr;
    // The store is optional: without it, or without a string under the title's key, the title
    // stays empty and the line begins "task |".
    if (SUCCEEDED(link->QueryInterface(kPropertyStore, &store))) {
        PROPVARIANT value = {};
        auto* properties = static_cast<IPropertyStore*>(store);
        if (SUCCEEDED(properties->GetValue(kTitle, &value)) && value.vt == VT_LPWSTR)
            title = narrow(value.pwszVal);
        // Frees the string that GetValue handed over, so it must follow the copy made by narrow. A
        // value still zeroed is VT_EMPTY, which has nothing to free.
        PropVariantClear(&value);
        properties->Release();
    }
    std::string file = narrow(path);
    // "C:\Kobu\Kobu.exe" becomes "Kobu.exe", so the log does not depend on the folder; a path with
    // no backslash is kept whole.
    file = file.substr(file.rfind('\\') + 1);
    log_line("task %s|%s|%s|%s", title.c_str(), narrow(arguments).c_str(),
             narrow(description).c_str(), file.c_str());
    link->Release();
}

// Stands in for the jump list's builder. It keeps no list: tasks are written out as they are
// added, between the BeginList and CommitList lines. References are counted as in Recorder, but
// its end leaves no line.
class DestinationRecorder final : public ICustomDestinationList {
  public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (IsEqualIID(iid, kUnknown) || IsEqualIID(iid, kCustomDestinationList)) {
            *out = this;
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&refs_); }
    ULONG STDMETHODCALLTYPE Release() override {
        LONG left = InterlockedDecrement(&refs_);
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE SetAppID(LPCWSTR id) override {
        log_line("SetAppID %s", narrow(id).c_str());
        return S_OK;
    }
    // Offers ten slots and succeeds with a null list of removed items, whatever interface was
    // asked for, so a caller has to test that pointer before using it.
    HRESULT STDMETHODCALLTYPE BeginList(UINT* slots, REFIID, void** removed) override {
        log_line("BeginList");
        *slots = 10;
        *removed = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE AppendCategory(LPCWSTR, IObjectArray*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE AppendKnownCategory(KNOWNDESTCATEGORY) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE AddUserTasks(IObjectArray* tasks) override {
        UINT n = 0;
        tasks->GetCount(&n);
        // The count comes first, then a line for each task in the array's order. An item that
        // GetAt cannot give is skipped, which leaves fewer task lines than the count says.
        log_line("AddUserTasks %u", n);
        for (UINT i = 0; i < n; ++i) {
            void* item = nullptr;
            if (SUCCEEDED(tasks->GetAt(i, kUnknown, &item))) {
                log_task(static_cast<IUnknown*>(item));
                // GetAt hands over a reference of its own for each item, which ends here.
                static_cast<IUnknown*>(item)->Release();
            }
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE CommitList() override {
        log_line("CommitList");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetRemovedDestinations(REFIID, void** out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE DeleteList(LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE AbortList() override {
        log_line("AbortList");
        return S_OK;
    }

  private:
    LONG refs_ = 1;
};

// The class object for both classes; its flag chooses what CreateInstance makes. The two instances
// are globals that nobody deletes, so QueryInterface adds no reference, and AddRef and Release
// return fixed numbers.
class Factory : public IClassFactory {
  public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (IsEqualIID(iid, kUnknown) || IsEqualIID(iid, kClassFactory)) {
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        *out = nullptr;
        // Neither object can be part of an outer one, and the caller's pointer is already null by
        // now.
        if (outer) return CLASS_E_NOAGGREGATION;
        if (destinations_) {
            auto* made = new DestinationRecorder;
            HRESULT hr = made->QueryInterface(iid, out);
            // Drops the reference the object was born with. After a successful QueryInterface the
            // count goes from 2 to 1, the caller's; after a failed one it goes from 1 to 0 and the
            // object is deleted.
            made->Release();
            return hr;
        }
        // Records whether the main window was showing at the moment the program asked for the
        // taskbar list, so a case can check that order. Making a destination list leaves no such
        // line.
        log_line("create visible=%d", main_window_visible() ? 1 : 0);
        auto* made = new Recorder;
        HRESULT hr = made->QueryInterface(iid, out);
        made->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(WINBOOL) override { return S_OK; }
    explicit Factory(bool destinations) : destinations_(destinations) {}

  private:
    bool destinations_;
};

Factory g_factory(false);
Factory g_destination_factory(true);

}  // namespace

extern "C" {

// The module handle and the lock have to be ready before COM can ask for a class object, because
// the objects' methods log. Thread notices are turned off as nothing here is kept per thread.
BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = module;
        InitializeCriticalSection(&g_log_lock);
        DisableThreadLibraryCalls(module);
    }
    return TRUE;
}

// COM's way in: the class picks one of the two factories, and the interface is then asked of that
// factory.
__declspec(dllexport) HRESULT WINAPI DllGetClassObject(REFCLSID cls, REFIID iid, void** out) {
    if (IsEqualCLSID(cls, kDestinationListClass))
        return g_destination_factory.QueryInterface(iid, out);
    if (!IsEqualCLSID(cls, kTaskbarListClass)) return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(iid, out);
}

// Keeps COM from unloading the DLL, so pointers to the global factories stay valid for as long as
// the process runs.
__declspec(dllexport) HRESULT WINAPI DllCanUnloadNow() { return S_FALSE; }

}  // extern "C"
