// The jump list is Windows 7's: this file alone is built against its interfaces, which are
// reached through COM at run time, so Kobu still starts where they are missing.
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0601
#undef NTDDI_VERSION
#define NTDDI_VERSION 0x06010000
#include "ui/jump_list_win32.h"

#include <windows.h>

#include <objbase.h>
#include <propsys.h>
#include <shobjidl.h>

#include "ui/jump_list.h"

namespace {

// Named here, so that no GUID library is linked for a few values.
constexpr CLSID kDestinationListClass = {
    0x77f10cf0, 0x3db5, 0x4966, {0xb5, 0x20, 0xb7, 0xc5, 0x4f, 0xd3, 0x5e, 0xd6}};
constexpr IID kCustomDestinationList = {
    0x6332debf, 0x87b5, 0x4670, {0x90, 0xc0, 0x5e, 0x57, 0xb4, 0x08, 0xa4, 0x9e}};
constexpr IID kObjectArray = {
    0x92ca9dcd, 0x5622, 0x4bba, {0xa8, 0x05, 0x5e, 0x9f, 0x54, 0x1b, 0xd8, 0xc9}};
constexpr CLSID kShellLinkClass = {
    0x00021401, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID kShellLinkW = {
    0x000214f9, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID kPropertyStore = {
    0x886d8eeb, 0x8cf2, 0x4446, {0x8d, 0x02, 0xcd, 0xba, 0x1d, 0xbd, 0xcf, 0x99}};
constexpr IID kUnknown = {0, 0, 0, {0xc0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr PROPERTYKEY kTitle = {
    {0xf29f85e0, 0x4ff9, 0x1068, {0xab, 0x91, 0x08, 0x00, 0x2b, 0x27, 0xb3, 0xd9}}, 2};

// The tasks as the list takes them. Kobu's own, not the system's object collection, which not
// every system that has the list has.
class TaskArray final : public IObjectArray {
  public:
    ~TaskArray() {
        for (UINT i = 0; i < count_; ++i)
            links_[i]->Release();
    }
    void add(IShellLinkW* link) { links_[count_++] = link; }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (IsEqualIID(iid, kUnknown) || IsEqualIID(iid, kObjectArray)) {
            *out = static_cast<IObjectArray*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    // Lives on the stack of its builder, which outlasts every user of it.
    ULONG STDMETHODCALLTYPE Release() override { return --refs_; }
    HRESULT STDMETHODCALLTYPE GetCount(UINT* count) override {
        *count = count_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetAt(UINT i, REFIID iid, void** out) override {
        if (i >= count_) return E_INVALIDARG;
        return links_[i]->QueryInterface(iid, out);
    }

  private:
    IShellLinkW* links_[kJumpTaskMax] = {};
    UINT count_ = 0;
    ULONG refs_ = 1;
};

void set_title(IShellLinkW* link, const wchar_t* title) {
    void* store = nullptr;
    if (FAILED(link->QueryInterface(kPropertyStore, &store))) return;
    auto* properties = static_cast<IPropertyStore*>(store);
    PROPVARIANT value = {};
    size_t bytes = (lstrlenW(title) + 1) * sizeof(wchar_t);
    value.vt = VT_LPWSTR;
    value.pwszVal = static_cast<wchar_t*>(CoTaskMemAlloc(bytes));
    if (value.pwszVal) {
        CopyMemory(value.pwszVal, title, bytes);
        if (SUCCEEDED(properties->SetValue(kTitle, value))) properties->Commit();
        PropVariantClear(&value);
    }
    properties->Release();
}

IShellLinkW* make_task(const wchar_t* program, const JumpTask& task) {
    void* made = nullptr;
    if (FAILED(
            CoCreateInstance(kShellLinkClass, nullptr, CLSCTX_INPROC_SERVER, kShellLinkW, &made)))
        return nullptr;
    auto* link = static_cast<IShellLinkW*>(made);
    wchar_t title[kJumpTextSize], arguments[kJumpTextSize];
    MultiByteToWideChar(CP_ACP, 0, task.title, -1, title, kJumpTextSize);
    MultiByteToWideChar(CP_ACP, 0, task.arguments, -1, arguments, kJumpTextSize);
    link->SetPath(program);
    link->SetArguments(arguments);
    link->SetIconLocation(program, 0);
    // The tip; and a title for systems whose links keep no title property.
    link->SetDescription(title);
    set_title(link, title);
    return link;
}

} // namespace

void build_jump_list() {
    // The main thread's apartment, which the taskbar list has entered before.
    if (FAILED(CoInitialize(nullptr))) return;
    void* made = nullptr;
    if (SUCCEEDED(CoCreateInstance(kDestinationListClass, nullptr, CLSCTX_INPROC_SERVER,
                                   kCustomDestinationList, &made))) {
        auto* list = static_cast<ICustomDestinationList*>(made);
        wchar_t program[MAX_PATH];
        GetModuleFileNameW(nullptr, program, MAX_PATH);
        JumpTask tasks[kJumpTaskMax];
        uint32_t count = jump_list_tasks(tasks);
        TaskArray array;
        for (uint32_t i = 0; i < count; ++i)
            if (IShellLinkW* link = make_task(program, tasks[i])) array.add(link);
        UINT slots = 0;
        void* removed = nullptr;
        list->SetAppID(L"Kobu.Timer");
        if (SUCCEEDED(list->BeginList(&slots, kObjectArray, &removed))) {
            if (removed) static_cast<IUnknown*>(removed)->Release();
            if (SUCCEEDED(list->AddUserTasks(&array)))
                list->CommitList();
            else
                list->AbortList();
        }
        list->Release();
    }
    CoUninitialize();
}
