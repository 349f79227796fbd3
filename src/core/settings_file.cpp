#include "core/settings_file.h"

#include <cstring>

#include "core/app_state.h"
#include "core/message_box.h"
#include "core/settings_fields.h"
#include "core/simple_mode.h"
#include "core/states.h"
#include "core/text_util.h"

namespace {

constexpr char kMagic[] = "KOBU1";
constexpr char kVersion[] = "500";

// A dKobu.dat that exists but could not be read holds settings this run does not know;
// writing the defaults over them would lose them, so this run saves nothing.
bool g_file_unreadable = false;

constexpr uint32_t kTempPathSize = kFolderPathSize + 8;
// Another program that reads dKobu.dat for a moment (a backup, a virus scanner, an editor)
// keeps it from being replaced while it has it open; the save waits that out, briefly.
constexpr uint32_t kReplaceTries = 10;
constexpr uint32_t kReplaceRetryMs = 50;

void settings_path(char* out) {
    copy_text(out, kFolderPathSize, g_app.data_folder);
    append_text(out, kFolderPathSize, kSettingsFileName);
}

void temp_path(char* out, const char* path, const char* suffix) {
    copy_text(out, kTempPathSize, path);
    append_text(out, kTempPathSize, suffix);
}

}  // namespace

// The old file stays whole until the new one is complete beside it. A copy left by a save that
// was cut short is never read, and the next save that succeeds removes it.
bool write_file_replacing(const char* path, const uint8_t* data, uint32_t size) {
    char temp[kTempPathSize];
    bool saved = false;
    for (const char* suffix : kSettingsTempSuffixes) {
        temp_path(temp, path, suffix);
        if (!plat_write_new_file(temp, data, size)) continue;
        saved = plat_replace_file(temp, path);
        for (uint32_t retry = 1; !saved && retry < kReplaceTries; ++retry) {
            plat_sleep(kReplaceRetryMs);
            saved = plat_replace_file(temp, path);
        }
        if (!saved) plat_delete_file(temp);
        break;
    }
    if (saved)
        for (const char* suffix : kSettingsTempSuffixes) {
            temp_path(temp, path, suffix);
            if (plat_path_exists(temp)) plat_delete_file(temp);
        }
    return saved;
}

namespace {

void tell_save_failed(const char* path) {
    // Static: a record of the box's request may be read after the save has returned.
    static char shown[kFolderPathSize];
    plat_path_for_display(path, shown, sizeof shown);
    MessageRequest box;
    box.msg_line1 = "The settings could not be saved to";
    box.msg_line2 = shown;
    show_message(true, box);
}

}  // namespace

void forget_settings_file_state() { g_file_unreadable = false; }

uint32_t check_settings_header(PlatFile file) {
    char magic[5] = {};
    char version[3] = {};
    uint32_t got = plat_read(file, magic, 5);
    if (got != 5 || std::memcmp(magic, kMagic, 5) != 0) return kHeaderBadMagic;
    got = plat_read(file, version, 3);
    if (got == 3 && std::memcmp(version, kVersion, 3) == 0) return kHeaderCurrent;
    // Every byte read counts, a NUL too: the digits are not a C string.
    uint32_t value = 0;
    for (uint32_t i = 0; i < got && i < 3; ++i)
        value = value * 10u + (static_cast<uint8_t>(version[i]) - static_cast<uint32_t>('0'));
    return value;
}

void terminate_setting_texts() {
    auto* block = reinterpret_cast<char*>(&g_settings);
    for (uint32_t i = 0; i < settings_field_count(); ++i) {
        const SettingsField& field = settings_fields()[i];
        if (field.kind != FieldKind::text) continue;
        for (uint32_t e = 0; e < field.elements; ++e)
            block[field.offset + (e + 1) * field.element_size() - 1] = 0;
    }
}

void load_settings() {
    char path[kFolderPathSize];
    settings_path(path);
    g_file_unreadable = false;
    PlatFile file = plat_open_read(path);
    if (file == kNoFile) {
        apply_defaults();
        // Only a missing file is a first run; one held by another program is not.
        if (plat_path_exists(path)) g_file_unreadable = true;
        else run_first_run_question();
        return;
    }
    uint32_t header = check_settings_header(file);
    if (header == kHeaderBadMagic) {
        apply_defaults();
    } else {
        auto* block = reinterpret_cast<uint8_t*>(&g_settings);
        uint32_t filled = 0;
        while (filled < sizeof(SettingsBlock)) {
            uint32_t got = plat_read(file, block + filled, sizeof(SettingsBlock) - filled);
            if (got == 0) break;
            filled += got;
        }
    }
    plat_close(file);
    if (header == 400) apply_format_500_defaults();
    else if (header < 400) apply_defaults();
    terminate_setting_texts();
}

void build_settings_file(uint8_t out[kSettingsFileSize]) {
    // The header is five and three bytes of the file, not texts: no terminator belongs there.
    std::memcpy(out, kMagic, 5);        // NOLINT(bugprone-not-null-terminated-result)
    std::memcpy(out + 5, kVersion, 3);  // NOLINT(bugprone-not-null-terminated-result)
    std::memcpy(out + 8, &g_settings, sizeof(SettingsBlock));
    // Reserved bytes are not settings: whatever a damaged or newer file held there, the writer
    // stores zeros.
    for (uint32_t i = 0; i < settings_field_count(); ++i) {
        const SettingsField& field = settings_fields()[i];
        if (field.kind == FieldKind::reserved) std::memset(out + 8 + field.offset, 0, field.size);
    }
    if (g_app.cmdline_time_up_text) {
        // The command line's text is for this run only; the file keeps view 0's own text.
        char* field = reinterpret_cast<char*>(out + 8 + offsetof(SettingsBlock, time_up_text));
        std::memcpy(field, g_app.saved_time_up_text, kPathSize);
    }
}

namespace {
void (*g_before_save)() = nullptr;
bool (*g_read_placement)(uint32_t placement[11]) = nullptr;
}  // namespace

void set_before_save(void (*prepare)()) { g_before_save = prepare; }

void set_placement_source(bool (*read)(uint32_t placement[11])) { g_read_placement = read; }

bool save_settings() {
    if (g_app.window_mode.load() == window_phase::kNormal && g_read_placement) {
        uint32_t placement[11];
        if (g_read_placement(placement))
            for (int i = 0; i < 11; ++i) st(g_settings.window_placement[i], placement[i]);
    }
    if (g_before_save) g_before_save();
    uint8_t bytes[kSettingsFileSize];
    build_settings_file(bytes);
    char path[kFolderPathSize];
    settings_path(path);
    bool saved = !g_file_unreadable && write_file_replacing(path, bytes, kSettingsFileSize);
    if (!saved) tell_save_failed(path);
    return saved;
}
