// dKobu.run: the views that were counting when Kobu last wrote it, kept beside dKobu.dat so that
// a count survives a close, a restart of Windows or a crash. Moments are UTC wall-clock times, in
// milliseconds since 1601, so that the time Kobu was not running counts too.
#pragma once

#include <cstdint>

#include "core/settings_block.h"

constexpr char kRunFileName[] = "dKobu.run";

struct ViewRecord {
    uint32_t view = 0;
    uint32_t counts_down = 1;
    uint32_t overtime = 0;    // the count has passed its end and counts on
    int64_t moment_ms = 0;    // counting down: its end; counting up (or over time): its start
    uint32_t total_ms = 0;    // the count's length
    uint32_t time_of_day = 0; // 0: none; else the second of the day it counts to, plus one
    uint32_t sequence = 0;    // 0: no sequence; else its number
    uint32_t step = 0;
};

struct RunRecord {
    uint32_t count = 0;
    ViewRecord views[kViewCount];
};

constexpr uint32_t kRunHeaderSize = 16;
constexpr uint32_t kRunEntrySize = 32;
constexpr uint32_t kRunFileMaxSize = kRunHeaderSize + kViewCount * kRunEntrySize + 4;

// The file's bytes; returns their number.
uint32_t encode_run_record(const RunRecord& record, uint8_t out[kRunFileMaxSize]);
// False, with `out` empty, for anything but a whole record of Kobu's own whose moments are
// plausible at `now_ms`: none before 1601, none further ahead than the longest count.
bool decode_run_record(const uint8_t* bytes, uint32_t size, int64_t now_ms, RunRecord& out);

// The file in the data folder; a missing or damaged one reads as empty.
RunRecord read_run_record(int64_t now_ms);
// Writes the record through a new copy put in the old one's place; an empty record removes the
// file. False when it could not be written.
bool write_run_record(const RunRecord& record);
