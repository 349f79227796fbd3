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
// The main window's four time boxes, as the engine knows them; the window maps them to its
// controls.
namespace time_box {
constexpr uint32_t kDays = 0, kHours = 1, kMinutes = 2, kSeconds = 3, kCount = 4;
}  // namespace time_box
// Notes that the four time boxes must show edit_days..edit_seconds.
void fill_time_boxes();
// The main window tells of every change of a time box, so the engine reads only the fields.
// A change while the program fills the boxes itself is not the user's.
void time_box_edited(uint32_t box, uint32_t value);
// The main window fills the boxes itself between a true and a false here.
void set_filling_time_boxes(bool filling);
// The field a box shows.
uint32_t time_box_value(uint32_t box);
// A Start by the user (button, key, menus) takes the boxes' time when the view still stands at
// the time it was last loaded with and the user has typed another since.
bool start_takes_time_boxes(uint32_t v);
void user_toggle_view(uint32_t v);
// Notes that the system menu's Start/Stop entry must follow the current view.
void add_system_menu_items();
// What the Start/Stop caption and the system menu's entry offer now.
bool start_caption_offers_start();
bool system_menu_offers_stop();
