// The main window's side of the seam: what the windows of ui/, options/ and about/ offer the
// layers above core/ and engine/. ui/, options/ and about/ implement it for Kobu.exe and
// tests/fake for the unit tests; core/ and engine/ never call it (they post commands and note
// changes with show_change), which the native tree's layer_links test proves at link time.
#pragma once

#include <cstdint>

struct MessageRequest;

// Only the main thread calls the operations below unless one says otherwise.
bool plat_has_main_window();
bool plat_on_main_thread();  // also true before the main window exists; any thread
// False when the message could not be posted (a full queue); any thread.
bool plat_post_state_changed();
// The display rectangles of the views whose bits (1 << v) are set, without erasing; any thread.
void plat_invalidate_views(uint32_t views);
uint32_t plat_get_time_box(uint32_t id);  // unsigned; 0 without a number
void plat_set_time_box(uint32_t id, uint32_t value);
void plat_set_start_caption(const char* text);
void plat_set_title(const char* text);
void plat_minimise_main_window();
void plat_rebuild_system_menu(bool running);
void plat_client_size(uint32_t* width, uint32_t* height);
void plat_show_control(uint32_t id, bool visible);
void plat_move_control(uint32_t id, int x, int y, int width, int height);
void plat_enable_control(uint32_t id, bool enabled);
void plat_drop_display_bitmaps();
// Tells accessibility clients of a change in the display's accessible object (a WinEvent
// number; child 0 is the object itself).
void plat_accessible_event(uint32_t event, uint32_t child);
// The width in pixels of `text` on one line, in the display's font of `face` at that cell height.
uint32_t plat_text_width(const char* face, uint32_t cell_height, const char* text);
void plat_apply_on_top(bool on_top);
// On whichever thread asks; owned by the main window, when asked and there is one.
uint32_t plat_show_message(MessageRequest& request, bool owned_by_main_window);
// Stores the main window's placement (eleven words, a WINDOWPLACEMENT); false without a window.
bool plat_get_window_placement(uint32_t placement[11]);

// --- what the desktop shows of Kobu while the user looks elsewhere ----------------------
// The taskbar button's progress (main thread): a state of taskbar_state (ui/taskbar.h) and the
// whole percent passed. Nothing happens where the system has no taskbar list.
void plat_set_taskbar_state(uint32_t state);
void plat_set_taskbar_value(uint32_t percent);
// Flashes the taskbar button until the main window comes to the front, or stops it (main
// thread).
void plat_flash_taskbar_button(bool on);
// A notification from the tray icon, without a sound of its own (main thread).
void plat_tray_notification(const char* title, const char* text);
// The tray icon's tip, while the icon is shown (main thread).
void plat_set_tray_tip(const char* text);
// The foreground window is one of Kobu's. Only a question, so safe from every thread.
bool plat_kobu_in_front();
// After an alarm window that had the front while Kobu's main window was in front: the main
// window has the front and the keyboard again, unless another program took the front meanwhile.
void plat_take_keyboard_back();

// --- dialogs and window commands the command set reaches -------------------------------
void plat_show_normal_and_size(uint32_t width, uint32_t height);
void plat_destroy_main_window();
void plat_open_options();
void plat_open_set_time();
void plat_open_about();
void plat_open_chess_options();
void plat_quick_set_popup();
void plat_toggle_transparent();
// Shows the preview's buttons as thumb_buttons() gives them; false while the taskbar has none.
bool plat_update_thumb_buttons();
