// The five alarm actions and the hidden media window.
#pragma once

#include <cstdint>

constexpr uint32_t kListingCapacity = 10000;

constexpr uint32_t kFullVolume = 100;

// The one setter of the action in use (action_kind_now, action_file_now, its volume).
void set_action_in_use(uint32_t kind, const char* file, uint32_t volume = kFullVolume);
// A copy of a view's kind and file, taken by the caller under the alarm texts' lock, becomes the
// action in use (a random kind draws its file now), played at `volume` percent.
void prepare_action(uint32_t kind, const char* file, uint32_t volume = kFullVolume);
// The media window's volume (MCIWNDM_SETVOLUME: 1000 is full) for a percent of 1..100.
uint32_t media_volume(uint32_t percent);
// Replaces the folder in `path` (600 bytes) by a random file of it; returns the entries listed,
// 0 when no file could be chosen (the folder stays).
uint32_t pick_random_file(char* path, const char* pattern);
void perform_alarm_action();
// "Test": prepares and performs an action once, leaving the action in use alone.
void perform_action_once(uint32_t kind, const char* file, uint32_t volume = kFullVolume);
void play_media(const char* file, uint32_t volume = kFullVolume);
// The platform's answer to play_media, on the main thread, once the media window is open.
void media_opened(uint32_t window, uint32_t end_position);
void stop_sound();
