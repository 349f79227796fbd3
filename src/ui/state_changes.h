// The main window's side of the "state changed" message: what each change bit shows.
#pragma once

// Makes apply_state_changes show the caption, strip, system menu, time boxes, title, media
// watch, taskbar progress and an alarm's flash or notification, and has the counting thread
// and the alarms note what those need; the main window calls it when it is created.
void install_state_changes();
