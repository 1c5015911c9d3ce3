#pragma once

namespace Platform::WorkerBudget {

// Cores this process may run on (its affinity mask, so `taskset` is honoured), at least 1.
int usableCores();
// How many recogniser engines the free memory holds beside everything else, at least 1.
int enginesMemoryAllows();

} // namespace Platform::WorkerBudget
