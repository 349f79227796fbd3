// The five alarm actions and the hidden media window.
#pragma once

#include <cstdint>

constexpr uint32_t kListingCapacity = 10000;

void prepare_action(uint32_t v);
// Replaces the folder in `path` (600 bytes) by a random file of it; returns the entries listed,
// 0 when no file could be chosen (the folder stays).
uint32_t pick_random_file(char* path, const char* pattern);
void perform_alarm_action();
void play_media(const char* file);
void stop_sound();
