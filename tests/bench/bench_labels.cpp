/*
 * Turns raw observations of picture changes into the benchmark's figures. label_changes first
 * merges pictures caught half drawn, then drops repeated pictures, and gives the rest second
 * numbers by a least-cost search over rising labels. Its lateness values suit stats_of, and its
 * points are the pairs drift_of fits a line through. Nothing here keeps state between calls.
 */
#include "bench_labels.h"

#include <algorithm>
#include <cmath>

namespace bench {

Stats stats_of(std::vector<double> v) {
    Stats s;
    s.n = v.size();
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    // Nearest rank, without interpolation: of 10 values p50 is index ceil(5) - 1 = 4 and p95 index
    // ceil(9.5) - 1 = 9. The empty case must have returned before this, as size - 1 would wrap.
    auto at = [&](double q) {
        return v[std::min(v.size() - 1, size_t(std::ceil(q * double(v.size()))) - 1)];
    };
    s.p50 = at(0.50), s.p95 = at(0.95), s.p99 = at(0.99), s.max = v.back();
    return s;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double drift_of(const std::vector<std::pair<double, double>>& points) {
    if (points.size() < 3) return 0;
    double n = double(points.size()), sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (auto [x, y] : points) sx += x, sy += y, sxx += x * x, sxy += x * y;
    double d = n * sxx - sx * sx;
    // The slope is ms per ms, so 60000 makes it ms per minute. d is 0 when the moments all
    // coincide and no line can be fitted.
    return d == 0 ? 0 : (n * sxy - sx * sy) / d * 60000.0;
}

namespace {

std::vector<Change> without_torn_pictures(const std::vector<Change>& raw) {
    std::vector<Change> out;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (i + 1 < raw.size() && raw[i + 1].t - raw[i].t < 20) {
            out.push_back({raw[i].t, raw[i + 1].picture});
            ++i;
        } else {
            out.push_back(raw[i]);
        }
    }
    return out;
}

}  // namespace

Labelled label_changes(const std::vector<Change>& raw, double start) {
    Labelled out;
    std::vector<Change> fresh;
    std::vector<uint64_t> seen;
    for (const Change& c : without_torn_pictures(raw)) {
        if (std::find(seen.begin(), seen.end(), c.picture) != seen.end()) {
            ++out.doubled;
            continue;
        }
        seen.push_back(c.picture);
        fresh.push_back(c);
    }
    if (fresh.empty()) return out;
    const double kNever = 1e12;
    auto due = [&](int k) { return start + 1 + 1000.0 * k; };
    auto cost = [&](size_t i, int k) {
        double late = fresh[i].t - due(k);
        return late < -kEarly ? kNever : std::fabs(late);
    };
    size_t n = fresh.size();
    // One label beyond the whole seconds elapsed, since a change may be early: 2990 ms after the
    // start gives 2 + 1 = 3.
    int top = std::max(0, int((fresh.back().t - start) / 1000)) + 1;
    // best[i][k]: the least cost of changes 0..i with change i labelled k; from[i][k] the label
    // of change i - 1 on that path.
    std::vector<std::vector<double>> best(n, std::vector<double>(top + 1, kNever));
    std::vector<std::vector<int>> from(n, std::vector<int>(top + 1, -1));
    // The first change after the start brings the first second, however late it comes.
    best[0][0] = std::min(cost(0, 0), kNever / 2);
    for (size_t i = 1; i < n; ++i) {
        double least = kNever;
        int arg = -1;
        for (int k = 1; k <= top; ++k) {
            // A running minimum over the smaller labels of the row before keeps the labels
            // strictly rising without a third loop.
            if (best[i - 1][k - 1] < least) least = best[i - 1][k - 1], arg = k - 1;
            if (arg >= 0) best[i][k] = least + cost(i, k), from[i][k] = arg;
        }
    }
    int k = int(std::min_element(best[n - 1].begin(), best[n - 1].end()) - best[n - 1].begin());
    std::vector<int> labels(n);
    for (size_t i = n; i-- > 0;) {
        labels[i] = k;
        if (i > 0) k = from[i][k];
    }
    // Labels 0, 1, 3 give 3 - 0 + 1 - 3 = 1 skipped second.
    out.skipped = labels.back() - labels.front() + 1 - int(n);
    for (size_t i = 0; i < n; ++i) {
        double late = fresh[i].t - due(labels[i]);
        if (labels[i] == 0) {
            out.has_first = true;
            out.first = late;
        } else {
            out.late.push_back(late);
            out.points.push_back({fresh[i].t, late});
        }
    }
    return out;
}

}  // namespace bench
