/*
 * Builds boards and tables as text, row by row from rank 8 down, and passes them to the console or
 * the log. ChessBoardText makes the one board drawing, which the display and log functions share,
 * while weights go through RowOfNumbers in either shape.
 */
#include "console/diagram.h"

#include "console/format.h"
#include "console/print.h"

namespace plovix {
namespace {

// An empty square gets a dot when rank and file add up to an even number, as on a1 with 0 + 0. The
// sign of the code picks the brackets, so a pawn is "-P-" or "<P>"; the blank at the front of the
// letters makes P number 1.
std::string CellText(int code, Square square) {
  if (code == 0) return (RankOf(square) + FileOf(square)) % 2 == 0 ? " . " : "   ";
  return Format(code > 0 ? "-%c-" : "<%c>", " PNBRQK"[PieceOfCode(code)]);
}

std::string RankOfBits(Bitboard set, int rank) {
  std::string text;
  for (int file = kFileH; file >= kFileA; --file) {
    text += (set >> SquareAt(file, rank) & 1) != 0 ? "X " : "- ";
  }
  return text;
}

std::string RowOfNumbers(std::span<const int> items) {
  std::string text = "    ";
  for (const int item : items) text += Format("%3d ", item);
  return text;
}

// The test for tens comes first, so 120 items go in tens although 120 % 16 is 8. 24 items make
// three lines of 8, and 64 make four of 16.
size_t ItemsPerLine(size_t count) {
  if (count % 10 == 0) return 10;
  return count % 16 == 8 ? 8 : 16;
}

}  // namespace

std::string ChessBoardText(const Position& pos) {
  const std::string rule = "       +---+---+---+---+---+---+---+---+\n";
  std::string text = "\n" + rule;
  for (int rank = kRank8; rank >= kRank1; --rank) {
    text += Format("   %2d  ", rank + 1);
    for (int file = kFileA; file <= kFileH; ++file) {
      text += "|" + CellText(pos.board[SquareAt(file, rank)], SquareAt(file, rank));
    }
    text += "|\n" + rule;
  }
  return text + "         a   b   c   d   e   f   g   h\n\n";
}

void DisplayChessBoard(const Position& pos) { WriteText(ChessBoardText(pos)); }

void LogChessBoard(const Position& pos) {
  // Tested first so that no board is drawn when there is no log.
  if (log_file) Log("%s", ChessBoardText(pos).c_str());
}

void DisplayChessMove(const char* title, MoveWord move) {
  Print(kAlways, "%s  piece=%d, from=%d, to=%d, captured=%d, promote=%d\n", title, Mover(move),
        From(move), To(move), Captured(move), Promotion(move));
}

void Display2BitBoards(Bitboard left, Bitboard right) {
  for (int rank = kRank8; rank >= kRank1; --rank) {
    WriteText(RankOfBits(left, rank) + "    " + RankOfBits(right, rank) + "\n");
  }
}

void DisplayArray(std::span<const int> items, ArrayShape shape) {
  if (shape == ArrayShape::kBoard) {
    for (int rank = kRank8; rank >= kRank1; --rank) {
      // A board needs all 64 items, as subspan does not check its range.
      Write("%s | %d\n", RowOfNumbers(items.subspan(SquareAt(kFileA, rank), 8)).c_str(), rank + 1);
    }
    Write("    ---------------------------------\n      a   b   c   d   e   f   g   h\n");
    return;
  }
  const size_t per_line = ItemsPerLine(items.size());
  for (size_t first = 0; first < items.size(); first += per_line) {
    // The last line may be shorter: 18 items give one of 16 and one of 2.
    WriteText(RowOfNumbers(items.subspan(first, std::min(per_line, items.size() - first))) + "\n");
  }
}

}  // namespace plovix
