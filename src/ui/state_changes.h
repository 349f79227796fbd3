// The main window's side of the "state changed" message: what each change bit shows.
#pragma once

#include <cstdint>

// Makes apply_state_changes show the caption, strip, system menu, time boxes, title, media
// watch, taskbar progress and an alarm's flash or notification, and has the counting thread
// and the alarms note what those need; the main window calls it when it is created.
void install_state_changes();
// The control of each of the engine's time boxes (time_box::kDays..kSeconds).
uint32_t time_box_control(uint32_t box);
// The time boxes show edit_days..edit_seconds now (main thread).
void show_time_boxes();
