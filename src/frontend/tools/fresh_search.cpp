/*
 * Clears the hash tables and the last variation before searching the current position, with the
 * thinking flag set until the search returns.
 */
#include "frontend/tools/fresh_search.h"

#include "console/traded_work.h"
#include "plovix/game_state.h"
#include "plovix/shared_data.h"
#include "search/hash.h"

namespace plovix {

int SearchAfresh(SearchType type, RootList root_list) {
  InitializeHashTables();
  last_pv = {};
  const ScopedValue thinking(shared_data.thinking, true);
  const TradedSearch search;
  return Iterate(wtm, type, root_list);
}

}  // namespace plovix
