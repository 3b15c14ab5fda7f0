// What the tools share: searches that owe nothing to earlier ones, and settings borrowed for a run.
#pragma once

#include <utility>

#include "search/iterate.h"

namespace plovix {

// Searches the game's position as for a move of the engine's, with empty tables.
int SearchAfresh(SearchType type = SearchType::kNormal, RootList root_list = RootList::kToBuild);

// Gives a setting another value for as long as this object lives.
template <typename T>
class ScopedValue {
 public:
  ScopedValue(T& setting, T value) : setting_(setting), saved_(std::exchange(setting, value)) {}
  ~ScopedValue() { setting_ = saved_; }
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;

 private:
  T& setting_;
  T saved_;
};

}  // namespace plovix
