// A second start of Kobu on the same data folder hands its arguments to the Kobu already running
// there: the name both find each other by, and what the running one accepts.
#pragma once

#include <cstddef>
#include <cstdint>

// WM_COPYDATA's dwData for a hand-over ("KOBU").
constexpr uint32_t kHandOverKind = 0x4B4F4255;
// UTF-16 units of a hand-over, its terminating NUL included.
constexpr uint32_t kHandOverMaxUnits = 32768;
// "Local\Kobu-" and 16 hex digits, terminated.
constexpr size_t kInstanceNameSize = 32;

// The name of the Kobu that runs on `final_path` (UTF-8, as the system resolves the folder):
// upper-cased, without a "\\?\" prefix or trailing separators, so that spellings of one folder
// that the system resolves alike give one name.
void instance_name_of(const char* final_path, char out[kInstanceNameSize]);
// The name for the chosen data folder, resolved through the platform.
void data_folder_instance_name(char out[kInstanceNameSize]);

// "Allow Several Copies" as the data folder's settings file stores it, read before the settings
// are loaded (a load may ask the first-run question, which a second start must not).
bool several_copies_allowed();

// True when a WM_COPYDATA is a hand-over: the kind, an even size of 1 to kHandOverMaxUnits
// units, and a text whose only NUL is its last unit.
bool hand_over_acceptable(uint32_t kind, uint32_t bytes, const void* data);

// The arguments of a command line, after the program's own path (argument 0, read with the
// command line's rules for quotes and spaces).
const char16_t* arguments_after_program(const char16_t* line);
