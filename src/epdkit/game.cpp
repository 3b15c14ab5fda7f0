/*
 * Writes a game as PGN text and takes its roster tags from a record. The text is made of the tag
 * lines, two more for an unusual start, and the moves, which are replayed on a copy of the start
 * position so that each is spelled where it was played. The copy from a record goes through the
 * same setter as a single tag, which keeps the termination in step with the result.
 */
#include "epdkit/game.h"

#include <algorithm>

#include "epdkit/moves.h"

namespace plovix {
namespace {

constexpr size_t kResultTag = 6;
constexpr std::array<std::string_view, 4> kTerminations = {"1-0", "0-1", "1/2-1/2", "*"};
constexpr size_t kLongestLine = 79;

std::string TagLine(const std::string& name, std::string_view value) {
  std::string line = '[' + name + " \"";
  for (const char c : value) {
    if (c == '"' || c == '\\') line += '\\';
    line += c;
  }
  return line + "\"]\n";
}

// The whole FEN text is compared, so the usual position with an unusual first move number gets the
// tags too.
std::string SetUpTags(const EpdGame& game) {
  const std::string fen = FenText(game.start, game.first_move_number);
  return fen == kStartFen ? "" : TagLine("SetUp", "1") + TagLine("FEN", fen);
}

std::string Movetext(const EpdGame& game) {
  std::vector<std::string> words;
  Setup setup = game.start;
  int move_number = game.first_move_number;
  for (const MoveWord move : game.moves) {
    if (setup.to_move == kWhite) {
      words.push_back(std::to_string(move_number) + '.');
    } else {
      // There are no words yet only when Black makes the first move: from move 12 the text opens
      // with "12..." and White's reply is numbered 13.
      if (words.empty()) words.push_back(std::to_string(move_number) + "...");
      ++move_number;
    }
    words.push_back(EPDSANEncode(setup, move));
    EPDExecuteUpdate(setup, move);
  }
  words.push_back(game.termination);
  return FillLines(words);
}

}  // namespace

std::optional<size_t> EPDPGNFetchTagIndex(std::string_view name) {
  const auto found = std::find(kRosterNames.begin(), kRosterNames.end(), name);
  if (found == kRosterNames.end()) return std::nullopt;
  return found - kRosterNames.begin();
}

void EPDPGNPutSTR(EpdGame& game, size_t tag, const std::string& value) {
  game.roster[tag] = value;
  if (tag == kResultTag && std::ranges::count(kTerminations, value) > 0) game.termination = value;
}

void EPDCopyOutPTP(const EpdRecord& record, EpdGame& game) {
  const Operation* pairs = record.Find("ptp");
  if (pairs == nullptr) return;
  // A last name without a value is passed over, as are names outside the roster.
  for (size_t name = 0; name + 1 < pairs->operands.size(); name += 2) {
    if (const std::optional<size_t> tag = EPDPGNFetchTagIndex(pairs->operands[name].text)) {
      EPDPGNPutSTR(game, *tag, pairs->operands[name + 1].text);
    }
  }
}

std::string EPDPGNGenSTR(const EpdGame& game) {
  std::string text;
  for (size_t tag = 0; tag < kRosterNames.size(); ++tag) {
    text += TagLine(kRosterNames[tag], game.roster[tag]);
  }
  return text;
}

std::string EPDPGNHistory(const EpdGame& game) {
  return EPDPGNGenSTR(game) + SetUpTags(game) + '\n' + Movetext(game) + '\n';
}

std::string FillLines(const std::vector<std::string>& words) {
  std::string text;
  size_t line_start = 0;
  for (const std::string& word : words) {
    // The sum leaves out the space before the word, hence the >=. After 75 characters a word of 3
    // still fits and makes 79; a word of 4 starts a new line.
    if (text.size() - line_start + word.size() >= kLongestLine) {
      text += '\n';
      line_start = text.size();
    } else if (&word != &words.front()) {
      text += ' ';
    }
    text += word;
  }
  return text + '\n';
}

}  // namespace plovix
