// Pictures of Kobu's windows for people to look at (scripts/screenshots.sh); never compared.
#pragma once

#include <windows.h>

#include <string>

namespace e2e {

// The window as the screen shows it, frame included, as a 32-bit BMP file.
void save_window_picture(HWND w, const std::string& path);
// Opens each window of Kobu in turn and saves its picture into `folder` (ending in a backslash).
int take_screenshots(const std::string& folder, const char* program_dir);

} // namespace e2e
