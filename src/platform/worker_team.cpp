#include "platform/worker_team.h"

#include <algorithm>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace plovix {

// Without the run-time the loops run on the calling thread alone, and there is nothing to do.
#ifdef _OPENMP

void SizeWorkerTeam(int threads) { omp_set_num_threads(std::max(threads, 1)); }

void ReleaseWorkerTeam() { omp_pause_resource_all(omp_pause_soft); }

#else

void SizeWorkerTeam(int /*threads*/) {}

void ReleaseWorkerTeam() {}

#endif

}  // namespace plovix
