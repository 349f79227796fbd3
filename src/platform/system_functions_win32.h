// Functions that not every Windows Kobu runs on has, looked up at run time so that Kobu still
// starts where they are missing.
#pragma once

#include <windows.h>

// `name` from `dll`, loading the library only if the process has not loaded it yet; null where
// either is missing.
template <class Fn> Fn system_function(const char* dll, const char* name) {
    HMODULE module = GetModuleHandleA(dll);
    if (!module) module = LoadLibraryA(dll);
    return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                  : nullptr;
}
