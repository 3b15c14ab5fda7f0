/*
 * Runs the epd commands: a line is split into words, its first word is looked up in one table, the
 * number of parameters is checked, and the handler is called. Handlers return false on failure,
 * and EGCommand then adds a general fault line to whatever they have said. The origin of the line
 * is kept in line_origin while it runs, so that files are opened under the rules for that origin.
 * One game record lives as long as the program and carries the tags from one command to the next.
 * Commands over whole files share OnRecordsOf, which opens the input, and Succeeded, which turns
 * the outcome into messages.
 */
#include "frontend/tools/epd_commands.h"

#include <algorithm>
#include <cinttypes>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/format.h"
#include "console/input.h"
#include "console/print.h"
#include "console/traded_work.h"
#include "epdkit/files.h"
#include "epdkit/game.h"
#include "epdkit/moves.h"
#include "epdkit/score.h"
#include "frontend/tools/epd_glue.h"
#include "frontend/tools/epd_help.h"
#include "frontend/tools/fresh_search.h"
#include "frontend/tools/referee.h"
#include "position/setboard.h"

namespace plovix {
namespace {

// Where the line being run came from, for the commands that read a file.
Origin line_origin = Origin::kUser;

// Every command that reads a file opens it here. A refusal has been said; a missing file is the
// caller's to tell.
std::optional<File> OpenInput(const std::string& path) {
  // The origin comes from the line being run and not from a parameter, so this relies on EGCommand
  // having set it.
  File file;
  const OpenResult opened = OpenToRead(path, line_origin, Contents::kPositions, file);
  if (opened != OpenResult::kOpened) return std::nullopt;
  return file;
}

// Holds the tags under which the game is shown and saved.
EpdGame& DefaultGame() {
  // A single record for the whole run: a tag set by epdstpv is still there when epddpgn, epdspgn
  // or epdapgn later builds the game text.
  static EpdGame game;
  return game;
}

// The position.

bool EGProcessSHOW(const Words& /*words*/) {
  Write("%s\n", EPDEncode(RecordOf(RootSetup())).c_str());
  return true;
}

bool EGProcessDSML(const Words& /*words*/) {
  const Setup setup = RootSetup();
  std::vector<std::string> moves;
  for (const MoveWord move : EPDGenMoves(setup)) moves.push_back(EPDSANEncode(setup, move));
  if (moves.empty()) {
    Write("No moves are available.\n");
    return true;
  }
  WriteText(moves.size() == 1 ? "There is 1 move available.\n"
                              : Format("There are %zu moves available.\n", moves.size()));
  // Sorted before the blank is added, so that the blank lands on the move that leads the printed
  // list.
  std::ranges::sort(moves);
  moves.front().insert(0, " ");
  WriteText(FillLines(moves));
  return true;
}

// A file that does not open and a line without a record both end as an empty record, and the
// position on the board is then left alone.
bool EGProcessLREC(const Words& words) {
  std::optional<File> input = OpenInput(words[1]);
  const std::optional<EpdRecord> record =
      input ? RecordOnLine(std::move(*input), ToInt(words[2])) : std::nullopt;
  return record && EGPutHostPosition(*record);
}

// The game and its tags.

bool EGProcessDPGN(const Words& /*words*/) {
  const std::optional<std::string> text = EGEncodeHostHistory(DefaultGame());
  if (text) WriteText(*text);
  return text.has_value();
}

// The whole text is made before the file is opened, so a game that cannot be encoded leaves an
// existing file untouched. The same holds for appending.
bool EGProcessSPGN(const Words& words) {
  const std::optional<std::string> text = EGEncodeHostHistory(DefaultGame());
  return text && WriteFile(words[1], Naming::kTyped, Writing::kWhole, *text) == OpenResult::kOpened;
}

bool EGProcessAPGN(const Words& words) {
  const std::optional<std::string> text = EGEncodeHostHistory(DefaultGame());
  return text &&
         WriteFile(words[1], Naming::kTyped, Writing::kAppend, *text) == OpenResult::kOpened;
}

// Lists the known names on a failure, so callers need only pass the failure on.
std::optional<size_t> TagOrComplaint(const std::string& name) {
  const std::optional<size_t> tag = EPDPGNFetchTagIndex(name);
  if (!tag) {
    Write("Unknown tag name; available tag names are:\n");
    for (const char* known : kRosterNames) Write("   %s", known);
    Write("\n");
  }
  return tag;
}

bool EGProcessDSTR(const Words& /*words*/) {
  WriteText(EPDPGNGenSTR(DefaultGame()));
  return true;
}

bool EGProcessDTPV(const Words& words) {
  const std::optional<size_t> tag = TagOrComplaint(words[1]);
  if (tag) Write("[%s \"%s\"]\n", kRosterNames[*tag], DefaultGame().roster[*tag].c_str());
  return tag.has_value();
}

bool EGProcessSTPV(const Words& words) {
  const std::optional<size_t> tag = TagOrComplaint(words[1]);
  std::string value = words[2];
  // The line is split at white space, so a value has to be typed as one word with underscores for
  // its blanks: New_York is stored as New York. An underscore itself cannot be entered this way.
  std::ranges::replace(value, '_', ' ');
  if (tag) EPDPGNPutSTR(DefaultGame(), *tag, value);
  return tag.has_value();
}

// Files of records.

bool Succeeded(FileResult result) {
  // The other failures stay silent here; the overload below names the files that could not be
  // opened.
  if (result == FileResult::kSameFile) Write("The output file must not be the input file.\n");
  return result == FileResult::kDone;
}

// The same for the commands that name a file which they cannot open.
bool Succeeded(FileResult result, const std::string& input, const std::string& output) {
  if (result == FileResult::kNoInput) Write("Can't open %s for reading\n", input.c_str());
  if (result == FileResult::kNoOutput) Write("Can't open %s for writing\n", output.c_str());
  return Succeeded(result);
}

// Does the work on the file of records, if it may be opened.
template <typename Work>
FileResult OnRecordsOf(const std::string& path, Work work) {
  File input;
  // A missing file is kept apart from a refused one, because the refusal has already been reported
  // and the missing file has not. The opened file is lent to the work, which may move it onwards.
  switch (OpenToRead(path, line_origin, Contents::kPositions, input)) {
    case OpenResult::kOpened:
      return work(input);
    case OpenResult::kMissing:
      return FileResult::kNoInput;
    default:
      return FileResult::kFailed;  // and the refusal has been said
  }
}

// Ends up behind a record's number in reports, and is empty if the record has no id.
std::string IdLabel(const EpdRecord& record) {
  const std::optional<std::string> id = record.FirstOperand("id");
  return id ? "   ID: " + *id : "";
}

bool EGProcessPFDN(const Words& words) {
  return Succeeded(OnRecordsOf(
      words[1], [&](File& input) { return EPDNormalizeFile(std::move(input), words[2]); }));
}

bool EGProcessPFDR(const Words& words) {
  return Succeeded(OnRecordsOf(
      words[1], [&](File& input) { return EPDRepairFile(std::move(input), words[2]); }));
}

bool EGProcessPFOP(const Words& words) {
  return Succeeded(OnRecordsOf(
      words[2], [&](File& input) { return EPDPurgeOpFile(words[1], std::move(input), words[3]); }));
}

// The input is the second parameter and the output the third. The total is handed on by reference,
// and it is shown only if the whole file was dealt with.
bool EGProcessENUM(const Words& words) {
  const int depth = ToInt(words[1]);
  uint64_t total = 0;
  const auto enumerate = [&](File& input) {
    return EPDEnumerateFile(depth, std::move(input), words[3], total);
  };
  if (!Succeeded(OnRecordsOf(words[2], enumerate))) return false;
  Write("Enumeration to depth %d totals %" PRIu64 "\n", depth, total);
  return true;
}

bool EGProcessBFIX(const Words& words) {
  const auto strip = [](EpdRecord& record) {
    // Drops all operations but the evaluation and the predicted line, and normalizes what remains.
    std::erase_if(record.operations, [](const Operation& operation) {
      return operation.opcode != "ce" && operation.opcode != "pv";
    });
    EPDNormalize(record);
    return true;
  };
  return Succeeded(
      OnRecordsOf(words[1],
                  [&](File& input) { return RewriteRecords(std::move(input), words[2], strip); }),
      words[1], words[2]);
}

bool EGProcessPFGA(const Words& words) {
  int64_t number = 0;
  const auto analyze = [&](EpdRecord& record) {
    // A record that cannot be realized is given up before the count goes up, so the numbers shown
    // are those of records that reached analysis.
    if (!EPDRealize(record)) return false;
    const std::string heading =
        Format("PFGA: EPD record: %" PRId64 "%s\n", ++number, IdLabel(record).c_str());
    WriteText(heading);
    // The heading contains text from the file, so it is passed as an argument and not as the
    // format, where a percent sign in an id would be misread.
    Log("%s", heading.c_str());
    return EGAnalyze(record);
  };
  return Succeeded(
      OnRecordsOf(words[1],
                  [&](File& input) { return RewriteRecords(std::move(input), words[2], analyze); }),
      words[1], words[2]);
}

bool EGProcessPFLC(const Words& words) {
  int64_t number = 0;
  // A line for each record: from a traded line, no more of them than what files from outside may
  // print, and the rest of the file is left unread.
  const auto report = [&](const EpdRecord& record) {
    if (TradedWorkIsOver()) return false;
    // Counted before the test for a cook, so the number shown is the record's place among all
    // those read and not among the cooks.
    ++number;
    if (const std::optional<std::string> cook = CookOf(record)) {
      Write("PFLC: record %" PRId64 ":   cook: %s%s\n", number, cook->c_str(),
            IdLabel(record).c_str());
    }
    return true;
  };
  // Stopping because the allowance for traded work ran out makes the reading end early, and that
  // is still reported as a success. There is no output file, hence the empty name.
  return Succeeded(
             OnRecordsOf(words[1],
                         [&](File& input) { return ForEachRecord(std::move(input), report); }),
             words[1], "") ||
         TradedWorkIsOver();
}

// Converted before dividing, so that the fraction is kept. The divisor must not be zero, and each
// caller sees to that first.
double Ratio(int64_t a, int64_t b) { return static_cast<double>(a) / static_cast<double>(b); }

// An empty group prints nothing, which also keeps its count of zero out of the divisions below.
// Whether an effort is known is a property of the whole suite, so the total, solved and unsolved
// groups show the same kinds of effort.
void ShowEfforts(const char* group, const Tally& tally, const SuiteScore& score) {
  if (tally.records == 0) return;
  for (size_t effort = 0; effort < kEffortOpcodes.size(); ++effort) {
    if (!score.known[effort]) continue;
    const char* opcode = kEffortOpcodes[effort];
    Write("%s %s: %" PRId64 "   mean %s %s: %.2f\n", group, opcode, tally.sums[effort], group,
          opcode, Ratio(tally.sums[effort], tally.records));
  }
  // The frequency needs both nodes and seconds, and a group whose seconds add up to zero has none
  // to show.
  if (score.known[kNodeEffort] && score.known[kSecondsEffort] && tally.sums[kSecondsEffort] != 0) {
    Write("%s mean node frequency: %.2f Hz\n", group,
          Ratio(tally.sums[kNodeEffort], tally.sums[kSecondsEffort]));
  }
}

void ShowShare(const char* group, const Tally& tally, const SuiteScore& score) {
  // With 3 of 4 records in the group the share is 300 / 4 = 75.00. The total is known not to be
  // zero, because the caller has returned by then for an empty suite.
  Write("%s: %" PRId64 "   %s percent: %.2f\n", group, tally.records, group,
        Ratio(100 * tally.records, score.total.records));
  ShowEfforts(group, tally, score);
}

bool EGProcessSCOR(const Words& words) {
  std::optional<File> input = OpenInput(words[1]);
  const std::optional<SuiteScore> score = input ? EPDScoreFile(std::move(*input)) : std::nullopt;
  if (!score) return false;
  Write("total: %" PRId64 "\n", score->total.records);
  // A suite without records is a valid result, but it has no means or percentages.
  if (score->total.records == 0) return true;
  ShowEfforts("total", score->total, *score);
  ShowShare("solve", score->solved, *score);
  ShowShare("unsol", score->unsolved, *score);
  return true;
}

// The rest.

bool EGProcessCOMM(const Words& words) { return ServeReferee(words[1]); }

bool EGProcessNOOP(const Words& /*words*/) { return true; }

// Returns failure, so the general fault line follows the message.
bool NotYetImplemented(const Words& /*words*/) {
  Write("This command is not yet implemented.\n");
  return false;
}

bool EGProcessMORE(const Words& words) {
  const std::string_view description = EGDescription(words[1]);
  if (description.empty()) Write("Unknown command: %s\n", words[1].c_str());
  WriteText(description);
  return !description.empty();
}

// Declared ahead because the table names this handler, while the handler itself goes through the
// table.
bool EGProcessHELP(const Words& words);

// Stands for any number of parameters in the table. No count of words can match it, so it has to
// be tested for by itself.
constexpr int kAny = -1;

// Whether a line from a suite or a personality may run the command: it must write no file, open no
// pipe and wait for no typed line.
enum class FromTradedFiles : bool { kRefused, kRuns };

// One row of the table. The number of parameters is what lets a handler index its words without
// checking them, so it must cover the highest index the handler uses. It also selects the wording
// of the complaint, which goes up to three.
struct EpdCommand {
  const char* name;
  int parameters;
  bool (*handler)(const Words& words);
  const char* summary;
  // So that a command is kept from traded files until someone has judged what it does.
  FromTradedFiles from_traded_files = FromTradedFiles::kRefused;
};

constexpr FromTradedFiles kRuns = FromTradedFiles::kRuns;

// clang-format off
constexpr EpdCommand kEpdCommands[] = {
    {"epdapgn", 1,    EGProcessAPGN,     "Append PGN game to <file>"},
    {"epdbfix", 2,    EGProcessBFIX,     "Fix <file1> data for Bookup input <file2>"},
    {"epdcert", kAny, EGProcessNOOP,     "Display certain score for the current position", kRuns},
    {"epdcics", 2,    NotYetImplemented, "Slave to ICS at <hostname> and <portnumber>"},
    {"epdcomm", 1,    EGProcessCOMM,     "Slave to Pairon using <pipefile-basename>"},
    {"epddpgn", 0,    EGProcessDPGN,     "Display game using PGN", kRuns},
    {"epddsml", 0,    EGProcessDSML,     "Display SAN move list", kRuns},
    {"epddstr", 0,    EGProcessDSTR,     "Display PGN Seven Tag Roster", kRuns},
    {"epddtpv", 1,    EGProcessDTPV,     "Display PGN tag pair <tag-name> value", kRuns},
    {"epdenum", 3,    EGProcessENUM,     "Enumerate to <depth> from <file1> to <file2>"},
    {"epdhelp", 0,    EGProcessHELP,     "Display EPD glue command descriptions"},
    {"epdlink", 2,    NotYetImplemented, "Slave to Morvo at <hostname> and <portnumber>"},
    {"epdlpgn", 1,    NotYetImplemented, "Load PGN game from <file>"},
    {"epdlrec", 2,    EGProcessLREC,     "Load EPD record from <file> <line-number>", kRuns},
    {"epdmore", 1,    EGProcessMORE,     "Display more help for <command>", kRuns},
    {"epdnoop", kAny, EGProcessNOOP,     "No operation", kRuns},
    {"epdpfdn", 2,    EGProcessPFDN,     "Normalize EPD data from <file1> to <file2>"},
    {"epdpfdr", 2,    EGProcessPFDR,     "Repair EPD data from <file1> to <file2>"},
    {"epdpfga", 2,    EGProcessPFGA,     "Analyze EPD data from <file1> to <file2>"},
    {"epdpflc", 1,    EGProcessPFLC,     "Locate mating cooks in result <file>", kRuns},
    {"epdpfop", 3,    EGProcessPFOP,     "Purge EPD <opcode> from <file1> to <file2>"},
    {"epdscor", 1,    EGProcessSCOR,     "Score benchmark EPD results from <file>", kRuns},
    {"epdshow", 0,    EGProcessSHOW,     "Show EPD four fields for the current position", kRuns},
    {"epdspgn", 1,    EGProcessSPGN,     "Save PGN game to <file>"},
    {"epdstpv", 2,    EGProcessSTPV,     "Set PGN tag pair <tag-name> to <value>", kRuns},
    {"epdtest", 0,    NotYetImplemented, "EPD glue developer testing"},
};
// clang-format on

void WaitForReturn() {
  std::string line;
  Read(Wait::kYes, line);
}

bool EGProcessHELP(const Words& /*words*/) {
  constexpr size_t kPageLength = 10;
  WaitForReturn();
  // Shows the table ten rows at a time. The heading is repeated on each page, and a line is waited
  // for between pages, which is why this command is not marked to run from traded files.
  for (size_t row = 0; row < std::size(kEpdCommands); ++row) {
    if (row % kPageLength == 0) {
      if (row != 0) {
        Write("\nPress <return> for more command help\n");
        WaitForReturn();
        Write("\n");
      }
      Write("Available EPD glue command list\n-------------------------------\n");
    }
    Write("%s: %s\n", kEpdCommands[row].name, kEpdCommands[row].summary);
  }
  return true;
}

// The name has to match in full and in the same case; there are no abbreviations.
const EpdCommand* EGLocateCommand(const std::string& name) {
  const EpdCommand* const found = std::ranges::find(kEpdCommands, name, &EpdCommand::name);
  return found != std::end(kEpdCommands) ? found : nullptr;
}

bool HasItsParameters(const EpdCommand& command, const Words& words) {
  constexpr const char* kCounts[] = {"no parameters.", "one parameter.", "two parameters",
                                     "three parameters"};
  // The first word is the command itself, so a line of three words has two parameters. Surplus
  // words are refused just as missing ones are.
  if (command.parameters == kAny || command.parameters == words.size() - 1) return true;
  Write("This command takes %s\n", kCounts[command.parameters]);
  return false;
}

}  // namespace

void EGInit() { Write("EPD Kit revision date: 1996.04.21\n"); }

// Tells only whether the first word is a command of this table; parameters are not looked at until
// the line is run.
bool EGCommandCheck(std::string_view line) {
  return EGLocateCommand(ReadParse(line, kWhiteSpace)[0]) != nullptr;
}

// Goes by the command's mark alone. An unknown command is not harmless, and neither is one whose
// row leaves the mark out.
bool EGCommandIsHarmless(std::string_view line) {
  const EpdCommand* const command = EGLocateCommand(ReadParse(line, kWhiteSpace)[0]);
  return command != nullptr && command->from_traded_files == kRuns;
}

bool EGCommand(std::string_view line, Origin origin) {
  // Set before the handler runs and put back on every return, so a line from a file does not leave
  // its origin behind for the next line the user types.
  const ScopedValue origin_of_line(line_origin, origin);
  const Words words = ReadParse(line, kWhiteSpace);
  const EpdCommand* const command = EGLocateCommand(words[0]);
  if (command == nullptr) {
    Write("EG fault: can't locate valid EG command\n");
    return false;
  }
  // The count is checked first, and the handler is not called if it is wrong. Either failure leads
  // to the fault line below.
  if (HasItsParameters(*command, words) && command->handler(words)) return true;
  Write("EG fault: a problem occurred during %s processing\n", command->name);
  return false;
}

}  // namespace plovix
