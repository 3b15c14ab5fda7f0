// Every number of the evaluation that a user may change, and the numbered rows through which
// commands and personality files reach them. Squares and ranks are named from White's side; Black
// reads them mirrored. They change only between searches.
#pragma once

#include <array>
#include <span>

#include "plovix/chess.h"

namespace plovix {

using ByRank = std::array<int, 8>;
using ByFile = std::array<int, 8>;
using ByDistance = std::array<int, 8>;

// Lets a table be written as a board is drawn, the eighth rank on top.
constexpr BySquare<int> AsDrawn(const BySquare<int>& drawing) {
  BySquare<int> table{};
  for (Square square = A1; square <= H8; ++square) table[square] = drawing[MirrorRank(square)];
  return table;
}

// Shelter defects and tropism are both graded from 0 to this.
inline constexpr int kMaxDanger = 15;

template <typename T>
using ByDanger = std::array<T, kMaxDanger + 1>;

// clang-format off
struct Weights {
  int bad_trade = 90;
  int wtm_bonus = 5;

  int center_pawn_blocked = 2;  // weighs nothing, but personality files hold it
  int pawn_duo = 2;
  std::array<int, 9> weak_pawns = {0, 10, 20, 30, 40, 50, 60, 70, 80};
  std::array<int, 5> pawn_islands = {0, 0, 0, 15, 30};
  std::array<int, 9> doubled_pawn = {0, 0, 5, 8, 11, 11, 11, 11, 11};
  BySquare<int> pawn_square = AsDrawn({
        0,   0,   0,   0,   0,   0,   0,   0,
       70,  70,  70,  70,  70,  70,  70,  70,
       10,  10,  10,  30,  30,  10,  10,  10,
        6,   6,   6,  16,  16,   6,   6,   6,
        3,   3,   3,  13,  13,   3,   3,   3,
        1,   1,   1,  10,  10,   1,   1,   1,
        0,   0,   0, -12, -12,   0,   0,   0,
        0,   0,   0,   0,   0,   0,   0,   0});

  ByRank passed_pawn = {0, 12, 20, 48, 72, 120, 150, 0};
  ByRank blockaded_passer = {0, 6, 10, 24, 36, 60, 75, 0};
  ByRank supported_passer = {0, 0, 0, 20, 40, 60, 100, 0};
  ByRank connected_passers = {0, 0, 20, 40, 80, 140, 200, 0};
  int hidden_passer = 40;
  int outside_passer = 100;
  int split_passers = 50;
  int pawn_can_promote = 525;
  ByDistance won_kp_ending = {100, 100, 80, 60, 40, 20, 10, 0};

  ByDistance knight_tropism = {0, 3, 3, 2, 1, 0, 0, 0};
  BySquare<int> knight_square = AsDrawn({  // not mirrored for Black
      -60, -29, -29, -29, -29, -29, -29, -60,
      -30, -24, -10, -10, -10, -10, -24, -30,
      -30,  -6,  -6,  -6,  -6,  -6,  -6, -30,
      -30,  -6,  -2,   0,   0,  -2,  -6, -30,
      -30,  -6,  -2,   0,   0,  -2,  -6, -30,
      -30,  -6,  -6,  -6,  -6,  -6,  -6, -30,
      -30, -24, -10, -10, -10, -10, -24, -30,
      -60, -29, -29, -29, -29, -29, -29, -60});
  BySquare<int> knight_outpost = AsDrawn({
        0,   0,   0,   0,   0,   0,   0,   0,
        0,   0,   0,   0,   0,   0,   0,   0,
        0,   0,  10,  24,  24,  10,   0,   0,
        0,   5,  10,  24,  24,  10,   5,   0,
        0,   5,  10,  20,  20,  10,   5,   0,
        0,   0,   0,   0,   0,   0,   0,   0,
        0,   0,   0,   0,   0,   0,   0,   0,
        0,   0,   0,   0,   0,   0,   0,   0});

  int bishop_over_knight = 36;
  int bishop_trapped = 174;
  ByDistance bishop_tropism = {0, 2, 2, 1, 0, 0, 0, 0};
  std::array<int, 4> bishop_mobility = {1, 2, 3, 5};  // by ring, from the edge to the centre

  int rook_on_seventh = 24;
  int rooks_connected_on_seventh = 10;
  int rook_trapped = 40;
  int rook_behind_passer = 24;
  int rook_half_open_file = 10;
  int rook_reaches_open_file = 16;
  std::array<int, 9 * 8> rook_open_file = {  // by the number of open files, then by file
       0,  0,  0,  0,  0,  0,  0,  0,
      20, 27, 35, 40, 40, 35, 27, 20,
      13, 18, 23, 26, 26, 23, 18, 13,
      10, 13, 17, 20, 20, 17, 13, 10,
      10, 13, 17, 20, 20, 17, 13, 10,
      10, 13, 17, 20, 20, 17, 13, 10,
      10, 13, 17, 20, 20, 17, 13, 10,
      10, 13, 17, 20, 20, 17, 13, 10,
      10, 13, 17, 20, 20, 17, 13, 10};
  ByDistance rook_tropism = {0, 4, 3, 2, 1, 1, 1, 1};
  std::array<int, 4> rook_mobility = {1, 2, 3, 4};  // by file, from the edge to the centre

  int queen_and_rook_on_seventh = 50;
  int queen_offside = 30;
  ByDistance queen_tropism = {0, 6, 5, 4, 3, 2, 2, 2};
  BySquare<int> queen_square = AsDrawn({  // not mirrored for Black
      -20, -20,   0,   0,   0,   0, -20, -20,
      -20,   0,   8,   8,   8,   8,   0, -20,
        0,   8,   8,  12,  12,   8,   8,   0,
        0,   8,  12,  16,  16,  12,   8,   0,
        0,   8,  12,  16,  16,  12,   8,   0,
        0,   8,   8,  12,  12,   8,   8,   0,
      -20,   0,   8,   8,   8,   8,   0, -20,
      -20, -20,   0,   0,   0,   0, -20, -20});

  int king_king_tropism = 10;
  int trojan_horse = 600;
  BySquare<int> king_square_both_wings = AsDrawn({
      -40, -40, -40, -40, -40, -40, -40, -40,
      -40, -10, -10, -10, -10, -10, -10, -40,
      -40, -10,  60,  60,  60,  60, -10, -40,
      -40, -10,  60,  60,  60,  60, -10, -40,
      -40, -10,  40,  40,  40,  40, -10, -40,
      -40, -10,  20,  20,  20,  20, -10, -40,
      -40, -10, -10, -10, -10, -10, -10, -40,
      -40, -40, -40, -40, -40, -40, -40, -40});
  BySquare<int> king_square_king_side = AsDrawn({
      -60, -40, -20, -20, -20, -20, -20, -20,
      -60, -40, -20,  20,  40,  40,  40,  40,
      -60, -40, -20,  20,  60,  60,  60,  40,
      -60, -40, -20,  20,  60,  60,  60,  40,
      -60, -40, -20,  20,  40,  40,  40,  40,
      -60, -40, -20,  20,  20,  20,  20,  20,
      -60, -40, -20,   0,   0,   0,   0,   0,
      -60, -40, -20, -20, -20, -20, -20, -20});
  BySquare<int> king_square_queen_side = AsDrawn({
      -20, -20, -20, -20, -20, -20, -40, -60,
       40,  40,  40,  40,  20, -20, -40, -60,
       40,  60,  60,  60,  20, -20, -40, -60,
       40,  60,  60,  60,  20, -20, -40, -60,
       40,  40,  40,  40,  20, -20, -40, -60,
       20,  20,  20,  20,  20, -20, -40, -60,
        0,   0,   0,   0,   0, -20, -40, -60,
      -20, -20, -20, -20, -20, -20, -40, -60});
  ByFile shelter_open_file = {6, 5, 4, 4, 4, 4, 5, 6};
  ByFile shelter_half_open_file = {4, 4, 3, 3, 3, 3, 4, 4};
  ByDanger<int> safety_by_shelter = {0, 7, 14, 21, 28, 35, 42, 49, 56, 63, 70, 77, 84, 91, 98, 105};
  ByDanger<int> safety_by_tropism = {0, 1, 2, 3, 4, 5, 11, 20, 32, 47, 65, 86, 110, 137, 167, 200};

  int development_thematic = 12;
  int development_blocked_pawn = 12;
  int losing_castling_rights = 20;
  int not_castled = 20;
};
// clang-format on

inline Weights weights;

// No sum or product of the evaluation overflows while every weight, the piece values among them,
// stays within these bounds.
inline constexpr int kMaxWeight = 32767;
inline constexpr int kMinWeight = -kMaxWeight;

constexpr bool IsAcceptedWeight(int64_t value) {
  return value >= kMinWeight && value <= kMaxWeight;
}

// Whatever the weights, an evaluation is cut off here, short of the mate scores.
inline constexpr int kMaxEvaluation = 32000;
static_assert(!IsMateScore(kMaxEvaluation));

enum class TermShape { kEmpty, kHeader, kSingle, kVector, kBoard };

inline constexpr int kTermNameWidth = 32;

struct EvalTerm {
  const char* name = nullptr;  // shown filled with blanks to kTermNameWidth
  TermShape shape = TermShape::kEmpty;
  std::span<int> values;  // none in an empty row or a header; a board's are indexed by square
};

inline constexpr int kEvalTermRows = 256;

// Personality files name the rows by number, so the numbers never change.
extern const std::array<EvalTerm, kEvalTermRows> eval_term_table;

// The penalty of a king, by the defects of its shelter and the tropism of the enemy's pieces.
inline ByDanger<ByDanger<int>> king_safety_table;

// The mobility weights summed over any set of squares on one rank. A bishop's also depend on how
// far that rank is from the edge.
inline std::array<std::array<int, 256>, 4> bishop_rank_mobility;
inline std::array<int, 256> rook_rank_mobility;
inline ByFile rook_file_mobility;  // of one square

// Differs from every earlier value once a weight may have changed.
inline uint64_t weights_edition = 0;

// Derives the tables above from the weights: at start-up and after every change.
void InitializeEvaluation();

}  // namespace plovix
