#pragma once
// Mean wall time of f over n runs, in nanoseconds, after one untimed run: each measure starts
// from warm caches whatever ran before it (the xmlsec comparisons evict much of them).
#include <chrono>

namespace bench {

template <class F>
double Medir(int n, F&& f)
{
    f();
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i)
        f();
    return double(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0).count()) / n;
}

} // namespace bench
