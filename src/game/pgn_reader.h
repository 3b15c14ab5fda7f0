// Reads PGN game by game and move by move, passing over move numbers, glyphs, comments and
// variations. It is tolerant of bad syntax, fills the tags of pgn_tags.h, and touches no board.
//
//   while (reader.NextGame()) {
//     ... set up reader.start() ...
//     while (reader.ReadPGN() == PgnItem::kMove) ... ReadNextMove(tree, reader.text(), ...) ...
//   }
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "game/pgn_writer.h"
#include "platform/file.h"
#include "position/fen.h"

namespace plovix {

// What a word of movetext stands for. Whatever reads games reads their words this way.
enum class MovetextWord {
  kMove,    // a word that names a square, castling however spelt, or a form of a move that names
            // no square, such as "ed"; it need not be legal
  kPass,    // "--", "Z0" or "0000"
  kResult,  // "1-0", "0-1", "1/2-1/2" or "*"
  kOther,   // a move number, a glyph such as "+/-", "∞", "e.p.", "N" or "TN", or any other text
};

// The word as it stands in the line, move number and all.
MovetextWord ReadMovetextWord(std::string_view word);

enum class PgnItem {
  kMove,        // a word in the form of a move or a pass; it need not be legal
  kSuggestion,  // the first word of a comment or variation that could be a move
  kEndOfGame,   // at its result, at the next game's tags, or at the end of the input
};

enum class Suggestions : bool { kSkip, kReport };

// Whether the tags of pgn_tags.h begin each game at their initial values, so that a game has its
// own tags only, or keep what the game in progress was given and take what each game adds.
enum class TagStart : bool { kKeep, kInitial };

class PgnReader {
 public:
  // Gives the next line, or false at the end. It is called only when that line is needed.
  using LineSource = std::function<bool(std::string& line)>;

  explicit PgnReader(LineSource source, TagStart tag_start = TagStart::kKeep)
      : source_(std::move(source)), tag_start_(tag_start) {}
  // A file holds whole games, each with its own tags.
  explicit PgnReader(File& file, TagStart tag_start = TagStart::kInitial);
  PgnReader(const PgnReader&) = delete;
  PgnReader& operator=(const PgnReader&) = delete;

  // Skips what is left of this game and reads the tags of the next, which may have no tags or no
  // moves. False when the input holds no further game.
  bool NextGame();

  // The next item of this game. Once the game has ended it stays so until NextGame.
  PgnItem ReadPGN(Suggestions suggestions = Suggestions::kSkip);

  // The word just read: a move without its number, a pass as "--", a suggestion as it was written.
  const std::string& text() const { return text_; }

  // Whether the move just read is a pass.
  bool passes() const { return text_ == kNullMoveText; }

  // The N of a comment "{play N}" right behind the move just read, else 0.
  int pgn_play_value() const { return pgn_play_value_; }

  int line_number() const { return line_number_; }

  // This game's own tags, as written between their quotes.
  bool has_tags() const { return !tags_.empty(); }
  std::optional<std::string_view> Tag(std::string_view name) const;

  // The result that ended this game's moves, such as "1-0"; empty until it has been read.
  const std::string& result_mark() const { return result_mark_; }

  // The position that this game starts from: its FEN tag's, or else the normal one. Nothing when
  // the FEN tag is refused; such a game is skipped, and its tags are not taken.
  const std::optional<Setup>& start() const { return start_; }

 private:
  struct TagPair {
    std::string name;
    std::string value;
  };
  enum class Token { kTag, kMove, kSuggestion, kResult, kEndOfInput };

  Token NextToken(Suggestions suggestions);
  bool NextLine();
  std::string_view TakeWord();
  std::optional<Token> TakeMovetext();
  bool TakeTag();
  bool TakeSpan();
  void StoreTags();

  LineSource source_;
  TagStart tag_start_;
  std::string line_;
  std::string_view rest_;  // of line_
  int line_number_ = 0;
  bool input_ended_ = false;

  std::optional<Token> pending_;  // read ahead, to find where the tags or the moves end
  bool in_game_ = false;
  std::string text_;
  int pgn_play_value_ = 0;
  TagPair tag_;  // just read
  std::map<std::string, std::string, std::less<>> tags_;
  std::string result_mark_;
  std::optional<Setup> start_;
};

// Says that the word just read is no legal move, and that the rest of its game is not read.
void ReportIllegalMove(const PgnReader& reader);

// Whether the game is skipped for a FEN tag that is refused, and if so says so. Its moves would be
// played from a position that the game never had.
bool SkipsGameForItsStart(const PgnReader& reader);

// The legal move that a word names, with or without a move number before it, or kNoMove.
MoveWord ReadNextMove(SearchTree& tree, std::string_view text, int ply, Side side);

// Whether a word that is no legal move is passed over as an annotation, not taken for a wrong
// move: it names no square and is no castling, however spelt, as "Kx" or "Bad". A pass where none
// may be made, and the marks that end a game, stay what they are.
bool IsAnnotationWhenIllegal(std::string_view text);

}  // namespace plovix
