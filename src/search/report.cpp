/*
 * Formats the search's progress for the console: variations, a status line that overwrites itself,
 * window changes, root node counts and closing statistics. Most output during the search waits
 * until the node count has passed noise_level, which keeps quick searches quiet. DisplayPV and
 * ShowFailHigh also store their text in shared_data.kibitz_text and pass it on to Kibitz.
 * ShowRootMove saves the text of the current root move, which ShowStatusWhenDue later prints again
 * without needing the move.
 */
#include "search/report.h"

#include <algorithm>
#include <cinttypes>
#include <utility>

#include "console/format.h"
#include "console/print.h"
#include "plovix/game_state.h"
#include "plovix/shared_data.h"
#include "position/make.h"
#include "position/move_text.h"
#include "position/movegen.h"
#include "search/hash.h"
#include "search/thread.h"
#include "search/time.h"

namespace plovix {
namespace {

constexpr int kStatusInterval = 1500;

// The root move in progress, kept for the status line.
std::string root_move_text;
std::string remaining_moves_text;

// std::cmp_greater compares by value, so a noise_level below zero would be passed at once instead
// of turning into a huge unsigned number.
bool AboveNoise(uint64_t nodes) { return std::cmp_greater(nodes, shared_data.noise_level); }

// Ply 1 is the root side's move, so odd plies belong to it and even ones to its enemy.
Side SideAt(int ply) { return ply % 2 == 1 ? shared_data.root_wtm : Enemy(shared_data.root_wtm); }

// What stands before the move of a ply: " 12." for White, " 12. ..." where Black begins.
std::string NumberBefore(int ply) {
  if (!Displays(kMoveNumbers) || (SideAt(ply) == kBlack && ply > 1)) return "";
  // With move 12 at the root and White to move, plies 1 and 3 give 12 and 13. With Black to move,
  // ply 1 gives 12 and ply 2, White's next move, already gives 13.
  const int number = RootMoveNumber() + (ply - (shared_data.root_wtm == kWhite ? 1 : 0)) / 2;
  return Format(SideAt(ply) == kWhite ? " %d." : " %d. ...", number);
}

// The same as the start of a column.
std::string RootNumberColumn() {
  // Dropping the leading space needs a text that is not empty. Ply 1 has one for either side
  // whenever move numbers are displayed.
  return Displays(kMoveNumbers) ? NumberBefore(1).substr(1) + " " : "";
}

std::string RootMoveText(MoveWord move) {
  return OutputMove(root_tree, move, 1, shared_data.root_wtm);
}

// Adds the table's move for the position after the line, unless the line would go round in circles.
bool ExtendFromTable(SearchTree& tree, PathRecord& pv) {
  const int ply = pv.pathl + 1;
  if (pv.path_source != PathSource::kHashTable || ply > kMaxPly) return false;
  const MoveWord move = HashMove(tree.pos, SideAt(ply));
  // The board must already stand after the whole line, as it does in VariationText. A move that
  // occurs anywhere in the line ends the extension, and VerifyMove turns down a table move that
  // does not fit the position.
  const auto played = std::span(pv.path).subspan(1, pv.pathl);
  if (move == kNoMove || std::ranges::count(played, move) != 0 ||
      !VerifyMove(tree, ply, SideAt(ply), move)) {
    return false;
  }
  pv.path[++pv.pathl] = move;
  return true;
}

std::string VariationText(SearchTree& tree, PathRecord& pv) {
  std::string text;
  // Each move is put into words before it is made, because its text depends on the position it is
  // played from. An extension lengthens the caller's pv too.
  for (int ply = 1; ply <= pv.pathl || ExtendFromTable(tree, pv); ++ply) {
    text += NumberBefore(ply) + " " + OutputMove(tree, pv.path[ply], ply, SideAt(ply));
    MakeMove(tree, ply, pv.path[ply], SideAt(ply));
  }
  // pathl now includes the moves added from the table, so every move made above is taken back,
  // last first.
  for (int ply = pv.pathl; ply >= 1; --ply) UnmakeMove(tree, ply, SideAt(ply));
  if (pv.path_source == PathSource::kHashTable) text += " <HT>";
  if (pv.path_source == PathSource::kTablebase) text += " <EGTB>";
  return text;
}

// Folds a variation into the column to the right of depth, time and score.
std::string FoldIntoColumn(std::string text) {
  constexpr size_t kWidth = 34;
  const std::string line_break = "\n" + std::string(36, ' ');
  text.erase(0, 1);
  // kWidth is the least width, not the greatest: a line breaks at the first space at or after 34
  // characters, so no word is split. The next search starts beyond the 37 characters of break and
  // indentation, whose own spaces would otherwise be found and replaced.
  for (size_t cut = text.find(' ', kWidth); cut != std::string::npos;) {
    text.replace(cut, 1, line_break);
    cut = text.find(' ', cut + line_break.size() + kWidth);
  }
  return text;
}

SearchSummary Summary(const SearchTree& tree, int value) {
  return {shared_data.root_wtm, shared_data.iteration_depth, ElapsedTime(), value,
          NodesSoFar(tree),     tree.stats.egtb_hits};
}

void WriteStatus(int elapsed) {
  // The carriage return leaves the cursor at the start of the line, so the next output overwrites
  // this one. The spaces before it wipe the remains of a longer line.
  Write("               %2i   %s%7s%c  %s%-8s(%snps)             \r", shared_data.iteration_depth,
        DisplayTime(elapsed).c_str(), remaining_moves_text.c_str(),
        shared_data.pondering ? '?' : '*', RootNumberColumn().c_str(), root_move_text.c_str(),
        DisplayKM(shared_data.nps).c_str());
}

// The mark tells, from White's side, how far the window has been opened: one pawn, three, or fully.
void PrintWindowLine(MessageClass message_class, Side gaining_side, int widenings,
                     const std::string& move) {
  // widenings must lie between 1 and 3, since it picks a character: 2 gives '3'. If White is to
  // move at the root, a fail low prints '-', because Black is the side that gains.
  Print(message_class, "               %2i   %s     %c%c   %s%s\n", shared_data.iteration_depth,
        DisplayTime(ElapsedTime()).c_str(), gaining_side == kWhite ? '+' : '-',
        "13M"[widenings - 1], RootNumberColumn().c_str(), move.c_str());
}

}  // namespace

void NoteNoiseLevel(const SearchTree& tree) {
  // The flag is only ever set here, so once the noise level is passed, later lines of the search
  // are shown as well.
  if (AboveNoise(NodesSoFar(tree))) shared_data.noise_passed = true;
}

void DisplayPV(SearchTree& tree, KibitzType type, int value, PathRecord& pv) {
  NoteNoiseLevel(tree);
  // Stored before the noise test, so kibitz_text is up to date even when nothing is printed. The
  // count of serial moves added below goes to the console alone.
  std::string text = shared_data.kibitz_text = VariationText(tree, pv);
  if (!shared_data.noise_passed) return;

  const auto serial_moves_left = std::ranges::count_if(RootMoves(), [](const RootMove& root_move) {
    return root_move.Has(kRootSerial) && !root_move.Has(kRootSearched);
  });
  if (serial_moves_left > 1 && ThreadCount() > 1) text += Format(" (s=%td)", serial_moves_left);

  const SearchSummary summary = Summary(tree, value);
  const bool finished = type == KibitzType::kIteration;
  Print(finished ? kVariations : kVariationChanges, "               %2i%s %s%s   %s\n",
        summary.depth, finished ? "->" : "  ", DisplayTime(summary.time).c_str(),
        DisplayEvaluation(value, summary.side).c_str(), FoldIntoColumn(text).c_str());
  Kibitz(type, summary, shared_data.kibitz_text);
}

void ShowRootMove(SearchTree& tree, MoveWord move, int index) {
  if (!Displays(kRootProgress)) return;
  // Both texts are saved before the noise test, so that a status line that falls due later during
  // this move has something to show.
  remaining_moves_text = Format("%d/%d", index + 1, shared_data.n_root_moves);
  root_move_text = OutputMove(tree, move, 1, shared_data.root_wtm);
  if (!AboveNoise(NodesSoFar(tree))) return;
  const int elapsed = ElapsedTime();
  shared_data.nps = NodesSoFar(tree) * 100 / std::max(elapsed, 1);
  WriteStatus(elapsed);
}

void ShowStatusWhenDue(uint64_t nodes, int elapsed) {
  if (!AboveNoise(nodes) || !Displays(kRootProgress)) return;
  if (elapsed <= std::max(shared_data.next_status_time, kStatusInterval)) return;
  // Moves on to the next multiple of the interval: at 3200 the result is (2 + 1) * 1500 = 4500. A
  // long gap between calls thus gives one line, not a burst of overdue ones.
  shared_data.next_status_time = (elapsed / kStatusInterval + 1) * kStatusInterval;
  WriteStatus(elapsed);
}

void ShowFailLow(int widenings) {
  if (!shared_data.noise_passed) return;
  // The root side has lost ground, so its enemy is passed as the side that gains.
  PrintWindowLine(kVariations, Enemy(shared_data.root_wtm), widenings,
                  RootMoveText(shared_data.root_moves[0].move));
}

void ShowFailHigh(int widenings, int value) {
  if (!shared_data.noise_passed) return;
  const std::string move = RootMoveText(shared_data.root_moves[0].move) + "!!";
  PrintWindowLine(kVariationChanges, shared_data.root_wtm, widenings, move);
  shared_data.kibitz_text = NumberBefore(1) + " " + move;
  Kibitz(KibitzType::kNewBestMove, Summary(root_tree, value), shared_data.kibitz_text);
}

void ShowRootNodeCounts() {
  if (!Displays(kRootNodeCounts)) return;
  Print(kGeneral, "       move       nodes      hi/low   reduce\n");
  uint64_t total = 0;
  for (const RootMove& root_move : RootMoves()) {
    // The flags are printed as 0 or 1.
    Print(kRootNodeCounts, " %10s  %10" PRIu64 "       %d   %d     %d\n",
          RootMoveText(root_move.move).c_str(), root_move.nodes, root_move.Has(kRootFailHigh),
          root_move.Has(kRootFailLow), root_move.Has(kRootReducible));
    total += root_move.nodes;
  }
  Print(kRootNodeCounts, "      total  %10" PRIu64 "\n", total);
}

void ShowStatistics(int elapsed) {
  const SearchStatistics& stats = root_tree.stats;
  const std::string time = DisplayTimeKibitz(elapsed);
  const int pawn = piece_values[kPawn];
  Print(kStatistics, "              time=%s  mat=%d  n=%" PRIu64 "  fh=%" PRIu64 "%%  nps=%s\n",
        time.c_str(), pawn != 0 ? root_tree.pos.material_evaluation / pawn : 0,
        root_tree.nodes_searched, 100 * (stats.fail_high_first_move + 1) / (stats.fail_highs + 1),
        DisplayKM(shared_data.nps).c_str());
  Print(kExtendedStatistics, "              ext-> check=%s 1rep=%s mate=%s pp=%s reduce=%s/%s\n",
        DisplayKM(stats.check_extensions_done).c_str(),
        DisplayKM(stats.one_reply_extensions_done).c_str(),
        DisplayKM(stats.mate_threat_extensions_done).c_str(),
        DisplayKM(stats.passed_pawn_extensions_done).c_str(),
        DisplayKM(stats.reduce_candidates).c_str(), DisplayKM(stats.reductions_done).c_str());
  Print(kExtendedStatistics,
        "              predicted=%d  evals=%s  50move=%d  EGTBprobes=%s  hits=%s\n",
        predicted_count, DisplayKM(std::max<uint64_t>(stats.evaluations, 1)).c_str(),
        root_tree.ply_state[1].fifty_move_count, DisplayKM(stats.egtb_probes).c_str(),
        DisplayKM(stats.egtb_hits).c_str());
  // Blocks in use at the peak are set against the whole supply, kBlocksPerThread for each of
  // kMaxThreads.
  Print(kExtendedStatistics, "              SMP->  splits=%d  aborts=%d  data=%d/%d  elap=%s\n",
        shared_data.smp_splits, shared_data.smp_aborts, shared_data.smp_max_blocks,
        kMaxThreads * kBlocksPerThread, time.c_str());
}

}  // namespace plovix
