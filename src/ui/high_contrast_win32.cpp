// Reads the system's high-contrast theme for the display's colours.
#include "ui/high_contrast_win32.h"

#include "ui/high_contrast.h"

void follow_high_contrast(HWND window) {
    HIGHCONTRASTA theme = {};
    theme.cbSize = sizeof theme;
    // A failed query counts as high contrast off; the colours are stored either way.
    bool on = SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof theme, &theme, 0) &&
              (theme.dwFlags & HCF_HIGHCONTRASTON) != 0;
    SystemColours colours = {GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT),
                             GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT)};
    set_high_contrast(on, colours);
    // InvalidateRect with a null handle would repaint every window on the desktop, hence the
    // check.
    if (window) InvalidateRect(window, nullptr, FALSE);
}
