/*
 * Reads FEN words into a Setup and writes a Setup back as FEN. ParseFen passes each word to a
 * FenReader, whose readers share one setup and one string of faults. If that string stays empty,
 * SetChessBitBoards derives bitboards, counts and keys from the board, and InvalidPosition then
 * judges the position by those derived fields. The tables of keys.h and the pawn masks must be
 * filled before a position is parsed, as both are read on the way.
 */
#include "position/fen.h"

#include "console/format.h"
#include "console/print.h"
#include "position/castling.h"
#include "position/keys.h"
#include "position/masks.h"

namespace plovix {
namespace {

// By board code, from the black king to the white; a star is an empty square.
constexpr std::string_view kManLetters = "kqrbnp*PNBRQK";
// By side, then by wing: the place of a letter in its string is the number of the wing, for
// reading and for writing.
constexpr BySide<std::string_view> kCastlingLetters = {"kq", "KQ"};

// Each reader fills in its field, and adds what is wrong with it to `faults`.
struct FenReader {
  Setup setup{};
  std::string faults;

  void ReadPlacement(std::string_view word);
  void ReadSide(std::string_view word);
  void ReadCastling(std::string_view word);
  void ReadEnPassant(std::string_view word);
  void CheckCastlingRights();
};

// Squares that the word does not reach stay empty, since the setup starts zeroed. A character that
// is neither a man, a star, a digit from 1 to 8 nor a slash ends the reading without adding a
// fault, and so does a ninth rank.
void FenReader::ReadPlacement(std::string_view word) {
  int rank = kRank8;
  int file = kFileA;
  for (const char c : word) {
    if (c == '/') {
      if (--rank < kRank1) return;
      file = kFileA;
      continue;
    }
    // The index less kKing is the board code: 'N' at 8 gives 2, 'n' at 4 gives -2, and a star at 6
    // gives 0, one empty square.
    const size_t man = kManLetters.find(c);
    const bool is_gap = c >= '1' && c <= '8';
    if (man == std::string_view::npos && !is_gap) return;
    const int width = is_gap ? c - '0' : 1;
    // Tested before the board is written, so that a rank cannot spill into the next: a 7 followed
    // by a 2 would make 9.
    if (file + width > 8) {
      faults += "more than 8 squares on one rank\n";
      return;
    }
    if (!is_gap) setup.pos.board[SquareAt(file, rank)] = static_cast<int8_t>(man - kKing);
    file += width;
  }
}

void FenReader::ReadSide(std::string_view word) {
  setup.to_move = word.starts_with('w') ? kWhite : kBlack;
  if (!word.starts_with('w') && !word.starts_with('b')) faults += "side to move is bad\n";
}

// Rights are or-ed in, so a repeated letter changes nothing. An empty word leaves no rights, and a
// word that starts with a dash raises no fault.
void FenReader::ReadCastling(std::string_view word) {
  for (const char c : word) {
    // Lower case letters have the higher character codes, so this one comparison picks the side.
    const Side side = c >= 'a' ? kBlack : kWhite;
    if (const size_t wing = kCastlingLetters[side].find(c); wing != std::string_view::npos) {
      setup.state.castle[side] |= CastlingRight(static_cast<Wing>(wing));
    } else if (!word.starts_with('-')) {
      faults += "castling status is bad.\n";
    }
  }
}

// Needs the placement and the side to move, so it has to run after their readers.
void FenReader::ReadEnPassant(std::string_view word) {
  if (word.empty() || word.starts_with('-')) return;
  if (word.size() < 2 || word[0] < 'a' || word[0] > 'h' || word[1] < '1' || word[1] > '8') {
    faults += "enpassant status is bad.\n";
    return;
  }
  const Board& board = setup.pos.board;
  const Square square = SquareAt(word[0] - 'a', word[1] - '1');
  // Rank 3 can only be the square that a white pawn skipped. Every other rank is put down to
  // Black, and the rank test below then refuses all but rank 6.
  const Side stepper = RankOf(square) == kRank3 ? kWhite : kBlack;
  const Square pawn = square + Forward(stepper);
  // For e3 this asks for a white pawn on e4 and for e3 and e2 to be empty. The rank test has to
  // come first: for a square on rank 1 the supposed pawn would lie off the board, and its entry
  // must not be read.
  if (RelativeRank(stepper, RankOf(square)) != kRank3 || board[pawn] != PieceCode(stepper, kPawn) ||
      board[square] != 0 || board[square - Forward(stepper)] != 0) {
    faults += "enpassant status is bad (must be on 3rd/6th rank only.\n";
    return;
  }
  // As after a move, the square is kept only where a pawn can capture.
  if (setup.to_move == stepper) return;
  // With e3 given and Black to move, the square is kept if a black pawn stands on d4 or f4.
  // Otherwise the field stays 0, which is no fault.
  for (const Square neighbour : Squares(ep_neighbour_mask[pawn])) {
    if (board[neighbour] == PieceCode(setup.to_move, kPawn)) {
      setup.state.enpassant = static_cast<uint8_t>(square);
    }
  }
}

// Compares the rights with the board, so it runs after both are read. It stops at the first
// mismatch, so that the message appears once.
void FenReader::CheckCastlingRights() {
  for (const Side side : kSides) {
    for (const Wing wing : kWings) {
      if (HasCastlingRight(setup.state, side, wing) &&
          !AtCastlingHomes(setup.pos.board, side, wing)) {
        faults += "ERROR-- castling status does not match board position\n";
        return;
      }
    }
  }
}

// Reads the derived fields, not the board, so SetChessBitBoards must have run. Each fault adds its
// own line, and an empty string means that none was found.
std::string MaterialFaults(const Position& pos, Side side) {
  const int pawns = TotalPawns(pos, side);
  const int kings = PopCnt(King(pos, side));
  const Bitboard back_ranks = rank_mask[kRank1] | rank_mask[kRank8];
  std::string faults;
  const auto refuse_if = [&](bool fault, const char* before, const char* after) {
    const char* colour = side == kWhite ? "white" : "black";
    if (fault) faults += Format("illegal position, %s%s %s\n", before, colour, after);
  };
  refuse_if(pawns > 8, "too many ", "pawns");
  // A knight beyond the first two must have cost a pawn: 3 knights with 7 pawns make 10 and pass,
  // with 8 pawns they make 11 and do not.
  refuse_if(TotalKnights(pos, side) + pawns > 10, "too many ", "knights");
  refuse_if(TotalBishops(pos, side) + pawns > 10, "too many ", "bishops");
  refuse_if(TotalRooks(pos, side) + pawns > 10, "too many ", "rooks");
  refuse_if(TotalQueens(pos, side) + pawns > 10, "too many ", "queens");
  refuse_if(kings == 0, "no ", "king");
  refuse_if(kings > 1, "too many ", "kings");
  // Kings are taken out of the count, so that a spare king is reported only by the test for kings.
  refuse_if(PopCnt(Men(pos, side)) - kings > 15, "too many ", "pieces");
  refuse_if((Pawns(pos, side) & back_ranks) != 0, "", "pawns on first/eighth rank(s)");
  return faults;
}

// Adds to whatever the position holds, so the fields must start at zero. These are the fields that
// making a move updates step by step, and both ways must come to the same values. The kNoPiece
// bitboard collects all men of the side.
void AddMan(Position& pos, Side side, Piece piece, Square square) {
  pos.bitboards[side][piece] |= SquareBit(square);
  pos.bitboards[side][kNoPiece] |= SquareBit(square);
  if (piece == kRook || piece == kQueen) pos.rooks_queens |= SquareBit(square);
  if (piece == kBishop || piece == kQueen) pos.bishops_queens |= SquareBit(square);
  if (piece == kKing) pos.king_square[side] = square;
  if (piece != kKing && piece != kPawn) pos.piece_units[side] += piece_material_units[piece];
  pos.material_evaluation += SeenBy(side, piece_values[piece]);
  ++pos.piece_count[side][piece];
  ++pos.TotalAllPieces;
}

std::string OrDash(const std::string& field) { return field.empty() ? "-" : field; }

}  // namespace

// Faults in the words end the work before anything is derived from the board. `report` decides
// only whether faults are printed; the result is the same either way.
std::optional<Setup> ParseFen(const Words& words, Report report) {
  FenReader reader;
  reader.ReadPlacement(words[0]);
  reader.ReadSide(words[1]);
  reader.ReadCastling(words[2]);
  reader.ReadEnPassant(words[3]);
  reader.CheckCastlingRights();
  if (!reader.faults.empty()) {
    if (report == Report::kErrors) WriteText(reader.faults);
    return std::nullopt;
  }
  Setup& setup = reader.setup;
  SetChessBitBoards(setup.pos, setup.state);
  if (InvalidPosition(setup.pos, setup.to_move, report)) return std::nullopt;
  return setup;
}

// The setup is built at the first call and kept. Its keys come from the random tables as they
// stand at that moment, so InitializeRandomHash must have run before.
const Setup& StartPosition() {
  // Its material is level, so it holds under any piece values.
  static const Setup start = *ParseFen(ReadParse(kStartFen), Report::kSilent);
  return start;
}

// Old keys stay in the repetition lists, but with both counts at 0 they are out of use and get
// overwritten. The side to move has no place in the tree, so the caller must keep it.
void LoadSetup(SearchTree& tree, const Setup& setup) {
  tree.pos = setup.pos;
  tree.ply_state[0] = setup.state;
  tree.repetition_index = {0, 0};
}

// The board is set aside while all else is zeroed, because AddMan only adds to the fields. The
// state serves for the hash key alone, which covers castling rights and the en passant square.
void SetChessBitBoards(Position& pos, PlyState state) {
  const Board board = pos.board;
  pos = {};
  pos.board = board;
  for (Square square = A1; square <= H8; ++square) {
    const int code = board[square];
    if (code != 0) AddMan(pos, code > 0 ? kWhite : kBlack, PieceOfCode(code), square);
  }
  pos.hash_key = ComputeHashKey(board, state);
  pos.pawn_hash_key = ComputePawnHashKey(board);
}

bool InvalidPosition(const Position& pos, Side to_move, Report report) {
  std::string faults = MaterialFaults(pos, kWhite) + MaterialFaults(pos, kBlack);
  // Asked only once the material is in order, since the king's square means something only when
  // there is exactly one king.
  if (faults.empty() && InCheck(pos, Enemy(to_move))) {
    faults = "ERROR side not on move is in check!\n";
  }
  if (!faults.empty() && report == Report::kErrors) Print(kAlways, "%s", faults.c_str());
  return !faults.empty();
}

// The reverse of ReadPlacement. An empty square raises the digit at the end of the text or starts
// a new one at 1, so e4 alone on its rank gives 4P3. The slash after a rank ends the run, so no
// digit passes 8.
std::string FenPlacement(const Board& board) {
  std::string text;
  for (int rank = kRank8; rank >= kRank1; --rank) {
    for (int file = kFileA; file <= kFileH; ++file) {
      if (const int code = board[SquareAt(file, rank)]; code != 0) {
        text += kManLetters[code + kKing];
      } else if (!text.empty() && IsDigit(text.back())) {
        ++text.back();
      } else {
        text += '1';
      }
    }
    if (rank != kRank1) text += '/';
  }
  return text;
}

std::string FenCastling(PlyState state) {
  std::string text;
  for (const Side side : kSides) {
    for (const Wing wing : kWings) {
      if (HasCastlingRight(state, side, wing)) text += kCastlingLetters[side][wing];
    }
  }
  return text;
}

// 0 can stand for no square because it is A1, where no en passant capture can take place.
std::string FenEnPassant(PlyState state) {
  return state.enpassant != 0 ? SquareName(state.enpassant) : "";
}

// The move number comes from the caller, as a Setup holds none.
std::string FenText(const Setup& setup, int move_number) {
  return Format("%s %c %s %s %d %d", FenPlacement(setup.pos.board).c_str(),
                setup.to_move == kWhite ? 'w' : 'b', OrDash(FenCastling(setup.state)).c_str(),
                OrDash(FenEnPassant(setup.state)).c_str(), setup.state.fifty_move_count,
                move_number);
}

}  // namespace plovix
