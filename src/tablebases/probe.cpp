#include "tablebases/probe.h"

namespace plovix {

bool EGTBProbe(const SearchTree& /*tree*/, int /*ply*/, Side /*side*/, int& /*score*/) {
  return false;
}

}  // namespace plovix
