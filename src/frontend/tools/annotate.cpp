#include "frontend/tools/annotate.h"

#include <optional>

#include "book/probe.h"
#include "console/input.h"
#include "console/print.h"
#include "frontend/interrupt.h"
#include "frontend/tools/annotation_writer.h"
#include "frontend/tools/fresh_search.h"
#include "game/game.h"
#include "game/pgn_reader.h"
#include "game/pgn_tags.h"
#include "plovix/game_state.h"
#include "plovix/shared_data.h"
#include "position/attacks.h"
#include "position/setboard.h"
#include "search/settings.h"

namespace plovix {
namespace {

struct MoveRange {
  int first;
  int last;

  bool Holds(int number) const { return first <= number && number <= last; }
};

// "10-20", or "10" for the rest of the game.
MoveRange ParseMoveRange(const std::string& word) {
  constexpr int kLastMove = 999;
  const size_t dash = word.find('-');
  const bool has_last = dash != std::string::npos && IsDigit(word[dash + 1]);
  return {ToInt(word), has_last ? ToInt(word.substr(dash + 1)) : kLastMove};
}

const AnnotationForm& FormFor(const std::string& keyword) {
  if (keyword == "annotateh") return kHtmlForm;
  return keyword == "annotatet" ? kTexForm : kPlainForm;
}

// Whose moves are annotated in the game whose tags were just read. Complains if nobody's are.
std::optional<BySide<bool>> ChooseSides(const AnnotationTerms& terms) {
  const std::string& players = terms.players;
  const bool both = players == "wb" || players == "bw";
  BySide<bool> sides{};
  sides[kWhite] = terms.NamesPlayer() ? Mentions(pgn_white, players) : both || players == "w";
  sides[kBlack] =
      terms.NamesPlayer() ? !sides[kWhite] && Mentions(pgn_black, players) : both || players == "b";
  if (sides[kWhite] || sides[kBlack]) return sides;
  Print(kAlways, terms.NamesPlayer() ? "Player name doesn't match any PGN name tag, retry\n"
                                     : "invalid color specification, retry\n");
  return std::nullopt;
}

// One run over a file.
struct Annotator {
  PgnReader& reader;
  AnnotationWriter& writer;
  Analyst analyst;
  MoveRange range;

  // False when a game has none of the players asked for.
  bool AnnotateGames(const AnnotationTerms& terms) {
    while (writer.Flush() && !LineIsWaiting() && reader.NextGame()) {
      if (!SetUpGame()) continue;
      writer.OpenGame();
      const std::optional<BySide<bool>> sides = ChooseSides(terms);
      if (!sides) {
        writer.AbandonGame();
        return false;
      }
      AnnotateMoves(*sides);
      writer.CloseGame();
    }
    return true;
  }

  bool SetUpGame() {
    if (SkipsGameForItsStart(reader)) return false;
    SetBoard(*reader.start());
    reader.Tag("FEN") ? BeginGameFromRoot() : BeginGame();
    return true;
  }

  // After a command has stopped the searches the game is still copied to its end, to fit its
  // result.
  void AnnotateMoves(BySide<bool> sides) {
    for (PgnItem item = reader.ReadPGN(); item == PgnItem::kMove && writer.Flush();) {
      // A pass is copied, but there is nothing to judge in it.
      const bool passes = reader.passes() && !InCheck(root_tree.pos, wtm);
      const MoveWord move = passes ? kNoMove : MoveJustRead();
      if (move == kNoMove && !passes && IsAnnotationWhenIllegal(reader.text())) {
        item = reader.ReadPGN();
        continue;
      }
      if (move == kNoMove && !passes) {
        ReportIllegalMove(reader);
        return;
      }
      const std::string text =
          passes ? std::string(kNullMoveText) : OutputMove(root_tree, move, 0, wtm);
      Print(kAlways, "%s%s\n", TurnLabel().c_str(), text.c_str());
      writer.WriteMove(text);
      if (!passes && sides[wtm] && range.Holds(shared_data.move_number)) {
        writer.WriteAnalysis(analyst.Judge(move));
      }
      while ((item = reader.ReadPGN(Suggestions::kReport)) == PgnItem::kSuggestion) {
        AnnotateSuggestion();
      }
      writer.FinishMove();
      if (passes) {
        PlayPass();
      } else {
        PlayMove(move);
      }
    }
  }

  void AnnotateSuggestion() {
    const MoveWord move = MoveJustRead();
    if (move == kNoMove) return;
    if (const auto line = analyst.FollowSuggestion(move)) writer.WriteSuggestion(*line);
  }

  MoveWord MoveJustRead() const { return ReadNextMove(root_tree, reader.text(), 0, wtm); }
};

// Seconds, in centiseconds. A time that comes to none would leave every search without an end.
std::optional<int> SearchTime(const std::string& word) {
  const int time = RoundToInt(ToDouble(word) * 100);
  if (time > 0) return time;
  Print(kAlways, "ERROR.  each search needs at least 0.01 seconds, not \"%s\"\n", word.c_str());
  return std::nullopt;
}

void AnnotateFile(const Words& words, int time, File& input, File& output,
                  const AnnotationForm& form) {
  const AnnotationTerms terms{.players = words[2],
                              .margin = RoundToInt(ToDouble(words[4]) * piece_values[kPawn]),
                              .time = time};
  const int nmoves = words.size() > 6 ? ToInt(words[6]) : 1;
  const ScopedValue annotating(annotate_mode, true);
  const ScopedValue no_swindles(swindle_mode, false);
  // The book would answer with a move of its own, whichever move the search was to judge.
  const ScopedValue no_books(books_suspended, true);
  ponder_enabled = false;

  PgnReader reader(input);
  AnnotationWriter writer(output, form, terms);
  Annotator annotator{reader, writer, {terms.margin, terms.time, nmoves}, ParseMoveRange(words[3])};
  if (annotator.AnnotateGames(terms)) shared_data.search_time_limit = 0;
  if (LineIsWaiting()) Print(kAlways, "annotation stopped.\n");
}

}  // namespace

CommandResult Annotate(const CommandLine& line) {
  const Words words = line.Whole();
  if (words.size() < 6) {
    Write("usage: annotate <file> <color> <moves> <margin> <time> [nmoves]\n");
    return CommandResult::kDone;
  }
  const std::optional<int> time = SearchTime(words[5]);
  if (!time) return CommandResult::kDone;
  File input;
  const OpenResult opened = OpenToRead(words[1], line.origin(), Contents::kGames, input);
  if (opened == OpenResult::kMissing)
    Print(kAlways, "unable to open %s for input\n", words[1].c_str());
  if (opened != OpenResult::kOpened) return CommandResult::kDone;
  const AnnotationForm& form = FormFor(words[0]);
  // The name is made from that of the games, beside which an archive may have left a link.
  const std::string name = words[1] + form.suffix;
  OutputFile output;
  const OpenResult made = OpenToWrite(name, Naming::kMadeUp, Writing::kAsItGoes, input, output);
  if (made == OpenResult::kFailed) Print(kAlways, "unable to open %s for output\n", name.c_str());
  if (made != OpenResult::kOpened) return CommandResult::kDone;
  output.file().Write(form.header(name));
  AnnotateFile(words, *time, input, output.file(), form);
  output.file().Write(form.footer);
  if (!output.Commit()) Print(kAlways, "ERROR.  unable to write %s\n", name.c_str());
  return CommandResult::kDone;
}

}  // namespace plovix
