// The four views: their clocks, run states and the operations on them.
#pragma once

#include <cstdint>

void flip_view_mark(uint32_t v);
void toggle_view(uint32_t v);
void start_all_views();
void stop_all_views();
void reset_view(uint32_t v);
void reverse_view(uint32_t v);
void load_view_time(uint32_t v);
void normalise_time_boxes();
void load_all_view_times();
void reload_view_duration(uint32_t v);
void update_any_view_active();
void update_start_caption();
// Milliseconds for the time boxes' values, clamped to the largest count rather than wrapped.
uint32_t time_boxes_ms(uint32_t days, uint32_t hours, uint32_t minutes, uint32_t seconds);
// Writes edit_days..edit_seconds into the four time boxes.
void fill_time_boxes();
// The main window tells of every change of a time box, so other threads read the fields.
// A change while the program fills the boxes itself is not the user's.
void time_box_edited(uint32_t id, uint32_t value);
// A Start by the user (button, key, menus) takes the boxes' time when the view still stands at
// the time it was last loaded with and the user has typed another since.
bool start_takes_time_boxes(uint32_t v);
void user_toggle_view(uint32_t v);
// The system menu's Start/Stop entry follows the current view.
void add_system_menu_items();
