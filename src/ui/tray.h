// The pure rules behind the tray icon and transparency.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/app_state.h"
#include "resources/ids_main_window.h"

constexpr uint32_t kTipSize = 128;
constexpr char kTrayTip[] = KOBU_TITLE;

uint32_t alpha_from_percent(uint32_t percent);
uint32_t percent_from_alpha(uint32_t alpha);
// A stored alpha beyond 255 (a damaged file) counts as opaque, never as a wrapped byte.
uint32_t bounded_alpha(uint32_t alpha);
// What the minimised window's title and the tray tip show of view v: its time, after its name
// when it has one, and the step of a sequence it runs: "Work 12:34 (2 of 8)". In chess mode
// the clock's time alone.
void compose_title_text(uint32_t v, char* out, size_t cap);
// The tray tip: the title view's time, or the program's title when no view runs; cut to
// 127 characters.
void tray_tip_text(char out[kTipSize]);
// The minimised window's title: the title view's time, or "Kobu" when no view runs.
void minimised_title_text(char out[kTipSize]);
