// An alarm that begins, or a warning minutes before a count's end, while the user looks
// elsewhere: the taskbar button flashes, or, while the window is hidden in the tray, the tray
// icon gives a notification.
#pragma once

#include <cstdint>

// A notification's text as the tray takes it: 255 characters and the terminator.
constexpr uint32_t kNoticeTextSize = 256;

// The alarm's text, or a short one of its own when that is empty; cut to fit.
void notice_text(const char* alarm_text, char out[kNoticeTextSize]);

// "Timer 1: 5 minutes left" (the view's name where it has one), cut to fit.
void warn_notice_text(uint32_t v, uint32_t minutes, char out[kNoticeTextSize]);

// Registers with the alarm and forgets any alarm noted before.
void install_attention();
// The main thread, on the "state changed" message: flashes, notifies or stops the flash for
// what the alarms noted since.
void show_attention();
// The main window came to the front: the flash has done its work.
void main_window_activated();
