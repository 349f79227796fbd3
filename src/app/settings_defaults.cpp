// The defaults of every setting, as the field table gives them. Kept apart from the file code so
// that tools can build a default record without the rest of the program.
#include "app/settings_block.h"
#include "app/settings_fields.h"
#include "app/settings_file.h"

SettingsBlock g_settings;

namespace {
uint8_t* block() { return reinterpret_cast<uint8_t*>(&g_settings); }
}  // namespace

void apply_format_500_defaults() { store_defaults_where(block(), kFormat500, 0); }

void apply_defaults() {
    store_defaults_where(block(), kHasDefault, kFormat500);
    apply_format_500_defaults();
}
