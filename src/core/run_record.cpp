/*
 * Turns the record of counting views into a small checksummed file and back. Writing encodes into
 * a fixed buffer and replaces the file in one step; reading loads the file and lets
 * decode_run_record accept all of it or nothing. The layout is a 16-byte header, 32 bytes for each
 * view and a closing CRC, so encoder and decoder must change together, along with kFormat.
 */
#include "core/run_record.h"

#include <cstring>

#include "core/app_state.h"
#include "core/settings_file.h"
#include "core/text_util.h"
#include "platform/system.h"

namespace {

constexpr char kMagic[8] = {'K', 'O', 'B', 'U', 'R', 'U', 'N', 0};
constexpr uint32_t kFormat = 1;
// The longest count is 2^32 ms; a moment further ahead than that (and a day's leeway for a
// clock set back) was never written by Kobu.
constexpr int64_t kFurthestAheadMs = 0x100000000LL + 86400000LL;

// Bytes are placed by shifts, lowest first, so the file does not depend on the machine's byte
// order.
void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t get32(const uint8_t* p) {
    return p[0] | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
void put64(uint8_t* p, int64_t v) {
    put32(p, static_cast<uint32_t>(static_cast<uint64_t>(v)));
    put32(p + 4, static_cast<uint32_t>(static_cast<uint64_t>(v) >> 32));
}
int64_t get64(const uint8_t* p) {
    return static_cast<int64_t>(uint64_t{get32(p)} | uint64_t{get32(p + 4)} << 32);
}

uint32_t crc32(const uint8_t* p, uint32_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (uint32_t i = 0; i < size; ++i) {
        crc ^= p[i];
        // 0u - (crc & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial is
        // applied without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

void run_path(char* out) {
    copy_text(out, kFolderPathSize, g_app.data_folder);
    append_text(out, kFolderPathSize, kRunFileName);
}

bool plausible(const ViewRecord& r, int64_t now_ms) {
    return r.view < kViewCount && r.counts_down <= 1 && r.overtime <= 1 && r.moment_ms >= 0 &&
           r.moment_ms <= now_ms + kFurthestAheadMs;
}

} // namespace

uint32_t encode_run_record(const RunRecord& record, uint8_t out[kRunFileMaxSize]) {
    uint32_t count = record.count <= kViewCount ? record.count : kViewCount;
    std::memcpy(out, kMagic, sizeof kMagic);
    put32(out + 8, kFormat);
    put32(out + 12, count);
    uint8_t* p = out + kRunHeaderSize;
    for (uint32_t i = 0; i < count; ++i, p += kRunEntrySize) {
        const ViewRecord& r = record.views[i];
        put32(p, r.view);
        // Bit 0 is counts_down and bit 1 overtime; the decoder refuses a value above 3.
        put32(p + 4, (r.counts_down ? 1u : 0u) | (r.overtime ? 2u : 0u));
        put64(p + 8, r.moment_ms);
        put32(p + 16, r.total_ms);
        put32(p + 20, r.time_of_day);
        put32(p + 24, r.sequence);
        put32(p + 28, r.step);
    }
    uint32_t size = static_cast<uint32_t>(p - out);
    // The checksum covers header and entries but not its own four bytes.
    put32(p, crc32(out, size));
    return size + 4;
}

bool decode_run_record(const uint8_t* bytes, uint32_t size, int64_t now_ms, RunRecord& out) {
    out = RunRecord{};
    // The size is tested first, so that the magic, format, count and checksum can be read within
    // the buffer.
    if (size < kRunHeaderSize + 4 || std::memcmp(bytes, kMagic, sizeof kMagic) != 0 ||
        get32(bytes + 8) != kFormat)
        return false;
    uint32_t count = get32(bytes + 12);
    // Bounding count first keeps the product from overflowing. Two views need exactly 16 + 64 + 4
    // = 84 bytes.
    if (count > kViewCount || size != kRunHeaderSize + count * kRunEntrySize + 4) return false;
    if (get32(bytes + size - 4) != crc32(bytes, size - 4)) return false;
    RunRecord record;
    uint32_t seen = 0;
    const uint8_t* p = bytes + kRunHeaderSize;
    for (uint32_t i = 0; i < count; ++i, p += kRunEntrySize) {
        ViewRecord& r = record.views[i];
        uint32_t flags = get32(p + 4);
        if (flags > 3) return false;
        r.view = get32(p);
        r.counts_down = flags & 1;
        r.overtime = (flags >> 1) & 1;
        r.moment_ms = get64(p + 8);
        r.total_ms = get32(p + 16);
        r.time_of_day = get32(p + 20);
        r.sequence = get32(p + 24);
        r.step = get32(p + 28);
        // plausible comes first because it bounds r.view, which the shift relies on. A view listed
        // twice makes the whole record invalid.
        if (!plausible(r, now_ms) || (seen & (1u << r.view))) return false;
        seen |= 1u << r.view;
    }
    record.count = count;
    // Filled in only now, so a failure in a later entry leaves no earlier views in out.
    out = record;
    return true;
}

RunRecord read_run_record(int64_t now_ms) {
    RunRecord record;
    char path[kFolderPathSize];
    run_path(path);
    PlatFile file = plat_open_read(path);
    if (file == kNoFile) return record;
    // One byte more than the largest record, so that a longer file is seen as one.
    uint8_t bytes[kRunFileMaxSize + 1];
    uint32_t filled = 0;
    // A read may return fewer bytes than asked for, so reading goes on until it gives 0 or the
    // buffer is full.
    while (filled < sizeof bytes) {
        uint32_t got = plat_read(file, bytes + filled, sizeof bytes - filled);
        if (got == 0) break;
        filled += got;
    }
    plat_close(file);
    // The result can be ignored: on failure the record is left empty, which is the answer wanted.
    decode_run_record(bytes, filled, now_ms, record);
    return record;
}

bool write_run_record(const RunRecord& record) {
    char path[kFolderPathSize];
    run_path(path);
    // Success is judged by the file being gone, so a file that was not there counts as removed.
    if (record.count == 0) {
        if (plat_path_exists(path)) plat_delete_file(path);
        return !plat_path_exists(path);
    }
    uint8_t bytes[kRunFileMaxSize];
    uint32_t size = encode_run_record(record, bytes);
    return write_file_replacing(path, bytes, size);
}
