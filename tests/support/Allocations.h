#pragma once
// Counting of heap allocations, for tests that show a path allocates nothing
// or how much it holds at most.
// A test executable that uses this links the counting operator new
// (tests/support/counting), which every `*Allocation_test` does.

#include <utility>

namespace testsupport {

/// Allocations made through operator new so far in this program.
long allocationCount();

/// The allocations `f()` makes.
template <class F>
long allocationsOf(F&& f) {
    const long before = allocationCount();
    std::forward<F>(f)();
    return allocationCount() - before;
}

/// Bytes held through operator new now, and the most held since the last resetPeakBytes.
long long liveBytes();
long long peakBytes();
void resetPeakBytes();

/// The most bytes `f()` held through operator new at once, beyond what was held before.
template <class F>
long long peakBytesOf(F&& f) {
    const long long before = liveBytes();
    resetPeakBytes();
    std::forward<F>(f)();
    return peakBytes() - before;
}

}  // namespace testsupport
