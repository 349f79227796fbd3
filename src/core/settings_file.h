// dKobu.dat: the header "KOBU1500" and the settings record.
#pragma once

#include <cstdint>

#include "platform/system.h"

constexpr uint32_t kSettingsFileSize = 12008;
constexpr uint32_t kHeaderCurrent = 1000;
constexpr uint32_t kHeaderBadMagic = 1001;
constexpr char kSettingsFileName[] = "dKobu.dat";
// A save writes the new copy beside the old one under the first of these names that it can
// make (another program or a folder may hold the first), then puts it in the old one's place.
constexpr const char* kSettingsTempSuffixes[] = {".new", ".new1", ".new2", ".tmp"};

uint32_t check_settings_header(PlatFile file);
// Writes `path` through a new copy beside it (named with the suffixes above), put in its place
// once whole; false, with the old file as it was, when that could not be done.
bool write_file_replacing(const char* path, const uint8_t* data, uint32_t size);
void load_settings();
// Back to the state before any load (tests use it).
void forget_settings_file_state();
// False when the file was not written; the user has then been told, and the old file is whole.
bool save_settings();
// What a save does first, before the block is read: start-up names the engine's normalising of
// the time boxes, which this layer cannot see.
void set_before_save(void (*prepare)());
// The main window tells where it is, for the save to keep, once it exists.
void set_placement_source(bool (*read)(uint32_t placement[11]));
void apply_defaults();
void apply_format_500_defaults();
// Terminates every text field, so a damaged file can never make a reader run past one.
void terminate_setting_texts();
// The 12008 bytes that a save writes, with the command-line text already swapped out.
void build_settings_file(uint8_t out[kSettingsFileSize]);
