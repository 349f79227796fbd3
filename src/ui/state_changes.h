// The main window's side of the "state changed" message: what each change bit shows.
#pragma once

// Makes apply_state_changes show the caption, strip, system menu, time boxes, title and media
// watch; the main window calls it when it is created.
void install_state_changes();
