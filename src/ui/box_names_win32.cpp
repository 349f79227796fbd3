// The time boxes' accessible names. Without one of its own, a box is named after the text before
// it in the window order, or not at all: a screen reader would say "edit, 25". Each box answers
// WM_GETOBJECT with the system's object for it, its name replaced.
#include "ui/box_names_win32.h"

#include <ole2.h>
#include <oleacc.h>

#include "platform/system_functions_win32.h"
#include "resources/ids_main_window.h"

namespace {

using CreateStdFn = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
using LresultFromObjectFn = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
using SysAllocStringFn = BSTR(WINAPI*)(const OLECHAR*);
using CoInitializeFn = HRESULT(WINAPI*)(LPVOID);

struct Box {
    int id;
    const wchar_t* name;
    WNDPROC old_procedure;
};

Box g_boxes[] = {
    {IDC_DAYS, L"Days", nullptr},
    {IDC_HOURS, L"Hours", nullptr},
    {IDC_MINUTES, L"Minutes", nullptr},
    {IDC_SECONDS, L"Seconds", nullptr},
};

struct Oleacc {
    bool tried = false;
    CreateStdFn create_std = nullptr;
    LresultFromObjectFn lresult_from_object = nullptr;
    SysAllocStringFn alloc_string = nullptr;
};
Oleacc g_oleacc;

// Loaded at the first request: a run without a screen reader never loads them.
bool load_oleacc() {
    if (!g_oleacc.tried) {
        g_oleacc.tried = true;
        if (auto co_initialize = system_function<CoInitializeFn>("ole32.dll", "CoInitialize"))
            co_initialize(nullptr);
        g_oleacc.create_std =
            system_function<CreateStdFn>("oleacc.dll", "CreateStdAccessibleObject");
        g_oleacc.lresult_from_object =
            system_function<LresultFromObjectFn>("oleacc.dll", "LresultFromObject");
        g_oleacc.alloc_string = system_function<SysAllocStringFn>("oleaut32.dll", "SysAllocString");
    }
    return g_oleacc.create_std && g_oleacc.lresult_from_object && g_oleacc.alloc_string;
}

// The system's object for the box in all but its own name.
class NamedBox final : public IAccessible {
  public:
    NamedBox(IAccessible* inner, const wchar_t* name) : inner_(inner), name_(name) {}
    ~NamedBox() { inner_->Release(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) ||
            iid == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
    ULONG STDMETHODCALLTYPE Release() override {
        LONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count) *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT id, BSTR* name) override {
        if (id.vt != VT_I4 || id.lVal != CHILDID_SELF) return inner_->get_accName(id, name);
        if (!name) return E_POINTER;
        *name = g_oleacc.alloc_string(name_);
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return inner_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        return inner_->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT id, IDispatch** child) override {
        return inner_->get_accChild(id, child);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT id, BSTR* value) override {
        return inner_->get_accValue(id, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT id, BSTR* text) override {
        return inner_->get_accDescription(id, text);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT id, VARIANT* role) override {
        return inner_->get_accRole(id, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT id, VARIANT* state) override {
        return inner_->get_accState(id, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT id, BSTR* help) override {
        return inner_->get_accHelp(id, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT id, long* topic) override {
        return inner_->get_accHelpTopic(file, id, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT id, BSTR* keys) override {
        return inner_->get_accKeyboardShortcut(id, keys);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        return inner_->get_accFocus(focus);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        return inner_->get_accSelection(selection);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT id, BSTR* action) override {
        return inner_->get_accDefaultAction(id, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT id) override {
        return inner_->accSelect(flags, id);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT id) override {
        return inner_->accLocation(left, top, width, height, id);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return inner_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* hit) override {
        return inner_->accHitTest(x, y, hit);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT id) override {
        return inner_->accDoDefaultAction(id);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT id, BSTR value) override {
        return inner_->put_accValue(id, value);
    }

  private:
    IAccessible* inner_;
    const wchar_t* name_;
    LONG references_ = 1;
};

Box* box_of(HWND control) {
    int id = GetDlgCtrlID(control);
    for (Box& b : g_boxes)
        if (b.id == id) return &b;
    return nullptr;
}

LRESULT CALLBACK box_procedure(HWND control, UINT message, WPARAM wparam, LPARAM lparam) {
    Box* box = box_of(control);
    if (!box || !box->old_procedure) return DefWindowProcA(control, message, wparam, lparam);
    if (message == WM_GETOBJECT && static_cast<LONG>(lparam) == OBJID_CLIENT && load_oleacc()) {
        IAccessible* inner = nullptr;
        if (SUCCEEDED(g_oleacc.create_std(control, OBJID_CLIENT, __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&inner))) &&
            inner) {
            auto* named = new NamedBox(inner, box->name);
            LRESULT result = g_oleacc.lresult_from_object(__uuidof(IAccessible), wparam,
                                                          static_cast<IAccessible*>(named));
            named->Release();
            return result;
        }
    }
    return CallWindowProcA(box->old_procedure, control, message, wparam, lparam);
}

} // namespace

void name_time_boxes(HWND window) {
    for (Box& b : g_boxes) {
        HWND control = GetDlgItem(window, b.id);
        if (!control || b.old_procedure) continue;
        b.old_procedure = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(box_procedure)));
    }
}
