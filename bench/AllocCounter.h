#pragma once
// Counts heap allocations made through operator new (the whole benchmark program).
#include <cstddef>

namespace bench {
std::size_t AllocationCount();
}  // namespace bench
