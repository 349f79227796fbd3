/*
 * Checks the table that describes the settings block against the block itself. One walk over the
 * fields follows a running offset to rule out gaps and overlaps, tests each field's own rules and
 * collects some ranges by kind. These are then compared with fixed offsets, so moving a reserved
 * or text field shows up as a difference.
 */
#include "core/settings_fields.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/settings_block.h"

namespace {

using Ranges = std::vector<std::pair<uint32_t, uint32_t>>;  // offset, size

// Runs of fields next to each other merged into one range.
Ranges merged(Ranges ranges) {
    // Only neighbours in the list are joined, so the ranges must come in order of offset: {0, 4},
    // {4, 8}, {20, 4} becomes {0, 12}, {20, 4}.
    Ranges out;
    for (const auto& r : ranges)
        if (!out.empty() && out.back().first + out.back().second == r.first)
            out.back().second += r.second;
        else
            out.push_back(r);
    return out;
}

TEST(SettingsFields, CoverTheBlockExactlyOnceAndLeaveTheReservedRanges) {
    const SettingsField* fields = settings_fields();
    uint32_t next = 0;
    Ranges reserved, added_by_500, texts;
    for (uint32_t i = 0; i < settings_field_count(); ++i) {
        const SettingsField& f = fields[i];
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.offset, next) << "a gap or an overlap before it";
        ASSERT_LE(f.offset + f.size, sizeof(SettingsBlock)) << "outside the block";
        // Stops the test at 0 elements, because the next line divides by the number.
        ASSERT_GT(f.elements, 0u);
        EXPECT_EQ(f.size % f.elements, 0u);
        if (f.kind == FieldKind::word) {
            EXPECT_EQ(f.element_size(), 4u);
            EXPECT_LE(f.range.low, f.range.high);
            // Tries both limits and the extremes of a word, since a stored value may lie outside
            // the range.
            for (uint32_t v : {0u, f.range.low, f.range.high, 0xFFFFFFFFu}) {
                uint32_t read = f.range.bound(v);
                EXPECT_TRUE(read >= f.range.low && read <= f.range.high) << "a value reads outside";
            }
        }
        if (f.kind == FieldKind::word && f.has(kHasDefault)) {
            EXPECT_TRUE(f.value_count == 1 || f.value_count == f.elements);
        }
        if (f.kind == FieldKind::text) texts.push_back({f.offset, f.size});
        if (f.kind == FieldKind::reserved) reserved.push_back({f.offset, f.size});
        if (f.has(kFormat500)) {
            EXPECT_TRUE(f.has(kHasDefault));
            added_by_500.push_back({f.offset, f.size});
        }
        next = f.offset + f.size;
    }
    // Together with the offset check in the loop, this proves that no end of the block is left
    // undescribed.
    EXPECT_EQ(next, sizeof(SettingsBlock));
    // Reserved fields are compared unmerged, so the neighbours at 4, 8 and 12 stay separate.
    EXPECT_EQ(reserved, (Ranges{{4, 4}, {8, 4}, {12, 4}, {20, 4}, {32, 600}, {648, 600},
                                {1332, 4}, {1336, 612}, {2012, 4}, {2028, 4}, {9560, 4},
                                {10800, 1200}}));
    EXPECT_EQ(merged(added_by_500), (Ranges{{9560, 100}, {10260, 20}}));
    EXPECT_EQ(texts, (Ranges{{2232, 2400}, {4632, 2400}, {7128, 2400}, {9624, 16}, {9640, 16},
                             {9660, 600}, {10280, 256}, {10608, 128}}));
}

} // namespace
