// The worker team of the parallel loops that build and clear tables. It is never larger than the
// search may be, only a large table is worth starting it for, and its threads end with the loop
// instead of spinning for the next one: an engine that searches on one thread uses one processor.
#pragma once

#include <cstddef>

namespace plovix {

// For a smaller table, starting and ending a team costs about what the team gains.
inline constexpr size_t kTeamWorthyBytes = size_t{16} << 20;

// For the `if` clause of a parallel loop that writes so many bytes.
constexpr bool TeamPaysOff(size_t bytes) { return bytes >= kTeamWorthyBytes; }

// The team's threads, the calling one included: as many as the search may use. Set at start-up
// and whenever that number changes, by the thread that runs the loops.
void SizeWorkerTeam(int threads);

// Ends the team's threads. After a loop, the run-time keeps them spinning a while in case another
// follows, on processors that the search or other programs want.
void ReleaseWorkerTeam();

}  // namespace plovix
