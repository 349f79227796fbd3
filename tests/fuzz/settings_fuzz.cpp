// The whole load of dKobu.dat from arbitrary bytes: header, version rule, the record, and the
// save that follows. Checks what every later reader relies on and that the version rule holds.
#include <cstdint>
#include <cstring>
#include <string>

#include "core/app_state.h"
#include "core/settings_fields.h"
#include "core/settings_file.h"
#include "fake/platform_fake.h"
#include "fuzz_check.h"

namespace {

constexpr size_t kBlock = sizeof(SettingsBlock);

// The record that apply_defaults() makes from zeros.
const uint8_t* defaults_image() {
    static uint8_t image[kBlock];
    static bool made = false;
    if (!made) {
        std::memset(&g_settings, 0, kBlock);
        apply_defaults();
        std::memcpy(image, &g_settings, kBlock);
        made = true;
    }
    return image;
}

// Every text of the record is terminated and every word reads inside its range.
void check_texts() {
    const auto* block = reinterpret_cast<const char*>(&g_settings);
    const SettingsField* fields = settings_fields();
    for (uint32_t f = 0; f < settings_field_count(); ++f) {
        const SettingsField& field = fields[f];
        for (uint32_t e = 0; e < field.elements; ++e) {
            const char* at = block + field.offset + e * field.element_size();
            if (field.kind == FieldKind::text)
                FUZZ_CHECK(std::memchr(at, 0, field.element_size()) != nullptr,
                           "every text is terminated");
            if (field.kind == FieldKind::word) {
                uint32_t word;
                std::memcpy(&word, at, 4);
                uint32_t read = field.range.bound(word);
                FUZZ_CHECK(read >= field.range.low && read <= field.range.high,
                           "every word reads inside its range");
            }
        }
    }
    FUZZ_CHECK(shown_extra_views() <= 3, "shown views in range");
}

bool in_format_500_ranges(size_t offset) {
    return (offset >= 9560 && offset < 9660) || (offset >= 10260 && offset < 10280);
}

// The version the header names: each of its bytes adds its code minus '0' to ten times the
// value so far, modulo 2^32.
uint32_t header_version(const uint8_t* data, size_t size) {
    if (size < 5 || std::memcmp(data, "KOBU1", 5) != 0) return kHeaderBadMagic;
    if (size >= 8 && std::memcmp(data + 5, "500", 3) == 0) return kHeaderCurrent;
    uint32_t value = 0;
    for (size_t i = 5; i < 8 && i < size; ++i) value = value * 10 + (uint32_t{data[i]} - '0');
    return value;
}

// The last bytes of the text fields, which the loader forces to 0 to close them: every text
// element of the field table.
const bool* text_ends() {
    static bool ends[kBlock];
    static bool made = false;
    if (!made) {
        const SettingsField* fields = settings_fields();
        for (uint32_t f = 0; f < settings_field_count(); ++f)
            if (fields[f].kind == FieldKind::text)
                for (uint32_t e = 0; e < fields[f].elements; ++e)
                    ends[fields[f].offset + (e + 1) * fields[f].element_size() - 1] = true;
        made = true;
    }
    return ends;
}

void check_version_rule(const uint8_t* data, size_t size) {
    const uint8_t* d = defaults_image();
    const bool* closed = text_ends();
    const auto* got = reinterpret_cast<const uint8_t*>(&g_settings);
    uint32_t version = header_version(data, size);
    // The file's record, zero where the file ends early (the block starts zeroed).
    auto file_byte = [&](size_t i) -> uint8_t { return 8 + i < size ? data[8 + i] : 0; };
    for (size_t i = 0; i < kBlock; ++i) {
        if (closed[i] && got[i] == 0) continue;
        if (version == kHeaderBadMagic) {
            FUZZ_CHECK(got[i] == d[i], "a bad magic gives the defaults");
        } else if (version == 400) {
            uint8_t want = in_format_500_ranges(i) ? d[i] : file_byte(i);
            FUZZ_CHECK(got[i] == want, "format 400 keeps its record and gets the newer defaults");
        } else if (version < 400) {
            // Every field with a default gets it; the fields without one keep the file's bytes.
            FUZZ_CHECK(got[i] == d[i] || got[i] == file_byte(i), "an old format gets the defaults");
            if (d[i] != 0) FUZZ_CHECK(got[i] == d[i], "an old format gets the defaults");
        } else {
            FUZZ_CHECK(got[i] == file_byte(i), "a current or newer format is taken unchanged");
        }
    }
}

// A save writes zeros where the record is reserved and every setting as loaded, the chess
// clock's increment and delay kind at the block's end among them.
void check_saved_record(const uint8_t* saved) {
    const uint8_t* block = saved + 8;
    const auto* loaded = reinterpret_cast<const uint8_t*>(&g_settings);
    const SettingsField* fields = settings_fields();
    for (uint32_t f = 0; f < settings_field_count(); ++f)
        for (uint32_t i = fields[f].offset; i < fields[f].offset + fields[f].size; ++i) {
            if (fields[f].kind == FieldKind::reserved)
                FUZZ_CHECK(block[i] == 0, "a save zeroes the reserved bytes");
            else
                FUZZ_CHECK(block[i] == loaded[i], "a save writes every setting as loaded");
        }
    FUZZ_CHECK(std::memcmp(block + 10272, &g_settings.chess_increment_seconds, 4) == 0 &&
                   std::memcmp(block + 10276, &g_settings.chess_delay_kind, 4) == 0,
               "the chess clock's newest fields are saved");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    defaults_image();
    fake_reset();
    std::strcpy(g_app.data_folder, "C:\\Data\\");
    std::memset(&g_settings, 0, kBlock);
    g_app.cmdline_time_up_text = 0;
    const std::string path = std::string(g_app.data_folder) + kSettingsFileName;
    fake_set_file(path, std::string(reinterpret_cast<const char*>(data), size));

    load_settings();
    check_texts();
    check_version_rule(data, size);
    FUZZ_CHECK(fake.messages.empty(), "a file that exists never asks the first-run question");

    // What a save writes is a current file that loads back to the same record.
    static uint8_t saved[kSettingsFileSize], again[kSettingsFileSize];
    build_settings_file(saved);
    FUZZ_CHECK(std::memcmp(saved, "KOBU1500", 8) == 0, "a save writes the current header");
    check_saved_record(saved);
    fake_set_file(path, std::string(reinterpret_cast<const char*>(saved), kSettingsFileSize));
    load_settings();
    check_texts();
    build_settings_file(again);
    FUZZ_CHECK(std::memcmp(saved, again, kSettingsFileSize) == 0,
               "a saved file loads back unchanged");
    return 0;
}
