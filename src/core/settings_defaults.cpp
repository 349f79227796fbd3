// The defaults of every setting, as the field table gives them. Kept apart from the file code so
// that tools can build a default record without the rest of the program.
#include "core/settings_block.h"
#include "core/settings_fields.h"
#include "core/settings_file.h"

SettingsBlock g_settings;

namespace {
uint8_t* block() { return reinterpret_cast<uint8_t*>(&g_settings); }
}  // namespace

void apply_format_500_defaults() { store_defaults_where(block(), kFormat500, 0); }

void apply_defaults() {
    store_defaults_where(block(), kHasDefault, kFormat500);
    apply_format_500_defaults();
}
