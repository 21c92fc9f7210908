#pragma once
// Counting of heap allocations, for tests that show a path allocates nothing.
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

}  // namespace testsupport
