// The right-click menu as plain data: built from the settings and the run-time state, then
// rendered by context_menu_win32.cpp. Rebuilt at every click, so it always shows the moment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class MenuKind : uint32_t { item, separator, submenu };

struct MenuEntry {
    MenuKind kind = MenuKind::item;
    uint32_t id = 0; // the command it sends; 0 for separators and sub-menus
    std::string text;
    bool checked = false;
    std::vector<MenuEntry> children; // sub-menus only
};

using MenuTree = std::vector<MenuEntry>;

// The whole menu for the current state. Closes a media sound that has already played to its
// end (so that "Terminate Sound" is not offered for it); it changes nothing else.
MenuTree build_context_menu();
