// The global hot keys, registered on the main window.
#pragma once

#include <windows.h>

// Registers the stored hot keys (after unregistering all five), telling once about each
// combination another program holds. At start and whenever the Desktop page or Reset stores
// them.
void register_hot_keys();
void unregister_hot_keys();
// A later copy of Kobu on the same folder would only hear that the earlier holds its keys.
void set_hot_keys_held_by_earlier_copy(bool later);
void on_hot_key(HWND window, WPARAM id);
