// The display's IAccessible, answered at WM_GETOBJECT. oleacc and oleaut32 are loaded at the
// first request, so a run without a screen reader never loads them; the object lives on the
// main thread, where COM's marshalling calls it.
#include "ui/accessible_win32.h"

#include <ole2.h>
#include <oleacc.h>

#include "core/app_state.h"
#include "platform/handles_win32.h"
#include "platform/platform.h"
#include "platform/system_functions_win32.h"
#include "ui/accessible.h"

namespace {

using LresultFromObjectFn = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
using AccessibleObjectFromWindowFn = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
using SysAllocStringFn = BSTR(WINAPI*)(const OLECHAR*);
using CoDisconnectObjectFn = HRESULT(WINAPI*)(LPUNKNOWN, DWORD);
using CoInitializeFn = HRESULT(WINAPI*)(LPVOID);

struct Oleacc {
    bool tried = false;
    LresultFromObjectFn lresult_from_object = nullptr;
    AccessibleObjectFromWindowFn object_from_window = nullptr;
    SysAllocStringFn alloc_string = nullptr;
    CoDisconnectObjectFn disconnect = nullptr;
};

Oleacc g_oleacc;

// False where the system has no accessibility library (Kobu then answers as before).
bool load_oleacc() {
    if (!g_oleacc.tried) {
        g_oleacc.tried = true;
        // The object is handed to other processes through COM, which this thread then needs.
        if (auto co_initialize = system_function<CoInitializeFn>("ole32.dll", "CoInitialize"))
            co_initialize(nullptr);
        g_oleacc.disconnect =
            system_function<CoDisconnectObjectFn>("ole32.dll", "CoDisconnectObject");
        g_oleacc.alloc_string =
            system_function<SysAllocStringFn>("oleaut32.dll", "SysAllocString");
        g_oleacc.lresult_from_object =
            system_function<LresultFromObjectFn>("oleacc.dll", "LresultFromObject");
        g_oleacc.object_from_window = system_function<AccessibleObjectFromWindowFn>(
            "oleacc.dll", "AccessibleObjectFromWindow");
    }
    return g_oleacc.lresult_from_object && g_oleacc.alloc_string;
}

HRESULT text_result(const char* text, BSTR* out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (!text || !*text) return S_FALSE;
    WCHAR wide[128];
    if (MultiByteToWideChar(CP_ACP, 0, text, -1, wide, 128) == 0) return S_FALSE;
    *out = g_oleacc.alloc_string(wide);
    return *out ? S_OK : E_OUTOFMEMORY;
}

void set_child(VARIANT* v, LONG child) {
    v->vt = VT_I4;
    v->lVal = child;
}

void set_empty(VARIANT* v) { v->vt = VT_EMPTY; }

constexpr HRESULT kGone = RPC_E_DISCONNECTED;

// The nth child window of `window` (from 1, in the order of the window list), or none.
HWND child_window(HWND window, long n) {
    HWND w = GetWindow(window, GW_CHILD);
    for (long i = 1; w && i < n; ++i) w = GetWindow(w, GW_HWNDNEXT);
    return n >= 1 ? w : nullptr;
}

long child_window_count(HWND window) {
    long count = 0;
    for (HWND w = GetWindow(window, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) ++count;
    return count;
}

template <class Interface> Interface* window_object(HWND w) {
    Interface* object = nullptr;
    if (w && g_oleacc.object_from_window)
        g_oleacc.object_from_window(w, static_cast<DWORD>(OBJID_WINDOW), __uuidof(Interface),
                                    reinterpret_cast<void**>(&object));
    return object;
}

// A window found at a point or holding the keyboard, as the object that stands for it.
HRESULT window_result(HWND w, VARIANT* out) {
    IDispatch* object = window_object<IDispatch>(w);
    if (!object) return S_FALSE;
    out->vt = VT_DISPATCH;
    out->pdispVal = object;
    return S_OK;
}

// The shown views come first, as simple elements; the strip's buttons and boxes follow as
// objects of their own, as the system's client object would list them, so that a reader's
// navigation still finds them.
class DisplayAccessible final : public IAccessible {
  public:
    explicit DisplayAccessible(HWND window) : window_(window) {}

    void disconnect() { window_ = nullptr; }

    // IUnknown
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

    // IDispatch: clients of this object call IAccessible directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count) *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*,
                                     EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    // One text of a view, picked by `pick`; the display itself has none.
    template <class Pick>
    HRESULT view_text(VARIANT id, BSTR* out, Pick pick) {
        AccessibleView view{};
        HRESULT hr = look(id, &view);
        if (hr != S_OK) return hr;
        return text_result(id.lVal == CHILDID_SELF ? nullptr : pick(view), out);
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent) return E_POINTER;
        *parent = nullptr;
        if (!window_) return kGone;
        if (!g_oleacc.object_from_window) return S_FALSE;
        return g_oleacc.object_from_window(window_, static_cast<DWORD>(OBJID_WINDOW),
                                           __uuidof(IDispatch), reinterpret_cast<void**>(parent));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        if (!count) return E_POINTER;
        if (!window_) return kGone;
        *count = views() + controls();
        return S_OK;
    }
    // The views are simple elements, reached through this object and their number.
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT id, IDispatch** child) override {
        if (!child) return E_POINTER;
        *child = nullptr;
        if (!window_) return kGone;
        if (is_control(id)) {
            *child = window_object<IDispatch>(child_window(window_, id.lVal - views()));
            return *child ? S_OK : E_INVALIDARG;
        }
        return valid(id) ? S_FALSE : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT id, BSTR* name) override {
        if (IAccessible* c = control(id)) return forward(c, &IAccessible::get_accName, name);
        AccessibleView view{};
        HRESULT hr = look(id, &view);
        if (hr != S_OK) return hr;
        if (id.lVal != CHILDID_SELF) return text_result(view.name, name);
        char title[64] = {};
        GetWindowTextA(window_, title, sizeof title);
        return text_result(title, name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT id, BSTR* value) override {
        if (IAccessible* c = control(id)) return forward(c, &IAccessible::get_accValue, value);
        return view_text(id, value, [](const AccessibleView& v) -> const char* { return v.value; });
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT id, BSTR* description) override {
        if (IAccessible* c = control(id)) return forward(c, &IAccessible::get_accDescription, description);
        return view_text(id, description, [](const AccessibleView& v) { return v.description; });
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT id, VARIANT* role) override {
        if (!role) return E_POINTER;
        if (!window_) return kGone;
        if (IAccessible* c = control(id)) return forward(c, &IAccessible::get_accRole, role);
        if (!valid(id)) return E_INVALIDARG;
        set_child(role, id.lVal == CHILDID_SELF ? ROLE_SYSTEM_CLIENT : ROLE_SYSTEM_STATICTEXT);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT id, VARIANT* state) override {
        if (!state) return E_POINTER;
        if (IAccessible* c = control(id)) return forward(c, &IAccessible::get_accState, state);
        AccessibleView view{};
        HRESULT hr = look(id, &view);
        if (hr != S_OK) return hr;
        LONG flags = STATE_SYSTEM_READONLY;
        if (id.lVal == CHILDID_SELF) {
            flags = STATE_SYSTEM_FOCUSABLE;
            if (GetFocus() == window_) flags |= STATE_SYSTEM_FOCUSED;
        } else if (view.current) {
            flags |= STATE_SYSTEM_SELECTED;
        }
        if (!IsWindowVisible(window_)) flags |= STATE_SYSTEM_INVISIBLE;
        set_child(state, flags);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT id, BSTR* help) override {
        if (IAccessible* c = control(id)) return forward(c, &IAccessible::get_accHelp, help);
        return nothing(id, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT id, long* topic) override {
        if (IAccessible* c = control(id)) {
            HRESULT hr = c->get_accHelpTopic(file, self(), topic);
            c->Release();
            return hr;
        }
        if (topic) *topic = 0;
        return nothing(id, file);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT id, BSTR* keys) override {
        if (IAccessible* c = control(id)) return forward(c, &IAccessible::get_accKeyboardShortcut, keys);
        return nothing(id, keys);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT id, BSTR* action) override {
        if (IAccessible* c = control(id)) return forward(c, &IAccessible::get_accDefaultAction, action);
        return nothing(id, action);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (!focus) return E_POINTER;
        set_empty(focus);
        if (!window_) return kGone;
        if (GetFocus() == window_) {
            set_child(focus, CHILDID_SELF);
            return S_OK;
        }
        HWND focused = GetFocus();
        return focused && IsChild(window_, focused) ? window_result(focused, focus) : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        if (!selection) return E_POINTER;
        set_empty(selection);
        if (!window_) return kGone;
        for (uint32_t c = 1; c <= accessible_child_count(); ++c) {
            AccessibleView view{};
            if (describe_accessible_child(c, &view) && view.current) {
                set_child(selection, static_cast<LONG>(c));
                return S_OK;
            }
        }
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT id) override {
        if (IAccessible* c = control(id)) {
            HRESULT hr = c->accSelect(flags, self());
            c->Release();
            return hr;
        }
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT id) override {
        if (!left || !top || !width || !height) return E_POINTER;
        if (!window_) return kGone;
        if (IAccessible* c = control(id)) {
            HRESULT hr = c->accLocation(left, top, width, height, self());
            c->Release();
            return hr;
        }
        if (!valid(id)) return E_INVALIDARG;
        Rect r = accessible_child_rect(static_cast<uint32_t>(id.lVal));
        POINT corner = {r.left, r.top};
        ClientToScreen(window_, &corner);
        *left = corner.x;
        *top = corner.y;
        *width = r.right - r.left;
        *height = r.bottom - r.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        if (!end) return E_POINTER;
        set_empty(end);
        if (!window_) return kGone;
        if (!valid(start) && !is_control(start)) return E_INVALIDARG;
        long count = views() + controls();
        long from = start.lVal, to = 0;
        if (from == CHILDID_SELF) {
            if (direction == NAVDIR_FIRSTCHILD) to = 1;
            if (direction == NAVDIR_LASTCHILD) to = count;
        } else if (direction == NAVDIR_NEXT) {
            to = from < count ? from + 1 : 0;
        } else if (direction == NAVDIR_PREVIOUS) {
            to = from - 1;
        }
        if (to <= 0) return S_FALSE;
        set_child(end, to);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* hit) override {
        if (!hit) return E_POINTER;
        set_empty(hit);
        if (!window_) return kGone;
        POINT p = {x, y};
        ScreenToClient(window_, &p);
        uint32_t child = accessible_child_at(p.x, p.y);
        if (child != kNoAccessibleChild) {
            set_child(hit, static_cast<LONG>(child));
            return S_OK;
        }
        HWND under = ChildWindowFromPointEx(window_, p, CWP_SKIPINVISIBLE);
        if (under && under != window_) return window_result(under, hit);
        RECT client{};
        GetClientRect(window_, &client);
        if (!PtInRect(&client, p)) return S_FALSE;
        set_child(hit, CHILDID_SELF);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT id) override {
        if (IAccessible* c = control(id)) {
            HRESULT hr = c->accDoDefaultAction(self());
            c->Release();
            return hr;
        }
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

  private:
    HWND window_;
    LONG references_ = 1;

    static long views() { return static_cast<long>(accessible_child_count()); }
    long controls() const { return child_window_count(window_); }
    bool is_control(const VARIANT& id) const {
        return window_ && id.vt == VT_I4 && id.lVal > views() && id.lVal <= views() + controls();
    }
    // The control's own object, or none for the display and its views; the caller releases it.
    IAccessible* control(const VARIANT& id) const {
        if (!is_control(id)) return nullptr;
        return window_object<IAccessible>(child_window(window_, id.lVal - views()));
    }
    static VARIANT self() {
        VARIANT v{};
        set_child(&v, CHILDID_SELF);
        return v;
    }
    template <class Out>
    static HRESULT forward(IAccessible* c, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, Out*),
                           Out* out) {
        HRESULT hr = (c->*get)(self(), out);
        c->Release();
        return hr;
    }
    static bool valid(const VARIANT& id) {
        return id.vt == VT_I4 && id.lVal >= 0 && id.lVal <= views();
    }
    // S_OK with the child's description (none for the display itself).
    HRESULT look(const VARIANT& id, AccessibleView* view) const {
        if (!window_) return kGone;
        if (!valid(id)) return E_INVALIDARG;
        if (id.lVal != CHILDID_SELF &&
            !describe_accessible_child(static_cast<uint32_t>(id.lVal), view))
            return E_INVALIDARG;
        return S_OK;
    }
    HRESULT nothing(const VARIANT& id, BSTR* out) const {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (!window_) return kGone;
        return valid(id) ? S_FALSE : E_INVALIDARG;
    }
};

DisplayAccessible* g_accessible = nullptr;

}  // namespace

LRESULT on_get_object(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (static_cast<LONG>(lparam) != OBJID_CLIENT || !load_oleacc())
        return DefWindowProcA(window, message, wparam, lparam);
    if (!g_accessible) g_accessible = new DisplayAccessible(window);
    return g_oleacc.lresult_from_object(__uuidof(IAccessible), wparam,
                                        static_cast<IAccessible*>(g_accessible));
}

void disconnect_accessible() {
    if (!g_accessible) return;
    g_accessible->disconnect();
    if (g_oleacc.disconnect) g_oleacc.disconnect(static_cast<IAccessible*>(g_accessible), 0);
    g_accessible->Release();
    g_accessible = nullptr;
}

void plat_accessible_event(uint32_t event, uint32_t child) {
    if (g_main_window) NotifyWinEvent(event, g_main_window, OBJID_CLIENT, static_cast<LONG>(child));
}
