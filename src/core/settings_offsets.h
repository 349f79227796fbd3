// Where each stored field lies in the settings record, for code that reads dKobu.dat's bytes
// without the record itself (the end-to-end tests): settings_offset::name is the field's offset
// in the block, after the file's 8-byte header.
#pragma once

#include <cstddef>

#include "core/settings_table.h"

namespace settings_offset {
#define KOBU_OFFSET_OF(name, offset, ...) constexpr size_t name = offset;
KOBU_SETTINGS(KOBU_OFFSET_OF)
#undef KOBU_OFFSET_OF
} // namespace settings_offset
