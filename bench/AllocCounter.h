#pragma once
// Every heap allocation of the benchmark process is counted (the hook is in AllocCounter.cpp).
#include <cstdint>

namespace bench {
uint64_t AllocationCount();
}
