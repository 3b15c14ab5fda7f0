/*
 * Lets several threads search the remaining moves of one node. Thread records the node in the
 * split fields of the tree, and FormGroup hands blocks to the owner and to idle threads. In
 * HelpAtSplitPoint a worker copies the position, searches moves, merges its result into the parent
 * and gives the block back. smp_lock guards the blocks, the sibling lists and the idle count; the
 * parent's lock guards the picking of moves and the merging of results; root_lock guards the root
 * moves. The split fields must be complete before a block is published through thread_work.
 */
#include "search/split.h"

#include <algorithm>
#include <mutex>

#include "console/format.h"
#include "plovix/shared_data.h"
#include "search/move_rules.h"
#include "search/root.h"
#include "search/root_list.h"
#include "search/thread.h"

namespace plovix {
namespace {

// Guarded by smp_lock.
int blocks_in_use = 0;
int failed_allocations = 0;

// Relaxed order is enough under smp_lock, where FormGroup asks and HelpAtSplitPoint clears the
// pointer.
bool IsIdle(int thread) {
  return thread_slots[thread].thread_work.load(std::memory_order_relaxed) == nullptr;
}

// The caller must hold smp_lock until it has set in_use, or two threads could be given the same
// block.
SearchTree* FreeBlockOf(int thread) {
  const std::span<SearchTree> blocks = thread_slots[thread].blocks;
  const auto free = std::ranges::find(blocks, false, &SearchTree::in_use);
  return free != blocks.end() ? &*free : nullptr;
}

// For a thread whose own blocks are all in use.
SearchTree* BorrowBlock(int thread) {
  constexpr int kMaxWarnings = 5;
  SearchTree* block = nullptr;
  for (int lender = 0; lender < kMaxThreads && block == nullptr; ++lender)
    block = FreeBlockOf(lender);
  if (failed_allocations < kMaxWarnings) {
    ++failed_allocations;
    const std::lock_guard guard(shared_data.root_lock);
    Print(kGeneral, "WARNING.  optimal SMP block cannot be allocated, thread %d\n", thread);
    if (block == nullptr) Print(kGeneral, "ERROR.  no SMP block can be allocated\n");
  }
  return block;
}

// Makes a thread one of the workers of a split point, if there is a block for it.
bool Enlist(SearchTree& tree, int thread) {
  SearchTree* block = FreeBlockOf(thread);
  if (block == nullptr) block = BorrowBlock(thread);
  if (block == nullptr) return false;
  shared_data.smp_max_blocks = std::max(shared_data.smp_max_blocks, ++blocks_in_use);
  block->in_use = true;
  block->stop = false;
  block->progress = ListProgress{};
  block->thread_number = thread;
  block->parent = &tree;
  block->siblings = {};
  tree.siblings[thread] = block;
  return true;
}

// The owner first, then idle threads up to the size of a group.
bool FormGroup(SearchTree& tree) {
  const std::lock_guard guard(shared_data.smp_lock);
  // ThreadStop runs under smp_lock as well, so a stop either shows here or finds the finished list
  // of siblings.
  if (shared_data.smp_idle_threads == 0 || tree.stop || !Enlist(tree, tree.thread_number)) {
    return false;
  }
  int group = 1;
  // With an smp_group of 4, at most three helpers join the owner. If none gets a block, the owner
  // works through the split alone.
  for (int thread = 0; thread < ThreadsAlive() && group < shared_data.smp_group; ++thread) {
    if (IsIdle(thread) && Enlist(tree, thread)) ++group;
  }
  ++shared_data.smp_splits;
  shared_data.smp_idle_threads -= group - 1;
  tree.worker_count.store(group, std::memory_order_relaxed);
  for (SearchTree* block : tree.siblings) {
    if (block == nullptr) continue;
    // Release order makes the block and the split fields visible to a thread that reads this
    // pointer with acquire order.
    thread_slots[block->thread_number].thread_work.store(block, std::memory_order_release);
  }
  return true;
}

// Each worker fills its own block, so that the copying goes on in parallel. Nothing that is read
// here changes while the parent is split.
void CopyToSMP(const SearchTree& parent, SearchTree& block) {
  const int ply = parent.split.ply;
  block.pos = parent.pos;
  block.pawn_entry = parent.pawn_entry;
  block.nodes_searched = 0;
  block.stats = {};
  block.repetition_index = parent.repetition_index;
  for (const Side side : kSides) {
    std::copy_n(parent.repetition_list[side].begin(), parent.repetition_index[side],
                block.repetition_list[side].begin());
  }
  block.ply_state[1] = parent.ply_state[1];  // the evaluation compares castling with the root's
  block.ply_state[ply] = parent.ply_state[ply];
  block.in_check[ply] = parent.in_check[ply];
  block.killers = parent.killers;
  block.pv[ply].Clear();
  block.move_list_start[ply] = block.move_list_start[ply + 1] = block.move_list.data();
}

void AddStatistics(SearchStatistics& total, const SearchStatistics& part) {
  using S = SearchStatistics;
  // A counter that is added to SearchStatistics must be named here too, or the workers' share of
  // it is lost.
  for (uint64_t S::*counter :
       {&S::fail_highs, &S::fail_high_first_move, &S::evaluations, &S::egtb_probes, &S::egtb_hits,
        &S::check_extensions_done, &S::one_reply_extensions_done, &S::mate_threat_extensions_done,
        &S::passed_pawn_extensions_done, &S::reduce_candidates, &S::reductions_done}) {
    total.*counter += part.*counter;
  }
}

void CopyFromSMP(SearchTree& parent, SearchTree& block, int value) {
  const std::lock_guard guard(parent.lock);
  parent.nodes_searched += block.nodes_searched;
  AddStatistics(parent.stats, block.stats);
  // A stopped block has counted real nodes, but its value is meaningless. Of equal values, the one
  // merged first stays.
  if (block.stop || value <= parent.split_best_value) return;
  const int ply = parent.split.ply;
  parent.split_best_value = value;
  parent.pv[ply] = block.pv[ply];
  parent.current_move[ply] = block.current_move[ply];
  // Kept apart from parent.killers, which other workers may still be copying in CopyToSMP.
  parent.split_killers = block.killers;
}

// Under smp_lock, which keeps the lists of siblings still.
void ThreadStop(SearchTree& block) {
  block.stop = true;
  for (SearchTree* helper : block.siblings) {
    if (helper != nullptr) ThreadStop(*helper);
  }
}

void StopSiblings(const SearchTree& block) {
  const std::lock_guard guard(shared_data.smp_lock);
  ++shared_data.smp_aborts;
  // If a sibling failed high first, stopping the others again would hit that one too, and its
  // result would be dropped.
  if (block.stop) return;
  for (SearchTree* sibling : block.parent->siblings) {
    // This block itself stays unstopped, or CopyFromSMP would throw its value away.
    if (sibling != nullptr && sibling != &block) ThreadStop(*sibling);
  }
}

template <Side side>
Pick TakeMove(SearchTree& block, int ply) {
  if (ply == 1) return NextRootMove(block);
  // The workers share one picking state, the parent's, so its lock must be held for the whole
  // pick.
  const std::lock_guard guard(block.parent->lock);
  return PickMove<side>(*block.parent, ply);
}

// A root move that was given up is searched again with the next window.
void ReturnRootMove(MoveWord move) {
  const std::lock_guard guard(shared_data.root_lock);
  FindRootMove(move)->status &= ~kRootSearched;
}

// The best value that this worker finds. Each keeps an alpha of its own.
template <Side side>
int SearchSMP(SearchTree& block, Node node) {
  const int ply = node.ply;
  MoveSearcher<side, MoveLoop::kSplit> moves(block, node);
  for (Pick pick; !Stopped(block) && (pick = TakeMove<side>(block, ply)).phase != Phase::kNone;) {
    const uint64_t nodes_before = block.nodes_searched;
    if (!moves.IsLegal(pick.move)) continue;
    const int value = moves.SearchLater(pick);
    if (Stopped(block)) {
      if (ply == 1) ReturnRootMove(pick.move);
      break;
    }
    if (ply == 1) FinishRootMove(block, node, value, block.nodes_searched - nodes_before);
    if (value >= node.beta) {
      StopSiblings(block);
      return value;
    }
    node.alpha = std::max(node.alpha, value);
  }
  return node.alpha;
}

// Entries that hold kNoMove count as done: a list of 30 with 12 of them gives 18/30. The max makes
// the length 0 when the next ply's start lies before this one's.
ListProgress ProgressAt(const SearchTree& tree, int ply) {
  const MoveWord* const begin = tree.move_list_start[ply];
  const MoveWord* const end = std::max<const MoveWord*>(begin, tree.move_list_start[ply + 1]);
  return {static_cast<int16_t>(end - begin - std::count(begin, end, kNoMove)),
          static_cast<int16_t>(end - begin)};
}

std::string ProgressText(int ply, ListProgress progress) {
  constexpr int kPliesPerLine = 8;
  return Format("%d:%d/%d  %s", ply, progress.left, progress.length,
                ply % kPliesPerLine == 0 ? "\n" : "");
}

}  // namespace

// False means that no split took place and the caller must search on. After true, split_best_value
// holds the result; if that is above alpha, its line and move are in the tree's own pv and
// current_move at this ply.
bool Thread(SearchTree& tree, Side side, Node node) {
  tree.split = node;
  tree.split_wtm = side;
  tree.split_nodes = NodesSoFar(tree);
  tree.split_best_value = node.alpha;
  if (!FormGroup(tree)) return false;
  ThreadWait(tree);
  // split_killers are filled when a worker beats alpha; otherwise they would be those of an older
  // split.
  if (tree.split_best_value > node.alpha) tree.killers = tree.split_killers;
  return true;
}

void HelpAtSplitPoint(SearchTree& block) {
  SearchTree& parent = *block.parent;
  CopyToSMP(parent, block);
  const int value = parent.split_wtm == kWhite ? SearchSMP<kWhite>(block, parent.split)
                                               : SearchSMP<kBlack>(block, parent.split);
  // Merged before the worker count drops, so that the result is in place once no worker is left.
  CopyFromSMP(parent, block, value);

  const std::lock_guard guard(shared_data.smp_lock);
  block.in_use = false;
  --blocks_in_use;
  parent.siblings[block.thread_number] = nullptr;
  thread_slots[block.thread_number].thread_work.store(nullptr, std::memory_order_relaxed);
  shared_data.smp_idle_threads += 1;
  parent.worker_count.fetch_sub(1, std::memory_order_release);
}

void ReportProgress(SearchTree& block, int ply) {
  const int first_ply = block.parent->split.ply + 1;
  if (ply > first_ply) block.progress = ProgressAt(block, first_ply);
}

// Workers that are still running are not included; CopyFromSMP adds their nodes when they finish.
uint64_t RootNodeCount() {
  const std::lock_guard guard(root_tree.lock);
  return root_tree.nodes_searched;
}

std::string DisplayTreeState(int ply) {
  // BorrowBlock also takes root_lock while smp_lock is held, so taking them here in the opposite
  // order could deadlock.
  const std::lock_guard smp_guard(shared_data.smp_lock);
  const std::lock_guard tree_guard(root_tree.lock);
  const std::lock_guard root_guard(shared_data.root_lock);
  const int moves = shared_data.n_root_moves;
  std::string text = Format("1:%d/%d  ", moves - CountRootMoves(kRootSearched), moves);
  // A split point where a single thread works on is shown as if the root had not split.
  const int last_ply = root_tree.worker_count > 1 ? root_tree.split.ply : ply;
  for (int p = 2; p <= last_ply; ++p) text += ProgressText(p, ProgressAt(root_tree, p));

  // Below that, what each worker has left, in the column where the next ply would stand.
  const size_t label_width = std::string_view("[p 0] ").size();
  // After a root entry of nine characters the indent is 3, and the six of the label fill the rest.
  // The max keeps the unsigned difference from wrapping.
  const std::string indent(std::max(text.size(), label_width) - label_width, ' ');
  text += "\n";
  for (const SearchTree* block : root_tree.siblings) {
    if (block == nullptr) continue;
    text += indent + Format("[p%2d] ", block->thread_number) +
            ProgressText(root_tree.split.ply + 1, block->progress) + "\n";
  }
  return text;
}

}  // namespace plovix
