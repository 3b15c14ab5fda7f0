/*
 * Reads and writes moves as text. Reading turns the text into a MovePattern in ParseMove, and
 * Resolve then accepts a candidate only if it is the single one that matches the pattern and
 * passes the caller's test. Writing goes through MoveText, where ShortestOrigin reads its own
 * spellings back through InputMove until one is unambiguous, so a change to the parser also
 * changes what is written. Functions that take the tree try moves on its board, which must hold
 * the position at `ply`; InputListedMove and IsMoveForm need no board.
 */
#include "position/move_text.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "console/print.h"
#include "position/castling.h"
#include "position/make.h"
#include "position/movegen.h"

namespace plovix {
namespace {

// What a text says about the move it names. Squares that it leaves open stay in the sets.
struct MovePattern {
  Bitboard from = ~Bitboard{0};
  Bitboard to = ~Bitboard{0};
  std::optional<Piece> piece;
  std::optional<Piece> promotion;
  bool captures = false;
  bool checks = false;

  // An open field is compared with the move's own value and so passes. A promotion of kNoPiece is
  // not open: it demands a move that does not promote. `checks` needs a board and is left to the
  // caller's test.
  bool Matches(MoveWord move) const {
    return Contains(to, To(move)) && Contains(from, From(move)) &&
           piece.value_or(Mover(move)) == Mover(move) &&
           promotion.value_or(Promotion(move)) == Promotion(move) &&
           (!captures || Captured(move) != kNoPiece);
  }

  // Whether a move of some position could match: only a pawn promotes, and to neither a pawn nor
  // a king.
  bool CanMatch() const {
    if (from == 0 || to == 0) return false;
    if (promotion.value_or(kNoPiece) == kNoPiece) return true;
    return piece.value_or(kPawn) == kPawn && *promotion >= kKnight && *promotion <= kQueen;
  }
};

constexpr bool IsFile(char c) { return c >= 'a' && c <= 'h'; }
constexpr bool IsRank(char c) { return c >= '1' && c <= '8'; }

bool StartsWithSquare(std::string_view text) {
  return text.size() >= 2 && IsFile(text[0]) && IsRank(text[1]);
}

Bitboard LeadingSquare(std::string_view text) {
  return SquareBit(SquareAt(text[0] - 'a', text[1] - '1'));
}

// Cuts the text at the first of those characters, and tells whether there was one.
bool CutAt(std::string_view& text, std::string_view characters) {
  // The characters are a set, so "!?" also cuts at "?!". Without a hit `cut` is the end and the
  // text stays whole.
  const auto cut = std::ranges::find_first_of(text, characters);
  const bool found = cut != text.end();
  text = {text.begin(), cut};
  return found;
}

// "e2e4", "e7e8q", "e7e8=Q", each with or without a check mark.
MovePattern InputMoveICS(std::string_view text) {
  MovePattern pattern;
  pattern.from = LeadingSquare(text);
  pattern.to = LeadingSquare(text.substr(2));
  std::string_view suffix = text.substr(4);
  CutAt(suffix, "+# ");
  if (suffix.starts_with('=')) suffix.remove_prefix(1);
  // The promotion is settled in every case here: "e7e8" asks for a move that does not promote,
  // "e7e8q" for the queen.
  pattern.promotion = suffix.empty() ? kNoPiece : PieceOfLetter(suffix[0]);
  // An unreadable suffix, as in "e2e4z", empties the target set, so Matches and CanMatch both
  // fail.
  if (!suffix.empty() && pattern.promotion == kNoPiece) pattern.to = 0;
  return pattern;
}

std::optional<MovePattern> ParseCastling(std::string_view text, Side side) {
  if (text.ends_with('+')) text.remove_suffix(1);
  const bool is_short = text == "O-O" || text == "o-o" || text == "0-0";
  const bool is_long = text == "O-O-O" || text == "o-o-o" || text == "0-0-0";
  if (!is_short && !is_long) return std::nullopt;
  const MoveWord move = CastlingMove(side, is_short ? kKingSide : kQueenSide);
  MovePattern pattern;
  pattern.piece = kKing;
  pattern.from = SquareBit(From(move));
  pattern.to = SquareBit(To(move));
  return pattern;
}

// What stands between the piece and its target: "b", "1", "b1" or "b1-".
std::optional<Bitboard> ParseOrigin(std::string_view text) {
  if (text.empty()) return ~Bitboard{0};
  if (text.size() == 1 && IsFile(text[0])) return file_mask[text[0] - 'a'];
  if (text.size() <= 2 && IsRank(text[0])) return rank_mask[text[0] - '1'];
  // std::ispunct is undefined for a negative value, which a plain char may hold, hence the cast.
  const bool separated = text.size() == 3 && std::ispunct(static_cast<unsigned char>(text[2])) != 0;
  if (StartsWithSquare(text) && (text.size() == 2 || separated)) return LeadingSquare(text);
  return std::nullopt;
}

// Takes the text apart from both ends; whatever is missing is left open.
std::optional<MovePattern> ParseAlgebraic(std::string_view text) {
  // The null character for an empty text is no rank, file, piece letter or 'x', so the steps below
  // need no emptiness test before take_last.
  const auto last = [&] { return text.empty() ? '\0' : text.back(); };
  const auto take_last = [&] {
    const char taken = text.back();
    text.remove_suffix(1);
    return taken;
  };
  MovePattern pattern;
  // Noted before the end is cut off: "bb5" is down to "b" when the piece is read and means a
  // bishop, while "bc3" leaves the same "b" for a pawn's file.
  const bool bishop_to_b_file = text.starts_with("bb");
  pattern.checks = CutAt(text, "+");
  if (text.empty()) return std::nullopt;

  // Without a promotion letter the field stays open, so "e8" fits all four promotions of a pawn
  // and Resolve finds it ambiguous.
  if (const size_t equals = text.find('='); equals != std::string_view::npos) {
    pattern.promotion = equals + 1 < text.size() ? PieceOfLetter(text[equals + 1]) : kNoPiece;
    if (pattern.promotion == kNoPiece) return std::nullopt;
    text = text.substr(0, equals);
  } else if (PieceOfLetter(last()) != kNoPiece) {
    pattern.promotion = PieceOfLetter(take_last());
  }
  // From the end the rank comes before the file. "Nbd2" gives rank 2, then file d, and leaves
  // "Nb"; "ed" has no rank, so its target is anywhere on the d-file.
  if (IsRank(last())) pattern.to &= rank_mask[take_last() - '1'];
  if (IsFile(last())) pattern.to &= file_mask[take_last() - 'a'];

  pattern.piece = kPawn;
  if (!text.empty() && PieceOfLetter(text[0]) != kNoPiece && (text[0] != 'b' || bishop_to_b_file)) {
    pattern.piece = PieceOfLetter(text[0]);
    text.remove_prefix(1);
  }
  if (last() == 'x') pattern.captures = take_last() == 'x';

  const std::optional<Bitboard> origin = ParseOrigin(text);
  if (!origin) return std::nullopt;
  pattern.from = *origin;
  return pattern;
}

std::optional<MovePattern> ParseMove(std::string_view text, Side side) {
  // Coordinates come first because ParseAlgebraic would take "g1f3" for a pawn move, as it has no
  // piece letter.
  if (StartsWithSquare(text) && StartsWithSquare(text.substr(2))) return InputMoveICS(text);
  CutAt(text, "#");
  if (const std::optional<MovePattern> castling = ParseCastling(text, side)) return castling;
  return ParseAlgebraic(text);
}

// The one candidate that the text names and that `fits` accepts.
template <typename Fits>
MoveWord Resolve(const MoveList& candidates, std::string_view text, Side side, Report report,
                 Fits fits) {
  CutAt(text, "!?");
  if (text.empty()) return kNoMove;
  const std::optional<MovePattern> pattern = ParseMove(text, side);
  MoveWord found = kNoMove;
  int count = 0;
  for (const MoveWord move : candidates) {
    if (pattern && pattern->Matches(move) && fits(move, *pattern)) {
      found = move;
      ++count;
    }
  }
  // With knights on b1 and f3 that can both go to d2, "Nd2" counts two and is refused rather than
  // guessed.
  if (count == 1) return found;
  if (report == Report::kErrors) {
    const char* reason = !pattern ? " (unrecognizable)" : count > 1 ? " (ambiguous)" : "";
    // A string_view need not end in a null, which %s requires, so the text is copied.
    Print(kAlways, "Illegal move%s: %s\n", reason, std::string(text).c_str());
  }
  return kNoMove;
}

// The move with as much of its from-square as `origin` holds.
std::string Spell(MoveWord move, std::string_view origin) {
  std::string text;
  if (Mover(move) != kPawn) text += san_piece_letters[Mover(move)];
  text += origin;
  if (Captured(move) != kNoPiece) text += 'x';
  text += SquareName(To(move));
  if (Promotion(move) != kNoPiece) text += {'=', san_piece_letters[Promotion(move)]};
  return text;
}

bool OutputGood(SearchTree& tree, std::string_view text, int ply, Side side) {
  return InputMove(tree, text, ply, side, Report::kSilent) != kNoMove;
}

// The least of the from-square that leaves no doubt; a capturing pawn always names its file.
std::string ShortestOrigin(SearchTree& tree, MoveWord move, int ply, Side side) {
  std::string square = SquareName(From(move));
  if (Mover(move) == kPawn) return square.substr(0, Captured(move) != kNoPiece ? 1 : 0);
  // Tried with nothing, the file, then the rank. A rival whose move would expose its king does not
  // count, because InputMove accepts only legal moves. If even the rank is ambiguous, as can
  // happen with three queens, the full square is used.
  for (const std::string& origin : {std::string(), square.substr(0, 1), square.substr(1)}) {
    if (OutputGood(tree, Spell(move, origin), ply, side)) return origin;
  }
  return square;
}

const char* CheckMark(SearchTree& tree, MoveWord move, int ply, Side side) {
  // Both tests below ask about the board after the move, so the trial must outlive them.
  const TrialMove trial(tree, ply, move, side);
  if (!InCheck(tree.pos, Enemy(side))) return "";
  return IsCheckmate(tree, TrialMove::kPlyAfter, Enemy(side)) ? "#" : "+";
}

std::string MoveText(SearchTree& tree, MoveWord move, int ply, Side side, bool long_form) {
  if (move == kNoMove) return "null";
  const char* mark = CheckMark(tree, move, ply, side);
  if (IsCastling(move))
    return std::string(WingOfCastling(move) == kKingSide ? "O-O" : "O-O-O") + mark;
  return Spell(move, long_form ? SquareName(From(move)) : ShortestOrigin(tree, move, ply, side)) +
         mark;
}

}  // namespace

std::string SquareName(Square square) {
  return {static_cast<char>('a' + FileOf(square)), static_cast<char>('1' + RankOf(square))};
}

Piece PieceOfLetter(char letter) {
  const char capital =
      letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
  // A piece's value is its index in san_piece_letters, so the two orders must agree.
  for (const Piece piece : kPieces) {
    if (san_piece_letters[piece] == capital) return piece;
  }
  return kNoPiece;
}

std::string OutputMove(SearchTree& tree, MoveWord move, int ply, Side side) {
  return MoveText(tree, move, ply, side, long_output);
}

std::string OutputSan(SearchTree& tree, MoveWord move, int ply, Side side) {
  return MoveText(tree, move, ply, side, false);
}

MoveWord InputMove(SearchTree& tree, std::string_view text, int ply, Side side, Report report) {
  // The candidates may leave the king in check, so one trial settles both legality and a "+" in
  // the text.
  const auto fits = [&](MoveWord move, const MovePattern& pattern) {
    const TrialMove trial(tree, ply, move, side);
    return !InCheck(tree.pos, side) && (!pattern.checks || InCheck(tree.pos, Enemy(side)));
  };
  return Resolve(GenerateMoves(tree, ply, side), text, side, report, fits);
}

MoveWord InputListedMove(const MoveList& legal_moves, std::string_view text, Side side) {
  // The list is legal already, and a "+" goes untested since that would need the board.
  const auto fits = [](MoveWord /*move*/, const MovePattern& /*pattern*/) { return true; };
  return Resolve(legal_moves, text, side, Report::kSilent, fits);
}

bool IsMoveForm(std::string_view text) {
  CutAt(text, "!?");
  if (text.empty()) return false;
  // The side only decides the castling squares, which CanMatch does not compare, so either would
  // do.
  const std::optional<MovePattern> pattern = ParseMove(text, kWhite);
  return pattern && pattern->CanMatch();
}

}  // namespace plovix
