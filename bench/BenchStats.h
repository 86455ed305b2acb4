/*
 * Condenses a list of timings into its median and prints one line per call, flushed at once.
 */
#pragma once
// Medians and the result lines that scripts/bench.sh collects:
//   RESULT key value
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

// Sorts its own copy, so the caller's order survives; {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5, no
// samples give 0.
inline double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline void Result(const std::string& key, double value) {
    std::printf("RESULT %s %.3f\n", key.c_str(), value);
    std::fflush(stdout);
}

inline void Samples(const std::string& key, const std::vector<double>& v) {
    std::printf("# %s:", key.c_str());
    for (double x : v)
        std::printf(" %.2f", x);
    std::printf("\n");
    std::fflush(stdout);
}
