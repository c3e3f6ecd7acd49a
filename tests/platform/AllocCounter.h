#pragma once
// Counts C++ heap allocations between start() and stop(), to check that warm frames make none.
namespace alloc_counter {
void start();
long stop();  // allocations since start()
}  // namespace alloc_counter
