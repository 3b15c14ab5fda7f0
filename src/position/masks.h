// The sets of squares and of files by which pawn structures, races and shelters are judged.
#pragma once

#include <array>
#include <cstdint>

#include "plovix/pawn_hash_entry.h"
#include "position/bitboards.h"

namespace plovix {

inline constexpr Bitboard files_abc = file_mask[kFileA] | file_mask[kFileB] | file_mask[kFileC];
inline constexpr Bitboard files_fgh = file_mask[kFileF] | file_mask[kFileG] | file_mask[kFileH];
inline constexpr Bitboard files_abcd = files_abc | file_mask[kFileD];
inline constexpr Bitboard files_efgh = files_fgh | file_mask[kFileE];
inline constexpr Bitboard not_edge_files = not_file_a & not_file_h;
inline constexpr Bitboard inner_squares = not_edge_files & ~rank_mask[kRank1] & ~rank_mask[kRank8];
inline constexpr Bitboard dark_squares = 0xaa55aa55aa55aa55;

// Where a pawn stands after one step if it may take a second.
inline constexpr BySide<Bitboard> double_step_rank = {rank_mask[kRank6], rank_mask[kRank3]};

// Where a rook is shut in by its own king, one, two or three files from the corner.
inline constexpr BySide<std::array<Bitboard, 3>> a_corner_mask = {
    {{SetOf(A7), SetOf(A7, A8), SetOf(A7, A8, B8)}, {SetOf(A2), SetOf(A2, A1), SetOf(A2, A1, B1)}}};
inline constexpr BySide<std::array<Bitboard, 3>> h_corner_mask = {
    {{SetOf(H7), SetOf(H7, H8), SetOf(H7, H8, G8)}, {SetOf(H2), SetOf(H2, H1), SetOf(H2, H1, G1)}}};

// The files on either side: whole, and behind the square (ranks 2 to 7 only).
inline BySquare<Bitboard> adjacent_files_mask;
inline BySide<BySquare<Bitboard>> rear_adjacent_mask;

// Where an enemy pawn keeps a pawn from being passed.
inline BySide<BySquare<Bitboard>> passed_pawn_mask;

// From where a pawn that has just made a double step can be taken en passant.
inline BySquare<Bitboard> ep_neighbour_mask;

// By side and file: the two files to the right or left, on the side's sixth and seventh ranks.
inline BySide<std::array<Bitboard, 8>> flank_right_mask;
inline BySide<std::array<Bitboard, 8>> flank_left_mask;

// By the pawn's side, the side to move and its square: from where the enemy king catches it.
inline BySide<BySide<BySquare<Bitboard>>> pawn_race_square;

template <typename T>
using ByFileSet = std::array<T, 256>;

inline ByFileSet<uint8_t> file_spread_table;  // the files between the outermost two
inline ByFileSet<uint8_t> pawn_island_count;

// On how many wings (0 to 2) some pawns lie well outside the enemy's pawns, and on how many they
// reach at least nearly as far out.
enum FileSetRelation { kOutside, kReaching };
inline std::array<ByFileSet<ByFileSet<uint8_t>>, 2> pawn_file_set_tables;

void InitializeZeroMasks();
void InitializePawnMasks();  // after the attack boards
void InitializePieceMasks();

}  // namespace plovix
