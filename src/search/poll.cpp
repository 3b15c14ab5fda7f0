/*
 * Restarts a thread's node countdown and, on thread 0 alone, runs the input hook and the clock
 * check that can end the search.
 */
#include "search/poll.h"

#include <mutex>

#include "plovix/shared_data.h"
#include "search/hooks.h"
#include "search/split.h"
#include "search/time.h"

namespace plovix {

bool Poll(SearchTree& tree, int ply) {
  constexpr int kNodesBetweenProgressReports = 10000;
  if (tree.parent != nullptr) ReportProgress(tree, ply);
  if (tree.thread_number != 0) {
    nodes_until_check = kNodesBetweenProgressReports;
    return false;
  }
  nodes_until_check = shared_data.nodes_between_checks;
  return PollInputAndClock(NodesSoFar(tree), ply);
}

bool PollInputAndClock(uint64_t nodes, int ply) {
  if (search_hooks.interrupt != nullptr) search_hooks.interrupt(ply);
  // Taken after the hook, so input is not handled under root_lock; the time check and both flags
  // are.
  const std::lock_guard guard(shared_data.root_lock);
  if (!TimeCheck(nodes, CheckPoint::kInsideTree)) return false;
  shared_data.time_abort = true;
  shared_data.abort_search = true;
  return true;
}

}  // namespace plovix
