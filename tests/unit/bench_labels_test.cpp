// The benchmark's labelling of a view's changes: each lateness is taken from the moment of the
// second the change brought, whatever its size.
#include "bench/bench_labels.h"

#include <gtest/gtest.h>

using namespace bench;

namespace {

constexpr double kStart = 5000;

// The change that brings second k, `late` ms after its moment, with a picture of its own.
Change change(int k, double late) {
    return {kStart + 1 + 1000.0 * k + late, 1000 + uint64_t(k)};
}

}  // namespace

TEST(BenchLabels, LatenessFromItsOwnSecondAndTheFirstChangeApart) {
    struct Case {
        const char* what;
        std::vector<Change> changes;
        std::vector<double> late;
        double first;
        int skipped, doubled;
    };
    const Case cases[] = {
        {"on time", {change(0, 12), change(1, 7), change(2, 9), change(3, 6)}, {7, 9, 6}, 12, 0,
         0},
        // Taken modulo a second, these would read 300 and 400.
        {"more than a second late",
         {change(0, 3), change(1, 5), change(2, 1300), change(3, 400), change(4, 6)},
         {5, 1300, 400, 6}, 3, 0, 0},
        {"the first change more than a second late",
         {change(0, 1400), change(1, 500), change(2, 6)}, {500, 6}, 1400, 0, 0},
        {"a second never shown",
         {change(0, 3), change(1, 5), change(3, 5), change(4, 6), change(5, 4)},
         {5, 5, 6, 4}, 3, 1, 0},
        {"a second shown again",
         {change(0, 3), change(1, 5), change(2, 5), {kStart + 2600, 1001}, change(3, 4)},
         {5, 5, 4}, 3, 0, 1},
        {"a picture caught while drawn",
         {change(0, 3), change(1, 5), {kStart + 2008, 77}, change(2, 10), change(3, 4)},
         {5, 7, 4}, 3, 0, 0},
        {"a little early, as a lagging tick makes it",
         {change(0, 3), change(1, -15), change(2, 2)}, {-15, 2}, 3, 0, 0},
    };
    for (const Case& c : cases) {
        Labelled l = label_changes(c.changes, kStart);
        EXPECT_EQ(l.late, c.late) << c.what;
        EXPECT_TRUE(l.has_first) << c.what;
        EXPECT_DOUBLE_EQ(l.first, c.first) << c.what;
        EXPECT_EQ(l.skipped, c.skipped) << c.what;
        EXPECT_EQ(l.doubled, c.doubled) << c.what;
    }
}

TEST(BenchLabels, Percentiles) {
    std::vector<double> v;
    for (int i = 1; i <= 100; ++i) v.push_back(101 - i);
    Stats s = stats_of(v);
    EXPECT_EQ(s.n, 100u);
    EXPECT_EQ(s.p50, 50);
    EXPECT_EQ(s.p95, 95);
    EXPECT_EQ(s.p99, 99);
    EXPECT_EQ(s.max, 100);
}
