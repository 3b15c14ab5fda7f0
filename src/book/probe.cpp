#include "book/probe.h"

namespace plovix {

bool Book(SearchTree& /*tree*/, Side /*side*/, RootList /*root_list*/) { return false; }

}  // namespace plovix
