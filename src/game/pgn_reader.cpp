#include "game/pgn_reader.h"

#include <algorithm>
#include <array>
#include <utility>

#include "console/print.h"
#include "console/traded_work.h"
#include "console/words.h"
#include "game/pgn_tags.h"
#include "position/move_text.h"

namespace plovix {
namespace {

// A comment or variation this long has most likely lost its closing mark.
constexpr int kMaxSpanLines = 100;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct TagField {
  std::string_view name;
  std::string* value;
};

constexpr TagField kTagFields[] = {
    {"Event", &pgn_event}, {"Site", &pgn_site},          {"Round", &pgn_round},
    {"Date", &pgn_date},   {"WhiteElo", &pgn_white_elo}, {"White", &pgn_white},
    {"Black", &pgn_black}, {"BlackElo", &pgn_black_elo}, {"Result", &pgn_result},
};

constexpr bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// The characters that end a word even without a blank before them.
constexpr std::array<bool, 256> kEndsWord = [] {
  std::array<bool, 256> ends{};
  for (int c = 0; c <= ' '; ++c) ends[c] = true;
  for (const unsigned char c : std::string_view("{}()[];$*")) ends[c] = true;
  return ends;
}();

std::string_view WithoutBlanks(std::string_view text) {
  return {std::ranges::find_if_not(text, IsBlank), text.end()};
}

// The text behind the first such character; empty if there is none.
std::string_view Behind(std::string_view text, char c) {
  const size_t at = text.find(c);
  return at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
}

// The pass that UCI writes.
constexpr std::string_view kZeroPass = "0000";

constexpr bool IsCircle(char c) { return c == 'O' || c == 'o' || c == '0'; }

// Castling, or what can only be meant for it, such as "OO", "0-O" or "O-0-0": two or three circles
// and the dashes between them, with a check mark or a glyph behind. A wrong one is a wrong move,
// not an annotation, since passing over it would give the next moves to the wrong side.
bool IsCastling(std::string_view word) {
  const std::string_view marks = word.substr(0, word.find_first_of("+#!?"));
  const auto circles = std::ranges::count_if(marks, IsCircle);
  // Zeros alone are a number.
  return !marks.empty() && IsCircle(marks[0]) &&
         marks.find_first_not_of("Oo0-") == std::string_view::npos &&
         (circles == 2 || circles == 3) && marks.find_first_not_of('0') != std::string_view::npos;
}

// The digits and dots in front. Castling written with zeros is no part of them, and neither is a
// pass "0000" that the word begins with or a dot comes before.
std::string_view WithoutMoveNumber(std::string_view word) {
  bool may_pass = true;
  while (!word.empty() && (IsDigit(word[0]) || word[0] == '.') && !IsCastling(word) &&
         !(may_pass && word == kZeroPass)) {
    may_pass = word[0] == '.';
    word.remove_prefix(1);
  }
  return word;
}

bool CouldBeMove(std::string_view word) {
  return !word.empty() && (IsLetter(word[0]) || IsCastling(word));
}

// Glyphs of letters. "N" for a novelty is also how the move parser reads a pawn that promotes to a
// knight, but as a glyph it is far more common. Other glyphs hold no letter at all.
bool IsLetterGlyph(std::string_view word) {
  constexpr std::string_view kLetterGlyphs[] = {"e.p.", "ep", "N"};
  return std::ranges::count(kLetterGlyphs, word) != 0;
}

// A comment or variation suggests its first word that begins as a move does, glyphs passed over,
// whether or not it reads as a move: the words after it are mostly prose, whose moves seldom belong
// to this position.
bool BeginsLikeMove(std::string_view word) {
  const std::string_view move = WithoutMoveNumber(word);
  return CouldBeMove(move) && !IsLetterGlyph(move);
}

// A file letter and a rank digit, anywhere in the word.
bool NamesSquare(std::string_view word) {
  const auto square = [](char file, char rank) {
    return file >= 'a' && file <= 'h' && rank >= '1' && rank <= '8';
  };
  return std::ranges::adjacent_find(word, square) != word.end();
}

// Readers stop at these, so they come to them as moves do.
bool IsEndMark(std::string_view word) { return word == "exit" || word == "end"; }

// A word that names a square is meant as a move, legal or not, and so is castling. One that names
// neither is a move only in a form that the move parser takes, such as "ed"; otherwise it is an
// annotation, such as "TN", "RR" or "D".
bool IsMoveWord(std::string_view word) {
  if (!BeginsLikeMove(word)) return false;
  return NamesSquare(word) || IsCastling(word) || IsMoveForm(word) || IsEndMark(word);
}

// "--", "Z0" and "0000", which several programs write for a pass.
bool IsPass(std::string_view word) {
  return word == kNullMoveText || word == "Z0" || word == kZeroPass;
}

int PlayValue(std::string_view behind_move) {
  constexpr std::string_view kPlay = "play";
  const std::string_view text = WithoutBlanks(behind_move);
  if (!text.starts_with('{')) return 0;
  const size_t end = text.find('}');
  if (end == std::string_view::npos) return 0;
  const std::string_view comment = text.substr(0, end);
  const size_t at = comment.find(kPlay);
  return at == std::string_view::npos ? 0 : ToInt(std::string(comment.substr(at + kPlay.size())));
}

// Where a quoted value ends. Backslashes escape, unless that would leave the value open.
size_t ClosingQuote(std::string_view text) {
  for (size_t i = 0; i < text.size(); i += text[i] == '\\' ? 2 : 1) {
    if (text[i] == '"') return i;
  }
  return text.find('"');
}

// Cut to length, and never in the middle of an escape.
std::string_view FittedTag(std::string_view value) {
  value = value.substr(0, kMaxTagLength);
  const size_t backslashes = value.size() - (value.find_last_not_of('\\') + 1);
  return value.substr(0, value.size() - backslashes % 2);
}

// How deep the reader stands in comments, variations and bracketed text.
struct Nesting {
  int comments = 0;
  int variations = 0;
  int brackets = 0;

  bool IsOpen() const { return comments + variations + brackets > 0; }

  // False if the character is none of the six marks.
  bool Count(char c) {
    const bool opens = c == '{' || c == '(' || c == '[';
    if (!opens && c != '}' && c != ')' && c != ']') return false;
    int& depth = c == '{' || c == '}' ? comments : c == '(' || c == ')' ? variations : brackets;
    if (&depth == &comments || comments == 0) depth = std::max(depth + (opens ? 1 : -1), 0);
    return true;
  }
};

}  // namespace

// A file without line feeds is not held whole: it is cut behind a tag, where that does no harm.
PgnReader::PgnReader(File& file, TagStart tag_start)
    : source_([&file](std::string& line) { return file.ReadLine(line, "\"]"); }),
      tag_start_(tag_start) {}

bool PgnReader::NextGame() {
  while (ReadPGN() != PgnItem::kEndOfGame) continue;
  tags_.clear();
  result_mark_.clear();
  Token token = NextToken(Suggestions::kSkip);
  // A second Event tag opens another game: the first had neither moves nor a result.
  while (token == Token::kTag && !(tag_.name == "Event" && Tag("Event"))) {
    tags_[tag_.name] = tag_.value;
    token = NextToken(Suggestions::kSkip);
  }
  pending_ = token;
  const std::optional<std::string_view> fen = Tag("FEN");
  start_ = fen ? ParseFen(ReadParse(*fen), Report::kSilent) : StartPosition();
  in_game_ = has_tags() || token != Token::kEndOfInput;
  if (in_game_ && start_) StoreTags();
  return in_game_;
}

PgnItem PgnReader::ReadPGN(Suggestions suggestions) {
  if (!in_game_) return PgnItem::kEndOfGame;
  const Token token = NextToken(suggestions);
  if (token == Token::kMove) return PgnItem::kMove;
  if (token == Token::kSuggestion) return PgnItem::kSuggestion;
  if (token == Token::kTag) pending_ = token;
  in_game_ = false;
  return PgnItem::kEndOfGame;
}

std::optional<std::string_view> PgnReader::Tag(std::string_view name) const {
  const auto tag = tags_.find(name);
  if (tag == tags_.end()) return std::nullopt;
  return tag->second;
}

PgnReader::Token PgnReader::NextToken(Suggestions suggestions) {
  if (const std::optional<Token> token = std::exchange(pending_, std::nullopt)) return *token;
  pgn_play_value_ = 0;
  while (true) {
    rest_ = WithoutBlanks(rest_);
    if (rest_.empty() || rest_[0] == ';') {
      if (!NextLine()) return Token::kEndOfInput;
      if (rest_.starts_with('%')) rest_ = {};
    } else if (rest_[0] == '[') {
      if (TakeTag()) return Token::kTag;
    } else if (rest_[0] == '{' || rest_[0] == '(') {
      if (TakeSpan() && suggestions == Suggestions::kReport) return Token::kSuggestion;
    } else if (const std::optional<Token> token = TakeMovetext()) {
      return *token;
    }
  }
}

bool PgnReader::NextLine() {
  rest_ = {};
  // What files from outside start stops here too once it is over, as a file of long comments
  // would have a line printed for each.
  input_ended_ = input_ended_ || TradedWorkIsOver() || !source_(line_);
  if (input_ended_) return false;
  ++line_number_;
  rest_ = line_;
  if (rest_.starts_with(kByteOrderMark)) rest_.remove_prefix(kByteOrderMark.size());
  return true;
}

// A glyph is a word; any other mark is a word by itself.
std::string_view PgnReader::TakeWord() {
  const auto ends_word = [](unsigned char c) { return kEndsWord[c]; };
  const bool alone = ends_word(rest_[0]) && rest_[0] != '$';
  const auto* const second = std::next(rest_.begin());
  const std::string_view word(rest_.begin(),
                              alone ? second : std::find_if(second, rest_.end(), ends_word));
  rest_.remove_prefix(word.size());
  return word;
}

std::optional<PgnReader::Token> PgnReader::TakeMovetext() {
  const std::string_view word = TakeWord();
  switch (ReadMovetextWord(word)) {
    case MovetextWord::kMove:
    case MovetextWord::kPass:
      break;
    case MovetextWord::kResult:
      result_mark_ = word;
      return Token::kResult;
    case MovetextWord::kOther:
      return std::nullopt;
  }
  const std::string_view move = WithoutMoveNumber(word);
  text_ = IsPass(move) ? kNullMoveText : move;
  pgn_play_value_ = PlayValue(rest_);
  return Token::kMove;
}

// Takes bracketed text, and tells whether it was a name with a quoted value.
bool PgnReader::TakeTag() {
  const size_t quote = rest_.find_first_of("\"]");
  if (quote == std::string_view::npos || rest_[quote] != '"') {
    rest_ = Behind(rest_, ']');
    return false;
  }
  const std::string_view name = WithoutBlanks(rest_.substr(1, quote - 1));
  const std::string_view value = rest_.substr(quote + 1);
  const size_t length = ClosingQuote(value);
  if (length == std::string_view::npos) {
    rest_ = Behind(rest_, ']');
    return false;
  }
  tag_.name.assign(name.begin(), std::ranges::find_if(name, IsBlank));
  tag_.value = value.substr(0, length);
  rest_ = Behind(value.substr(length), ']');
  return true;
}

// Takes a comment or variation with all that is nested in it, and tells whether it suggests a move.
bool PgnReader::TakeSpan() {
  const int first_line = line_number_;
  Nesting nesting;
  bool suggests = false;
  do {
    rest_ = WithoutBlanks(rest_);
    if (rest_.empty() || (rest_[0] == ';' && nesting.comments == 0)) {
      if (!NextLine()) return false;
      if (line_number_ < first_line + kMaxSpanLines) continue;
      Print(kAlways, "ERROR.  comment spans over 100 lines, starting at line %d\n", first_line);
      break;
    }
    const std::string_view word = TakeWord();
    if (!nesting.Count(word[0]) && !suggests && BeginsLikeMove(word)) {
      text_ = word;
      suggests = true;
    }
  } while (nesting.IsOpen());
  return suggests;
}

// Once the game is known to have begun, so that the end of the input leaves the last game's tags.
void PgnReader::StoreTags() {
  if (tag_start_ == TagStart::kInitial) ResetPgnTags();
  for (const TagField& field : kTagFields) {
    if (const std::optional<std::string_view> value = Tag(field.name)) {
      *field.value = FittedTag(*value);
    }
  }
}

MovetextWord ReadMovetextWord(std::string_view word) {
  const std::string_view move = WithoutMoveNumber(word);
  if (IsPass(move)) return MovetextWord::kPass;
  if (IsMoveWord(move)) return MovetextWord::kMove;
  return IsPgnResult(word) ? MovetextWord::kResult : MovetextWord::kOther;
}

bool IsAnnotationWhenIllegal(std::string_view text) {
  const std::string_view move = WithoutMoveNumber(text);
  return !NamesSquare(move) && !IsCastling(move) && !IsPass(move) && !IsEndMark(move);
}

void ReportIllegalMove(const PgnReader& reader) {
  Print(kAlways, "ERROR.  move %s is illegal, rest of game skipped (line %d)\n",
        reader.text().c_str(), reader.line_number());
}

bool SkipsGameForItsStart(const PgnReader& reader) {
  if (reader.start()) return false;
  Print(kAlways, "ERROR.  illegal FEN tag, game skipped (line %d)\n", reader.line_number());
  return true;
}

MoveWord ReadNextMove(SearchTree& tree, std::string_view text, int ply, Side side) {
  text = WithoutMoveNumber(text);
  while (text.starts_with('/') || text.starts_with('-')) text = WithoutMoveNumber(text.substr(1));
  return CouldBeMove(text) ? InputMove(tree, text, ply, side, Report::kSilent) : kNoMove;
}

}  // namespace plovix
