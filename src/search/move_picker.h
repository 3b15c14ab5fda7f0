// Move ordering. A picker hands out a node's moves one at a time, the likeliest to cut off first,
// and generates a kind of move only when the kinds before it have not ended the node.
#pragma once

#include <algorithm>
#include <utility>

#include "console/print.h"
#include "plovix/search_tree.h"
#include "position/movegen.h"
#include "position/swap.h"
#include "position/valid_move.h"

namespace plovix {

// Phase::kNone when the node has no more moves.
struct Pick {
  MoveWord move = kNoMove;
  Phase phase = Phase::kNone;
};

// Remembers a quiet move that was good at this ply, to be tried early in its other nodes.
inline void Killer(SearchTree& tree, int ply, MoveWord move) {
  auto& killers = tree.killers[ply];
  if (IsQuiet(move) && killers[0] != move) killers = {move, killers[0]};
}

// Sorts moves in place as they are added, the highest key first and equal keys in their order.
class MoveSorter {
 public:
  MoveSorter(SearchTree& tree, MoveWord* list) : list_(list), keys_(tree.sort_keys.data()) {}

  void Add(MoveWord move, int key) {
    size_t place = count_++;
    for (; place > 0 && keys_[place - 1] < key; --place) {
      list_[place] = list_[place - 1];
      keys_[place] = keys_[place - 1];
    }
    list_[place] = move;
    keys_[place] = key;
  }

  MoveWord* end() const { return list_ + count_; }

 private:
  MoveWord* list_;
  int* keys_;
  size_t count_ = 0;
};

// Sorts the list of a ply by the material that each move wins, blanks the hash move, which has been
// tried, and returns how many moves lose nothing.
template <Side side>
int SortByExchange(SearchTree& tree, int ply) {
  constexpr int kTriedKey = -999999;
  MoveSorter sorter(tree, tree.move_list_start[ply]);
  int sound_moves = 0;
  for (const MoveWord* next = sorter.end(); next != tree.move_list_start[ply + 1]; ++next) {
    const MoveWord move = *next;
    if (move == tree.hash_move[ply]) {
      sorter.Add(kNoMove, kTriedKey);
      continue;
    }
    // Taking a more valuable man wins whatever follows.
    int key = move_order_values[Captured(move)] - move_order_values[Mover(move)];
    if (key <= 0) key = Swap<side>(tree.pos, move);
    sound_moves += key >= 0;
    sorter.Add(move, key);
  }
  return sound_moves;
}

// Makes the pickers begin a node.
inline void StartPicking(SearchTree& tree, int ply) {
  tree.next_status[ply].phase = Phase::kHashMove;
  tree.move_list_start[ply + 1] = tree.move_list_start[ply];
}

// Out of check: the hash move, sound captures, the killers, and then all that remains. A move may
// leave the king in check.
template <Side side>
[[gnu::always_inline]] inline Pick NextMove(SearchTree& tree, int ply) {
  NextStatus& status = tree.next_status[ply];
  MoveWord*& list_end = tree.move_list_start[ply + 1];
  const MoveWord& hash_move = tree.hash_move[ply];
  const auto& killers = tree.killers[ply];
  switch (status.phase) {
    case Phase::kHashMove:
      status.phase = Phase::kGenerateCaptures;
      if (hash_move != kNoMove && ValidMove(tree, ply, side, hash_move)) {
        return {hash_move, Phase::kHashMove};
      }
      [[fallthrough]];
    case Phase::kGenerateCaptures:
      status.phase = Phase::kGoodCaptures;
      status.cursor = tree.move_list_start[ply];
      list_end = GenerateCaptures<side>(tree, ply, status.cursor);
      status.remaining = SortByExchange<side>(tree, ply);
      [[fallthrough]];
    case Phase::kGoodCaptures:
      if (status.remaining-- > 0) {
        return {std::exchange(*status.cursor++, kNoMove), Phase::kGoodCaptures};
      }
      [[fallthrough]];
    case Phase::kFirstKiller:
      status.phase = Phase::kSecondKiller;
      if (killers[0] != hash_move && ValidMove(tree, ply, side, killers[0])) {
        return {killers[0], Phase::kFirstKiller};
      }
      [[fallthrough]];
    case Phase::kSecondKiller:
      status.phase = Phase::kGenerateNonCaptures;
      if (killers[1] != hash_move && ValidMove(tree, ply, side, killers[1])) {
        return {killers[1], Phase::kSecondKiller};
      }
      [[fallthrough]];
    case Phase::kGenerateNonCaptures:
      status.phase = Phase::kRemaining;
      list_end = GenerateNonCaptures<side>(tree, ply, list_end);
      [[fallthrough]];
    case Phase::kRemaining:
      while (status.cursor != list_end) {
        const MoveWord move = std::exchange(*status.cursor++, kNoMove);
        if (move != kNoMove && move != hash_move && move != killers[0] && move != killers[1]) {
          return {move, Phase::kRemaining};
        }
      }
      return {};
    default:
      Print(kAlways, "oops!  next_status.phase is bad! [normal %d]\n",
            static_cast<int>(status.phase));
      return {};
  }
}

// In check: the hash move, then the other evasions. Every move is legal.
template <Side side>
Pick NextEvasion(SearchTree& tree, int ply) {
  NextStatus& status = tree.next_status[ply];
  MoveWord*& list_end = tree.move_list_start[ply + 1];
  switch (status.phase) {
    case Phase::kHashMove:
      status.phase = Phase::kSortEvasions;
      status.cursor = tree.move_list_start[ply];
      list_end = GenerateCheckEvasions<side>(tree, ply, status.cursor);
      if (tree.hash_move[ply] != kNoMove &&
          std::find(status.cursor, list_end, tree.hash_move[ply]) != list_end) {
        return {tree.hash_move[ply], Phase::kHashMove};
      }
      [[fallthrough]];
    case Phase::kSortEvasions:
      status.phase = Phase::kRemaining;
      SortByExchange<side>(tree, ply);
      [[fallthrough]];
    case Phase::kRemaining:
      // The blanked hash move has been sorted to the end.
      if (status.cursor == list_end || *status.cursor == kNoMove) return {};
      return {*status.cursor++, Phase::kRemaining};
    default:
      Write("oops!  next_status.phase is bad! [evasion %d]\n", static_cast<int>(status.phase));
      return {};
  }
}

template <Side side>
[[gnu::always_inline]] inline Pick PickMove(SearchTree& tree, int ply) {
  return tree.in_check[ply] ? NextEvasion<side>(tree, ply) : NextMove<side>(tree, ply);
}

}  // namespace plovix
