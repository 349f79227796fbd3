// What the program knows of each field of the settings record, in one table: where it lies,
// what kind it is, its default, and whether format 500 added it and the Simple profile sets it.
// The defaults, the format-500 defaults, the Simple profile, the termination of the texts and
// the zeroing of the reserved bytes are all driven by it.
#pragma once

#include <cstdint>

#include "core/settings_block.h"

enum class FieldKind : uint8_t {
    word,     // elements of 32 bits
    text,     // elements of NUL-terminated text, the size including the terminator
    bytes,    // small numbers a byte each, zero by default
    reserved, // not a setting: read by nothing, written as zeros
};

enum FieldFlag : uint32_t {
    kHasDefault = 1,      // apply_defaults stores it (else it keeps its value)
    kFormat500 = 2,       // format 500 added it: apply_format_500_defaults stores it
    kSimple = 4,          // the Simple profile stores its first element (view 0)
    kSimpleAllViews = 8,  // the Simple profile stores every element
    kSimpleOwnValue = 16, // the Simple profile stores simple_value(), not the default
};
constexpr uint32_t kSimpleValueShift = 8; // where kSimpleOwnValue's value sits in the flags

constexpr uint32_t kMaxDefaultValues = 12;

struct SettingsField {
    const char* name;
    uint32_t offset;   // in the block
    uint32_t size;     // of the whole field, every element
    uint32_t elements; // 4 for a per-view field; a word array counts its words
    FieldKind kind;
    uint32_t flags;
    SettingRange range; // how a word is read
    // Words: one value for every element, or one per element. Texts: text_default.
    uint32_t value_count = 0;
    uint32_t values[kMaxDefaultValues] = {};
    const char* text_default = nullptr;

    uint32_t simple_value() const { return flags >> kSimpleValueShift; }
    uint32_t element_size() const { return size / elements; }
    bool has(uint32_t flag) const { return (flags & flag) != 0; }
    uint32_t default_of(uint32_t element) const { return values[value_count == 1 ? 0 : element]; }
};

// Every field of the record, in the order of their offsets.
const SettingsField* settings_fields();
uint32_t settings_field_count();

// Stores the default of one element of the field into the record at `block` (the Simple
// profile's value when `simple` and the field has one of its own).
void store_field_default(uint8_t* block, const SettingsField& field, uint32_t element, bool simple);
// Stores the defaults of every element of every field with any of `flags` and none of `unless`.
void store_defaults_where(uint8_t* block, uint32_t flags, uint32_t unless);
