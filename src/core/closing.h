// The program's end. The closing sequence saves once, whichever of the window's close, its
// destruction and the end of the Windows session asks first. From then on a question or chooser
// that ends was never answered: its own loop ends as the program ends, under Wine as if OK had
// been pressed, so it counts as cancelled and nothing is saved after it.
#pragma once

// The closing save, the first time only.
void close_program();
// Windows ends the session (the user logs off or shuts down): as close_program, and from now on
// Kobu shows no box and waits for no one, so the session is never held up.
void close_for_session_end();
// What the closing save is followed by: the engine's last word (registered at start-up).
void set_closing_step(void (*step)());
bool program_closing();
bool session_ending();
