/*
 * Looks a position up by its men, which give a signed table row, and by its squares, which give an
 * index into the table; the entry found becomes a score for the side to move. The printed line
 * rests on the same lookup: each legal move is tried, the best is played on a scratch tree, and
 * the other side goes on from there. A failed lookup travels up as no value, distinct from a draw.
 */
#include "tablebases/probe.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/format.h"
#include "console/print.h"
#include "plovix/shared_data.h"
#include "position/fen.h"
#include "position/make.h"
#include "position/movegen.h"
#include "tablebases/cache.h"
#include "tablebases/index.h"
#include "tablebases/registry.h"
#include "tablebases/table_files.h"

namespace plovix {
namespace {

// A table counts moves and a score plies. The winner makes the last move.
int ScoreOfEntry(int value, Side side) {
  // One step in the table is two in the score: 32766 would give 32766 and 32765 would give 32764,
  // while on the losing side -32766 gives -32768 and -32765 gives -32766.
  if (value == 0) return shared_data.root_draw_score[side];
  return value > 0 ? 2 * value - 32766 : 2 * value + 32764;
}

// The mover's value of a move at ply 0.
std::optional<int> ValueOfMove(SearchTree& tree, MoveWord move, Side side) {
  const TrialMove trial(tree, 0, move, side);
  // A capture may leave the bare kings, and that draw is settled without asking for a table.
  if (tree.pos.TotalAllPieces == 2) return shared_data.root_draw_score[side];
  int score = 0;
  if (!EGTBProbe(tree, TrialMove::kPlyAfter, Enemy(side), score)) return std::nullopt;
  // The probe answers for the opponent, who is to move after the trial, so the sign turns.
  return -score;
}

struct BestMove {
  MoveWord move = kNoMove;
  bool only = false;  // there are other moves, and none is as good
};

BestMove FindBestMove(SearchTree& tree, Side side) {
  const MoveList moves = GenerateLegalMoves(tree, 0, side);
  BestMove best;
  std::optional<int> best_value;
  for (const MoveWord move : moves) {
    const std::optional<int> value = ValueOfMove(tree, move, side);
    // This test must come before the update, or a new best move would equal itself and lose its
    // mark. Values of 10, 10 and 30 set the mark, clear it and set it again. An empty value ranks
    // below every number, so if no move has a value the result is kNoMove.
    if (value == best_value) best.only = false;
    if (value > best_value) {
      best = {move, moves.count > 1};
      best_value = value;
    }
  }
  return best;
}

// Plays the line out on `tree`, up to a mate, a repetition or a position that no table has.
std::string PlayBestLine(SearchTree& tree, Side side) {
  constexpr int kMaxLinePlies = 1023;
  const bool numbered = Displays(kMoveNumbers);
  int move_number = shared_data.move_number;
  // With Black to move at move 12 the text opens "12. ...", and the loop writes no number of its
  // own at ply 0.
  std::string text = numbered ? Format("%d.%s", move_number, side == kBlack ? " ..." : "") : "";
  BySide<std::vector<uint64_t>> earlier_keys;
  for (int ply = 0; ply < kMaxLinePlies; ++ply) {
    earlier_keys[side].push_back(tree.pos.hash_key);
    const BestMove best = FindBestMove(tree, side);
    if (best.move == kNoMove) break;

    // The text is made while the move is still to be played, since it is worked out from the tree.
    const std::string move_text = OutputMove(tree, best.move, 0, side);
    const bool mates = Mentions(move_text, "#");
    if (numbered && side == kWhite && ply > 0) text += Format(" %d.", move_number);
    text += " " + move_text + (best.only && !mates ? "!" : "");

    MakeMoveRoot(tree, best.move, side);
    if (side == kBlack) ++move_number;
    side = Enemy(side);
    // The side has changed by now, so the new position is compared only with those that had the
    // same side to move.
    if (mates || std::ranges::count(earlier_keys[side], tree.pos.hash_key) != 0) break;
  }
  return text;
}

void WriteWrapped(std::string_view text) {
  constexpr size_t kLongestUncut = 72, kFirstCut = 64, kLastCut = 80;
  while (text.size() > kLongestUncut) {
    // With no space from kFirstCut on, the cut is at kLastCut. A text of 75 characters without
    // such a space is then left whole by the break.
    const size_t cut = std::min(text.find(' ', kFirstCut), kLastCut);
    if (cut >= text.size()) break;
    Write("%.*s\n", static_cast<int>(cut), text.data());
    text.remove_prefix(cut + 1);
  }
  Write("%.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace

bool EGTBProbe(const SearchTree& tree, int ply, Side side, int& score) {
  const int signed_row = FindTable(tree.pos.piece_count);
  if (signed_row == 0) return false;
  const int row = std::abs(signed_row);
  // With row -7 Black plays the table's White, so Black to move reads the white-to-move side, and
  // Black's squares are passed first.
  const Side table_white = signed_row > 0 ? kWhite : kBlack;
  const TbSide tb_side = side == table_white ? kWhiteToMove : kBlackToMove;
  const TableFiles* files = FilesOf(row, tb_side);
  if (files == nullptr || files->usable_extents == 0) return false;

  const Square en_passant = tree.ply_state[ply].enpassant;
  const uint64_t index = TbIndex(row, tb_side, SquareListOf(tree.pos, table_white),
                                 SquareListOf(tree.pos, Enemy(table_white)),
                                 en_passant != 0 ? en_passant : kNoEnPassant, signed_row < 0);
  const int value = L_TbtProbeTable(row, tb_side, index);
  if (value == kTbNoAnswer) return false;
  // The score is written only on success. The draw score goes by the real colour of the mover,
  // whatever the table's colours.
  score = ScoreOfEntry(value, side);
  return true;
}

void EGTBPV(const SearchTree& tree, Side side) {
  int score = 0;
  if (AnyCastlingRight(tree.ply_state[0]) || !EGTBProbe(tree, 0, side, score)) return;
  // The moves of the line are really made, so they are played on a copy and the caller's tree
  // stays as it was.
  const auto scratch = std::make_unique<SearchTree>();
  LoadSetup(*scratch, {tree.pos, tree.ply_state[0], side});
  WriteWrapped(PlayBestLine(*scratch, side));
}

}  // namespace plovix
