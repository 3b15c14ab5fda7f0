/*
 * Turns a position into the number of its table entry. TbIndex picks the table side, finds the
 * reflection that makes the kings canonical, and wraps it with the men in a Placement. The index
 * is a group number, for the kings and the men grouped with them, times the range of the plain
 * men, plus the plain men's own number; en passant positions come after the normal ones.
 * Numberings and calculators are fixed at compile time, but InitializeIndexTables must set the
 * offsets before an index or a range is asked for.
 */
#include "tablebases/index.h"

#include <map>
#include <utility>

#include "tablebases/numbering.h"

namespace plovix {
namespace {

// One of the eight reflections of the board: the image of each square.
using Symmetry = BySquare<uint8_t>;

constexpr int kMirrorFiles = 1, kMirrorRanks = 2, kTranspose = 4;

constexpr std::array<Symmetry, 8> kSymmetries = [] {
  std::array<Symmetry, 8> symmetries{};
  for (int steps = 0; steps < 8; ++steps) {
    for (Square square = A1; square <= H8; ++square) {
      Square image = square;
      if ((steps & kMirrorFiles) != 0) image = MirrorFile(image);
      if ((steps & kMirrorRanks) != 0) image = MirrorRank(image);
      // Transposing comes last, and SymmetryOf relies on that: steps 5 takes b1 to g1 and then to
      // a7, while the other order would give h2.
      if ((steps & kTranspose) != 0) image = SquareAt(RankOf(image), FileOf(image));
      symmetries[steps][square] = static_cast<uint8_t>(image);
    }
  }
  return symmetries;
}();

// The reflection that makes the pair of kings canonical.
const Symmetry& SymmetryOf(KingPairs pairs, Square first, Square second, bool invert) {
  int steps = FileOf(first) > kFileD ? kMirrorFiles : 0;
  if (pairs == kWithPawns) return kSymmetries[steps | (invert ? kMirrorRanks : 0)];
  if (RankOf(first) > kRank4) steps |= kMirrorRanks;
  const Square image = kSymmetries[steps][first];
  // A first king on the diagonal stays there when transposed, so the second king decides. Without
  // pawns, kings on g7 and g3 become b2 and b6, and then b2 and f2.
  const Square decider = FileOf(image) != RankOf(image) ? image : kSymmetries[steps][second];
  return kSymmetries[steps | (RankOf(decider) > FileOf(decider) ? kTranspose : 0)];
}

// A position as the table sees it.
struct Placement {
  // The placement owns neither the lists nor the reflection, so both must outlive it.
  BySide<const SquareList*> lists;
  const Symmetry& symmetry;
  Bitboard reserved = 0;  // squares that no plain man is numbered on

  Square King(Side side) const { return symmetry[(*lists[side])[FirstSlot(kKing)]]; }

  Bitboard Men(Side side, Piece piece, int count) const {
    Bitboard men = 0;
    for (int nth = 0; nth < count; ++nth) {
      men |= SquareBit(symmetry[(*lists[side])[FirstSlot(piece) + nth]]);
    }
    return men;
  }
};

// Numbers `count` like men, whose order means nothing, among the squares that they may stand on.
uint32_t NumberAmong(Bitboard squares, Bitboard men, int count) {
  // The nth lowest man adds the ways to choose n squares from those below it, so each set of men
  // gets its own number, from 0 to one less than Choose(squares, count). Men on the third and
  // sixth allowed squares give 2 + Choose(5, 2) = 12.
  uint32_t number = 0;
  for (int nth = 1; nth <= count; ++nth, men &= men - 1) {
    const Bitboard below_lowest = ~men & (men - 1);
    number += Choose(PopCnt(squares & below_lowest), nth);
  }
  return number;
}

// How many men each digit has. With that known at compile time no loop is left at run time, and
// two dozen shapes cover all the tables.
struct Shape {
  std::array<int, kMaxDigits> group;
  std::array<int, kMaxDigits> plain;
};

constexpr Shape ShapeOf(const Numbering& numbering) {
  Shape shape{};
  for (int digit = 0; digit < kMaxDigits; ++digit) {
    shape.group[digit] = numbering.group.sets[digit].count;
    shape.plain[digit] = numbering.plain.sets[digit].count;
  }
  return shape;
}

// Calls `visit` with each set, the squares of its men and their number.
template <std::array<int, kMaxDigits> counts, int digit = 0, typename Visit>
void ForSets(const Digits& digits, const Placement& placed, Visit visit) {
  // The first digit without men ends the recursion, so the used digits must come first.
  if constexpr (counts[digit] > 0) {
    const LikeMen& set = digits.sets[digit];
    visit(set, placed.Men(set.owner, set.piece, counts[digit]), counts[digit]);
    if constexpr (digit + 1 < kMaxDigits) ForSets<counts, digit + 1>(digits, placed, visit);
  }
}

template <Shape shape>
uint32_t GroupNumber(const Numbering& numbering, const OffsetTable& offsets,
                     const Placement& placed) {
  // Group squares are tabulated for pawns that move up, so a flipped numbering turns kings and men
  // over. Files stay the same, which keeps the first king on the queen side.
  const Side view = numbering.flipped ? kBlack : kWhite;
  const Square first = Relative(view, placed.King(numbering.mover));
  const Square second = Relative(view, placed.King(Enemy(numbering.mover)));
  uint32_t number = 0;
  ForSets<shape.group>(numbering.group, placed, [&](const LikeMen& set, Bitboard men, int count) {
    const Bitboard squares = GroupSquares(numbering.TypeOf(set), first, second);
    // Each set is a digit whose base is the factor that MakeOffsetTable used, so the number stays
    // below the placements of this pair of kings. With bases 57 and 60, digits 3 and 5 give 3 * 60
    // + 5 = 185.
    number = number * Choose(PopCnt(squares), count) +
             NumberAmong(squares, numbering.flipped ? __builtin_bswap64(men) : men, count);
  });
  return offsets[kk_index[numbering.pairs][first][second]] + number;
}

template <Shape shape>
uint32_t PlainNumber(const Numbering& numbering, const Placement& placed) {
  // Pawns give up only reserved squares and those of other pawns, not those of kings or pieces. In
  // a legal position the size of each set's choice therefore does not depend on where the men
  // stand, as the fixed weights require.
  Bitboard pawn_squares = kPawnSquares & ~placed.reserved;
  Bitboard piece_squares = ~(SetOf(placed.King(kWhite), placed.King(kBlack)) | placed.reserved);
  const auto occupy = [&](const LikeMen& set, Bitboard men, int /*count*/) {
    piece_squares &= ~men;
    pawn_squares &= set.piece == kPawn ? ~men : pawn_squares;
  };
  ForSets<shape.group>(numbering.group, placed, occupy);
  ForSets<shape.plain>(numbering.plain, placed, [&](const LikeMen& set, Bitboard men, int) {
    piece_squares &= set.piece == kPawn ? ~men : piece_squares;
  });
  uint32_t number = 0;
  ForSets<shape.plain>(numbering.plain, placed, [&](const LikeMen& set, Bitboard men, int count) {
    const Bitboard squares = set.piece == kPawn ? pawn_squares : piece_squares;
    number += set.weight * NumberAmong(squares, men, count);
    // The next set has fewer squares: if two different single pieces are the only men besides the
    // kings, they have 62 and then 61.
    occupy(set, men, count);
  });
  return number;
}

template <Shape shape>
[[gnu::flatten]] uint64_t IndCalc(const Numbering& numbering, const OffsetTable& offsets,
                                  const Placement& placed) {
  // Widened before the multiplication, as the product may not fit 32 bits.
  return uint64_t{GroupNumber<shape>(numbering, offsets, placed)} * numbering.plain_range +
         PlainNumber<shape>(numbering, placed);
}

// The normal positions of a table side, or its en passant positions.
struct TablePart {
  Numbering numbering;
  uint64_t (*calculate)(const Numbering&, const OffsetTable&, const Placement&) = nullptr;
  const OffsetTable* offsets = nullptr;

  bool Exists() const { return calculate != nullptr; }
  uint64_t Index(const Placement& placed) const { return calculate(numbering, *offsets, placed); }
  uint64_t Range() const {
    return Exists() ? uint64_t{offsets->back()} * numbering.plain_range : 0;
  }
};

struct TableSide {
  TablePart normal;
  TablePart en_passant;
};

template <int row, Side mover>
constexpr TableSide MakeTableSide() {
  constexpr Material kMaterial = MaterialOf(tb_catalogue[row]);
  constexpr Numbering kNormal = NormalNumbering(kMaterial, mover);
  TableSide table{{kNormal, IndCalc<ShapeOf(kNormal)>}, {}};
  if constexpr (HasEnPassantPart(kMaterial)) {
    constexpr Numbering kEnPassant = EnPassantNumbering(kMaterial, mover);
    table.en_passant = {kEnPassant, IndCalc<ShapeOf(kEnPassant)>};
  }
  return table;
}

template <int... rows>
constexpr auto MakeTableSides(std::integer_sequence<int, rows...> /*rows*/) {
  return std::array<BySide<TableSide>, kTbRows>{
      {{MakeTableSide<rows, kBlack>(), MakeTableSide<rows, kWhite>()}...}};
}

// By row and mover.
constinit auto table_sides = MakeTableSides(std::make_integer_sequence<int, kTbRows>());

// Many tables have the same group, and share its offsets.
void FindOffsets(TablePart& part) {
  // Map nodes do not move when others are added, so the pointers kept in the parts stay valid.
  static std::map<std::pair<KingPairs, ByPiece<uint8_t>>, OffsetTable> tables;
  const Numbering& numbering = part.numbering;
  ByPiece<uint8_t> counts{};
  for (const LikeMen& set : numbering.group) counts[numbering.TypeOf(set)] = set.count;
  OffsetTable& offsets = tables[{numbering.pairs, counts}];
  if (offsets.empty()) offsets = MakeOffsetTable(numbering.pairs, counts);
  part.offsets = &offsets;
}

// The captures towards the a-file and then those towards the h-file, each by its file.
constexpr int kCapturesEachWay = 7;
constexpr int kEnPassantCodes = 2 * kCapturesEachWay;

// Moves the pawn to the last pawn slot instead of deleting it, so that the others fill the first
// ones: a2, b5, c4 without b5 becomes a2, c4, b5. The slots hold squares of the board, while
// `pawn` is already reflected.
SquareList WithoutPawn(const Placement& placed, Side side, Square pawn) {
  SquareList list = *placed.lists[side];
  for (int slot = FirstSlot(kPawn); slot + 1 < FirstSlot(kKnight); ++slot) {
    if (placed.symmetry[list[slot]] == pawn) std::swap(list[slot], list[slot + 1]);
  }
  return list;
}

uint64_t EnPassantIndex(const TableSide& table, const Placement& placed, Square target) {
  const Side mover = table.normal.numbering.mover;
  // All pawn slots are read, used or not. An unused one holds 0, which a reflection takes to a
  // corner, and no pawn captures en passant from there.
  const Bitboard capturers =
      placed.Men(mover, kPawn, kSlotsPerKind) & PawnAttacks(Enemy(mover), SquareBit(target));
  if (capturers == 0) return table.normal.Index(placed);

  // If two pawns can capture, the one on the lower square is taken and the other is numbered as an
  // ordinary pawn.
  const Square capturer = LSB(capturers);
  const Square victim = target - Forward(mover);
  const SquareList white = WithoutPawn(placed, kWhite, mover == kWhite ? capturer : victim);
  const SquareList black = WithoutPawn(placed, kBlack, mover == kBlack ? capturer : victim);
  // No other man can stand on the squares of the two pawns, on the target, or where the victim
  // came from, so all four are left out of the plain numbering.
  const Placement rest{
      {&black, &white}, placed.symmetry, SetOf(capturer, victim, target, target + Forward(mover))};
  // Captures towards the a-file land on files a to g and have codes 0 to 6; those towards the
  // h-file start from these files and have 7 to 13. From e5 to d6 is 3, from d5 to e6 is 10.
  const int code =
      FileOf(capturer) > FileOf(target) ? FileOf(target) : kCapturesEachWay + FileOf(capturer);
  return table.normal.Range() + table.en_passant.Index(rest) * kEnPassantCodes + code;
}

const TableSide& TableSideOf(int row, TbSide side) {
  return table_sides[row][tb_catalogue[row].StoredSide(side) == kWhiteToMove ? kWhite : kBlack];
}

}  // namespace

SquareList SquareListOf(const Position& pos, Side side) {
  SquareList list{};
  for (const Piece piece : kPieces) {
    int slot = FirstSlot(piece);
    for (const Square square : Squares(pos.bitboards[side][piece])) list[slot++] = square;
  }
  return list;
}

void InitializeIndexTables() {
  VInitEnumerations();
  for (BySide<TableSide>& sides : table_sides) {
    for (TableSide& table : sides) {
      FindOffsets(table.normal);
      FindOffsets(table.en_passant);
    }
  }
}

uint64_t TbIndex(int row, TbSide side, const SquareList& white, const SquareList& black,
                 Square en_passant, bool invert) {
  BySide<const SquareList*> lists = {&black, &white};
  // Black's move in a symmetric table is White's move on the board turned over.
  if (side != tb_catalogue[row].StoredSide(side)) {
    std::swap(lists[kWhite], lists[kBlack]);
    invert = !invert;
  }
  const TableSide& table = TableSideOf(row, side);
  const Numbering& numbering = table.normal.numbering;
  const Square first = (*lists[numbering.mover])[FirstSlot(kKing)];
  const Square second = (*lists[Enemy(numbering.mover)])[FirstSlot(kKing)];
  const Placement placed{lists, SymmetryOf(numbering.pairs, first, second, invert)};
  if (en_passant == kNoEnPassant || !table.en_passant.Exists()) return table.normal.Index(placed);
  return EnPassantIndex(table, placed, placed.symmetry[en_passant]);
}

uint64_t TbIndexRange(int row, TbSide side) {
  const TableSide& table = TableSideOf(row, side);
  // An en passant placement takes 14 entries, one for each code; a part that does not exist has
  // range 0.
  return table.normal.Range() + table.en_passant.Range() * kEnPassantCodes;
}

}  // namespace plovix
