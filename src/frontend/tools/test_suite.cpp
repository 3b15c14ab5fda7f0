/*
 * Runs a suite of positions, compares the first move of the engine's line with the expected answer
 * and prints a summary. RunTestSuite opens the file and refuses one that is already running, then
 * RunSuiteFile reads it line by line and hands the lines to TestEPD or TestCommandLine. Both can
 * lead through ReadAnswer to SearchAndJudge, which adds the result to the Totals of that run.
 * ReadAnswer reads moves against the board in root_tree, so the position has to be there first:
 * TestEPD sets it up itself, while a "solution" line takes the board as it stands.
 */
#include "frontend/tools/test_suite.h"

#include <algorithm>
#include <cinttypes>
#include <optional>
#include <vector>

#include "book/book_file.h"
#include "console/diagram.h"
#include "console/format.h"
#include "console/input.h"
#include "console/print.h"
#include "console/traded_work.h"
#include "frontend/interrupt.h"
#include "frontend/tools/fresh_search.h"
#include "game/game.h"
#include "plovix/game_state.h"
#include "plovix/shared_data.h"
#include "position/setboard.h"

namespace plovix {
namespace {

constexpr size_t kNowhere = std::string::npos;

struct Answer {
  SolutionType type = SolutionType::kToFind;
  std::vector<MoveWord> moves = {};
};

struct Totals {
  int positions = 0;
  int right = 0;
  uint64_t nodes = 0;
  int depth = 0;
  int time = 0;
};

// A suite may run other suites, but not one that is still running.
std::vector<FileIdentity> running_suites;

// A title of 20 characters gets 70 - 3 - 20 = 47 blanks, so that the closing mark lines up with
// the rules. One longer than 67 gets none and pushes the mark outward.
void PrintBanner(const std::string& title) {
  constexpr int kWidth = 70;
  const std::string rule(kWidth, '=');
  Print(kAlways, "%s\n! %s", rule.c_str(), title.c_str());
  Write("%*s", std::max(kWidth - 3 - static_cast<int>(title.size()), 0), "");
  Print(kAlways, "!\n%s\n", rule.c_str());
}

// As many of the words as a banner has room for, each with a blank behind it.
std::string FittedTitle(const Words& words) {
  constexpr size_t kFull = 65;
  std::string title;
  for (const std::string& word : words) {
    if (title.size() <= kFull) title += word + " ";
  }
  return title;
}

// Whether a "?" or "!" behind a move says that the moves are to be avoided or found.
enum class Marks : bool { kIgnored, kRead };

Answer ReadAnswer(const Words& words, SolutionType type, Marks marks) {
  Answer answer{type};
  Print(kAlways, "solution ");
  for (std::string word : words) {
    if (marks == Marks::kRead && (word.ends_with('?') || word.ends_with('!'))) {
      answer.type = word.ends_with('?') ? SolutionType::kToAvoid : SolutionType::kToFind;
      word.pop_back();
    }
    // A word that gives no move is left out and the board is shown instead, so the answer may end
    // up shorter than the list, or empty.
    if (const MoveWord move = InputMove(root_tree, word, 0, wtm, Report::kErrors)) {
      answer.moves.push_back(move);
      Print(kAlways, "%zu. %s%c ", answer.moves.size(), OutputMove(root_tree, move, 0, wtm).c_str(),
            answer.type == SolutionType::kToAvoid ? '?' : ' ');
    } else {
      DisplayChessBoard(root_tree.pos);
    }
  }
  Print(kAlways, "\n");
  return answer;
}

// A search that a command has cut short does not count.
void SearchAndJudge(const Answer& answer, Totals& totals) {
  const ScopedValue moves(solutions, answer.moves);
  const ScopedValue type(solution_type, answer.type);
  SearchAfresh();
  if (LineIsWaiting() || TradedWorkIsOver()) return;

  const PathRecord& line = root_tree.pv[0];
  // With an empty line there is no path[1] to read. Such a search is judged as kNoMove, and it
  // counts as a position but adds no depth.
  const bool correct = IsCorrectSolution(line.pathl != 0 ? line.path[1] : kNoMove);
  ++totals.positions;
  if (correct) ++totals.right;
  totals.nodes += root_tree.nodes_searched;
  if (line.pathl != 0) totals.depth += shared_data.iteration_depth;
  totals.time += CentisecondsBetween(shared_data.search_start_time, shared_data.search_end_time);
  Print(kAlways, "----------------------> solution %s (%d/%d).\n",
        correct ? "correct" : "incorrect", totals.right, totals.positions);
}

void PrintSummary(const Totals& totals) {
  if (totals.positions == 0) return;
  const int wrong = totals.positions - totals.right;
  Print(kAlways, "\n\n\ntest results summary:\n\n");
  Print(kAlways, "total positions searched..........%12d\n", totals.positions);
  Print(kAlways, "number right......................%12d\n", totals.right);
  Print(kAlways, "number wrong......................%12d\n", wrong);
  // Whole-number division drops the fraction: 2 right of 3 print as 66 and 33.
  Print(kAlways, "percentage right..................%12d\n", totals.right * 100 / totals.positions);
  Print(kAlways, "percentage wrong..................%12d\n", wrong * 100 / totals.positions);
  Print(kAlways, "total nodes searched..............%12" PRIu64 "\n", totals.nodes);
  Print(kAlways, "average search depth..............%12.1f\n",
        static_cast<double>(totals.depth) / totals.positions);
  // Time is in hundredths of a second: 5000 nodes in 250 of them are 5000 * 100 / 250 = 2000. A
  // time of 0 is taken as 1.
  Print(kAlways, "nodes per second..................%12" PRIu64 "\n",
        totals.nodes * 100 / std::max(totals.time, 1));
  Print(kAlways, "total time........................%12s\n", DisplayTime(totals.time).c_str());
}

// False at the line that ends the suite.
bool TestCommandLine(const std::string& line, CommandRunner run_command, Totals& totals) {
  const Words words = ReadParse(line);
  if (words[0] == "end") return false;
  if (words[0] == "title") {
    PrintBanner(FittedTitle(words.From(1)));
  } else if (words[0] == "solution") {
    SearchAndJudge(ReadAnswer(words.From(1), SolutionType::kToFind, Marks::kRead), totals);
  } else {
    // Traded even when the user named the suite, so a "test" line in it starts its suite as traded
    // work.
    run_command(line, Origin::kTraded);
  }
  return true;
}

// The record with blanks for its separators and its quoted text, which holds no opcodes or moves.
std::string BareWords(std::string record) {
  // Characters are replaced one for one and never removed, since TestEPD uses places found in this
  // text to cut the record itself.
  bool quoted = false;
  for (char& c : record) {
    if (c == '"') quoted = !quoted;
    if (quoted || c == '"' || c == ';' || c == '\t') c = ' ';
  }
  return record;
}

// Wants a blank on both sides, so that "bm" inside a longer word does not match. In "w - - bm e4"
// the blank is found at 5 and the result is 6.
size_t FindOpcode(const std::string& bare, const std::string& opcode) {
  const size_t at = bare.find(" " + opcode + " ");
  return at == kNowhere ? at : at + 1;
}

// The operand of an "id" operation, with or without quotes.
std::string RecordName(std::string_view operation) {
  // Skips the two letters of the opcode. The end of the text stands in when nothing follows, as
  // substr throws for a start beyond it.
  const size_t start = std::min(operation.find_first_not_of(kBlanks, 2), operation.size());
  const bool quoted = operation.substr(start).starts_with('"');
  const std::string_view name = operation.substr(quoted ? start + 1 : start);
  return std::string(name.substr(0, name.find(quoted ? '"' : ';')));
}

// Suites are passed around, so nothing in a record is ever run as a command.
void TestEPD(const std::string& record, Totals& totals) {
  const std::string bare = BareWords(record);
  // "bm" is looked for first and wins if a record holds both.
  size_t answer_at = FindOpcode(bare, "bm");
  const SolutionType type = answer_at != kNowhere ? SolutionType::kToFind : SolutionType::kToAvoid;
  if (answer_at == kNowhere) answer_at = FindOpcode(bare, "am");
  if (answer_at == kNowhere) {
    Print(kAlways, "Error am/bm field missing, input string follows\n%s\n", record.c_str());
    return;
  }
  // A record without a name still gets its banner, so that every search stands apart.
  const size_t id_at = FindOpcode(bare, "id");
  PrintBanner((id_at != kNowhere ? RecordName(record.substr(id_at)) : "") + " ");

  // The position ends at whichever of the two operations comes first. A missing "id" is kNowhere,
  // the largest size_t, and so loses to the answer's place.
  const std::optional<Setup> setup =
      ParseFen(ReadParse(record.substr(0, std::min(answer_at, id_at))), Report::kErrors);
  if (!setup) {
    Print(kAlways, "Error illegal position, input string follows\n%s\n", record.c_str());
    return;
  }
  SetBoard(*setup);
  BeginGameFromRoot();
  // Cuts off an "id" that follows the moves; one in front of them, or none, leaves the text whole
  // up to its end.
  const std::string moves = bare.substr(0, id_at > answer_at ? id_at : kNowhere).substr(answer_at);
  SearchAndJudge(ReadAnswer(ReadParse(moves).From(1), type, Marks::kIgnored), totals);
}

// The first line tells the form of the file.
void RunSuiteFile(File& file, CommandRunner run_command) {
  const TradedFileRun traded_run;
  Print(kAlways, "\n");
  CloseBookFiles();
  Totals totals;
  std::string line;
  // Read ahead of the loop because it settles the form, and then handled by the loop as the first
  // line of the suite.
  bool more = file.ReadLine(line);
  const bool holds_commands = Mentions(line, "title");
  for (; more && !LineIsWaiting() && !TradedWorkIsOver(); more = file.ReadLine(line)) {
    if (!holds_commands) {
      TestEPD(line, totals);
    } else if (!TestCommandLine(line, run_command, totals)) {
      break;
    }
  }
  PrintSummary(totals);
}

}  // namespace

CommandResult RunTestSuite(const CommandLine& line, CommandRunner run_command) {
  const Words words = line.Whole();
  if (words.size() < 2) return Usage("test <filename> [exitcnt]");
  File file;
  const OpenResult opened = OpenToRead(words[1], line.origin(), Contents::kPositions, file);
  if (opened == OpenResult::kMissing) {
    Write("file %s does not exist.\n", words[1].c_str());
  } else if (file && std::ranges::count(running_suites, file.Identity()) != 0) {
    Print(kAlways, "ERROR.  test file %s is already being run\n", words[1].c_str());
  } else if (file && MayNest(words[1])) {
    const ScopedValue exit_count(early_exit, words.size() > 2 ? ToInt(words[2]) : early_exit);
    // One that the user names runs whole; one that a traded line names is traded work.
    std::optional<TradedWork> traded_work;
    // The optional lets the object, if made, live until the run below is over.
    if (line.origin() == Origin::kTraded) traded_work.emplace(words[1]);
    const FileReadThrough read_through;
    running_suites.push_back(file.Identity());
    RunSuiteFile(file, run_command);
    running_suites.pop_back();
  }
  ForgetExpectedLine();
  return CommandResult::kDone;
}

}  // namespace plovix
