// The benchmark's arithmetic, apart from Win32 so that it is tested natively: percentiles, the
// drift, and which shown second each change of a view's picture brought.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace bench {

struct Stats {
    size_t n = 0;
    double p50 = 0, p95 = 0, p99 = 0, max = 0;
};

Stats stats_of(std::vector<double> v);
double median(std::vector<double> v);
// Least-squares slope of (moment, lateness) points, in ms per minute.
double drift_of(const std::vector<std::pair<double, double>>& points);

// A change of a view's picture: when it was seen, and a hash of the new picture.
struct Change {
    double t;
    uint64_t picture;
};

// How early a change may seem and still be on time: the start's round trip, and the lag of the
// system tick that the program's own count reads.
constexpr double kEarly = 40;

struct Labelled {
    std::vector<double> late;                       // of the changes with k >= 1
    std::vector<std::pair<double, double>> points;  // (moment, lateness) for the drift
    bool has_first = false;
    double first = 0;  // the first change's lateness
    int skipped = 0, doubled = 0;
};

// Second k of a count that started at `start` is due at start + 1 + 1000 k (k = 0 is the first
// change after the start, and the first change seen is always that one's). The labels rise
// strictly and are chosen so that the sum of lateness is least with no change more than kEarly
// early: a change more than a second late keeps its own
// second instead of folding back, and a second never shown leaves a gap (a skipped second)
// instead of moving every later label. A picture seen before is a doubled second; one that
// lasted under 20 ms was caught while being drawn, and its change counts from its moment with
// the picture that followed.
Labelled label_changes(const std::vector<Change>& raw, double start);

}  // namespace bench
