/*
 * Loads and saves the settings as one binary image: five magic bytes, three version digits, then
 * SettingsBlock byte for byte. Loading reads straight into g_settings and uses the header to
 * decide which defaults to lay over it; saving builds the image in a separate buffer and hands
 * that to the platform to replace the file. The layout of SettingsBlock is therefore the file
 * format, and moving a field changes what existing files mean.
 */
#include "app/settings_file.h"

#include <cstring>

#include "app/app_state.h"
#include "app/simple_mode.h"
#include "app/text_util.h"
#include "timing/views.h"

namespace {

constexpr char kMagic[] = "KOBU1";
constexpr char kVersion[] = "500";

void settings_path(char* out) {
    copy_text(out, kPathSize, g_app.data_folder);
    append_text(out, kPathSize, kSettingsFileName);
}

}  // namespace

uint32_t check_settings_header(PlatFile file) {
    char magic[5] = {};
    char version[4] = {};
    uint32_t got = plat_read(file, magic, 5);
    if (got != 5 || std::memcmp(magic, kMagic, 5) != 0) return kHeaderBadMagic;
    got = plat_read(file, version, 3);
    if (got == 3 && std::memcmp(version, kVersion, 3) == 0) return kHeaderCurrent;
    // Every byte read counts, a NUL too: the digits are not a C string.
    uint32_t value = 0;
    // The digits build up from the left: "400" gives 4, 40, 400. A file that ends after the magic
    // gives 0 and so counts as older than 400.
    for (uint32_t i = 0; i < got && i < 3; ++i)
        value = value * 10u + (static_cast<uint8_t>(version[i]) - static_cast<uint32_t>('0'));
    return value;
}

// The texts come from the file as raw bytes and may fill their fields without a NUL, so this has
// to run before anything uses them as strings.
void terminate_setting_texts() {
    SettingsBlock& s = g_settings;
    for (int v = 0; v < 4; ++v) {
        terminate_field(s.alarm_file[v]);
        terminate_field(s.time_up_text[v]);
        terminate_field(s.font_face[v]);
    }
    terminate_field(s.chess_left_name);
    terminate_field(s.chess_right_name);
    terminate_field(s.chess_alarm_file);
}

void load_settings() {
    char path[kPathSize];
    settings_path(path);
    PlatFile file = plat_open_read(path);
    if (file == kNoFile) {
        // Defaults come before the question, because the simple profile sets just part of the
        // settings.
        apply_defaults();
        run_first_run_question();
        return;
    }
    uint32_t header = check_settings_header(file);
    if (header == kHeaderBadMagic) {
        apply_defaults();
    } else {
        auto* block = reinterpret_cast<uint8_t*>(&g_settings);
        uint32_t filled = 0;
        // The header check has left the file at byte 8, where the block starts. A read may return
        // less than asked, so it repeats; in a short file the fields past the end keep what
        // g_settings held.
        while (filled < sizeof(SettingsBlock)) {
            uint32_t got = plat_read(file, block + filled, sizeof(SettingsBlock) - filled);
            if (got == 0) break;
            filled += got;
        }
    }
    plat_close(file);
    // A version 400 file keeps its values and gets defaults just for the format 500 fields; with
    // an older one, say 300, the full defaults are laid over what was read.
    if (header == 400) apply_format_500_defaults();
    else if (header < 400) apply_defaults();
    terminate_setting_texts();
}

void build_settings_file(uint8_t out[kSettingsFileSize]) {
    std::memcpy(out, kMagic, 5);
    std::memcpy(out + 5, kVersion, 3);
    std::memcpy(out + 8, &g_settings, sizeof(SettingsBlock));
    // Reserved bytes are not settings: whatever a damaged or newer file held there, the writer
    // stores zeros.
    SettingsBlock* block = reinterpret_cast<SettingsBlock*>(out + 8);
    // The zeros go into the copy in `out`; g_settings itself is not changed.
    block->reserved_4 = block->reserved_8 = block->reserved_12 = block->reserved_20 = 0;
    block->reserved_1332 = block->reserved_2012 = block->reserved_2028 = block->reserved_9560 = 0;
    std::memset(block->reserved_32, 0, sizeof block->reserved_32);
    std::memset(block->reserved_648, 0, sizeof block->reserved_648);
    std::memset(block->reserved_1336, 0, sizeof block->reserved_1336);
    std::memset(block->reserved_10272, 0, sizeof block->reserved_10272);
    if (g_app.cmdline_time_up_text) {
        // The command line's text is for this run only; the file keeps view 0's own text.
        char* field = reinterpret_cast<char*>(out + 8 + offsetof(SettingsBlock, time_up_text));
        std::memcpy(field, g_app.saved_time_up_text, kPathSize);
    }
}

void save_settings() {
    if (g_app.window_mode.load() == 0) {
        uint32_t placement[11];
        // If the placement cannot be read, the one already in the settings is saved again.
        if (plat_get_window_placement(placement))
            for (int i = 0; i < 11; ++i) st(g_settings.window_placement[i], placement[i]);
    }
    normalise_time_boxes();
    // Static storage keeps the whole image off the stack; calls share it, so they must not
    // overlap.
    static uint8_t bytes[kSettingsFileSize];
    build_settings_file(bytes);
    char path[kPathSize];
    settings_path(path);
    plat_write_file_replacing(path, bytes, kSettingsFileSize);
}
