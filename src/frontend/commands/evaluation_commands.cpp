/*
 * Lists, changes and saves the evaluation terms, and saves and loads personalities, which are
 * files of commands for those terms and some search settings. A saved term is written as an
 * "evaluation" command, so loading a personality just runs its lines through Option, which leads
 * back to EvaluationCommand. Changed weights make scores in the hash table stale; one flag records
 * that, so a load can put off the slow clearing until a command might search or the file ends.
 * Changes and loads are refused during a search, but listing and saving are not.
 */
#include "frontend/commands/evaluation_commands.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "console/diagram.h"
#include "console/format.h"
#include "console/input.h"
#include "console/print.h"
#include "console/traded_work.h"
#include "evaluation/weights.h"
#include "frontend/commands/option.h"
#include "frontend/commands/search_commands.h"
#include "frontend/tools/fresh_search.h"
#include "plovix/game_state.h"
#include "plovix/settings.h"
#include "plovix/shared_data.h"
#include "position/fen.h"
#include "search/hash.h"
#include "search/settings.h"

namespace plovix {
namespace {

using enum CommandResult;

constexpr const char* kExtension = ".cpf";

// Clearing a large table takes long, so a personality does it once and not for every row.
bool stored_scores_are_stale = false;

// A personality can itself load another, so this is the stack of those now open, the innermost
// last. LoadPersonality refuses a file already on it, which would otherwise load itself without
// end.
std::vector<FileIdentity> personalities_being_read;

std::string FilledName(const EvalTerm& term) { return Format("%-*s", kTermNameWidth, term.name); }

// Commands and files give a board as it is drawn, the eighth rank first.
int& ValueAsWritten(const EvalTerm& term, int index) {
  // The reference leads into the live table although the term is const. TermCommands reads and
  // StoreValues writes through this one mapping, so saved values return to the squares they came
  // from.
  return term.values[term.shape == TermShape::kBoard ? MirrorRank(index) : index];
}

int CountOf(const EvalTerm& term) { return static_cast<int>(term.values.size()); }

void DisplayValues(const EvalTerm& term) {
  DisplayArray(term.values,
               term.shape == TermShape::kBoard ? ArrayShape::kBoard : ArrayShape::kVector);
}

void ListTerms() {
  for (int row = 0; row < kEvalTermRows; ++row) {
    const EvalTerm& term = eval_term_table[row];
    if (term.shape == TermShape::kHeader) {
      Write("------------%s\n", FilledName(term).c_str());
    } else if (term.shape == TermShape::kSingle) {
      // The row number printed here is the one that the "evaluation" command takes to change the
      // term.
      Write("%3d  %s %7d\n", row, FilledName(term).c_str(), term.values[0]);
    } else if (term.shape != TermShape::kEmpty) {
      Write("%3d  %s\n", row, FilledName(term).c_str());
      DisplayValues(term);
    }
  }
  Write("\n");
}

enum class Names : bool { kWithout, kWith };

// The commands that give every row the values it has now.
std::string TermCommands(Names names) {
  std::string text;
  for (int row = 0; row < kEvalTermRows; ++row) {
    const EvalTerm& term = eval_term_table[row];
    // Headers and empty rows have no values and need no command, but they still count, so the row
    // numbers stay those of the table.
    if (term.values.empty()) continue;
    text += Format("evaluation %3d ", row);
    for (int index = 0; index < CountOf(term); ++index) {
      text += Format(term.shape == TermShape::kSingle ? "%7d" : "%d ", ValueAsWritten(term, index));
    }
    // The name is for the reader only: RunPersonality cuts each line at "->" before running it.
    text += names == Names::kWith ? "  -> " + FilledName(term) + "\n" : "\n";
  }
  return text;
}

void SaveTerms(const std::string& name) {
  const std::string path = name + kExtension;
  const OpenResult written =
      WriteFile(path, Naming::kMadeUp, Writing::kWhole, TermCommands(Names::kWithout) + "exit");
  if (written == OpenResult::kOpened) Write("saving to file \"%s\"\n", path.c_str());
  if (written == OpenResult::kFailed)
    Write("ERROR.  Unable to open %s for writing\n", path.c_str());
  if (written == OpenResult::kNotWritten) Write("ERROR.  Writing %s failed\n", path.c_str());
}

void DropStaleScores() {
  // The exchange lowers the flag as it tests it, so a second call without a new change costs
  // nothing.
  if (std::exchange(stored_scores_are_stale, false)) ClearHashTableScores(PawnTable::kClear);
}

void StoreValues(const EvalTerm& term, const Words& values) {
  bool changed = false;
  // The caller has checked the values with ValuesFit, since this loop reads one for each entry of
  // the term.
  for (int index = 0; index < CountOf(term); ++index) {
    const int value = ToInt(values[index]);
    // Each value is stored whether or not it differs, and the old one is compared only to learn if
    // any work follows. Repeating the present values keeps the hash table.
    if (std::exchange(ValueAsWritten(term, index), value) != value) changed = true;
  }
  if (!changed) return;
  // What is derived from the weights is rebuilt first, because the material balance of the root is
  // then computed from it.
  InitializeEvaluation();
  SetChessBitBoards(root_tree.pos, root_tree.ply_state[0]);  // for its material balance
  ForgetExpectedLine();
  stored_scores_are_stale = true;
  // While a personality loads, the flag stays up and RunPersonality does the clearing.
  if (!personality_loading) DropStaleScores();
}

// Says why, if they do not.
bool ValuesFit(int row, const Words& values) {
  const EvalTerm& term = eval_term_table[row];
  if (term.shape == TermShape::kSingle && values.size() > 1) {
    Write("this eval term requires exactly 1 value.\n");
  } else if (term.shape != TermShape::kSingle && values.size() != CountOf(term)) {
    // A vector or board must be given whole: a term with 64 entries takes 64 values, and there is
    // no way to change just one of them.
    Write("this eval term (%s [%d]) requires exactly %d values.\n", FilledName(term).c_str(), row,
          CountOf(term));
  } else if (!std::ranges::all_of(values, IsAcceptedWeight, ToInt)) {
    Print(kAlways, "ERROR.  evaluation values must be >= %d and <= %d\n", kMinWeight, kMaxWeight);
  } else {
    return true;
  }
  return false;
}

void ChangeTerm(int row, const Words& values) {
  // The bounds are tested before the row is used as an index, so a negative or too large number
  // never reaches the table.
  if (row < 0 || row >= kEvalTermRows || eval_term_table[row].values.empty()) {
    Print(kAlways, "ERROR.  evaluation term %d is not defined\n", row);
    return;
  }
  if (!ValuesFit(row, values)) return;
  const EvalTerm& term = eval_term_table[row];
  if (personality_loading) {
    StoreValues(term, values);
  } else if (term.shape == TermShape::kSingle) {
    // Printed before the store, because StoreValues overwrites the old value in place.
    Print(kGeneral, "%s old:%d  new:%d\n", FilledName(term).c_str(), term.values[0],
          ToInt(values[0]));
    StoreValues(term, values);
  } else {
    Write("%2d  %s\nold:\n", row, FilledName(term).c_str());
    DisplayValues(term);
    StoreValues(term, values);
    Write("new:\n");
    DisplayValues(term);
  }
}

std::string PersonalityPath(const std::string& name) {
  return Mentions(name, "/") ? name : pers_directory + "/" + name;
}

std::string PersonalityText() {
  return Format(
             "# Plovix v%s personality file\n"
             "extension/onerep      %4.2f\n"
             "extension/check       %4.2f\n"
             "extension/mate        %4.2f\n"
             "selective             %d %d\n",
             version, InPlies(ext_one_reply), InPlies(ext_check), InPlies(ext_mate_threat),
             null_depth[0] / kPly - 1, null_depth[1] / kPly - 1) +
         TermCommands(Names::kWith);
}

void SavePersonality(const std::string& name) {
  const std::string path = PersonalityPath(name) + (Mentions(name, kExtension) ? "" : kExtension);
  // The path equals the name only if the user gave both a "/" and the extension, as in
  // "my/fast.cpf". A plain "fast" has the directory and ".cpf" added, so it counts as made up.
  const Naming naming = path == name ? Naming::kTyped : Naming::kMadeUp;
  const OpenResult written = WriteFile(path, naming, Writing::kWhole, PersonalityText());
  if (written == OpenResult::kOpened) Write("saving personality to file \"%s\"\n", path.c_str());
  if (written == OpenResult::kFailed) {
    Write("ERROR.  Unable to open personality file %s for writing\n", path.c_str());
  }
  if (written == OpenResult::kNotWritten) {
    Write("ERROR.  Writing personality file %s failed\n", path.c_str());
  }
}

// Whoever loads it, a personality is traded work: anyone may have made it.
void RunPersonality(File& file, const std::string& path) {
  // The old value returns when the function ends. After a nested load it is still true, so the
  // outer file goes on putting off its clearing.
  const ScopedValue loading(personality_loading, true);
  const TradedFileRun traded_run;
  const TradedWork traded_work(path);
  const FileReadThrough read_through;
  for (std::string text; !TradedWorkIsOver() && file.ReadLine(text);) {
    // Without "->" the find gives npos and the whole line is kept.
    const std::string command = text.substr(0, text.find("->"));
    // Any other command might search.
    const std::string_view keyword = KeywordOf(command);
    // Rows of terms in sequence share one clearing, and blank lines do not force it.
    if (!keyword.empty() && keyword != "evaluation") DropStaleScores();
    Option(command, Origin::kTraded);
  }
  // Covers a file whose last commands were terms, and a run that was cut short.
  DropStaleScores();
}

void LoadPersonality(const std::string& name, Origin origin) {
  const std::string path = PersonalityPath(name);
  Print(kGeneral, "Loading personality file %s\n", path.c_str());
  File file;
  const OpenResult opened = OpenToRead(path, origin, Contents::kCommands, file);
  if (opened == OpenResult::kMissing) {
    // Only a missing file is reported here; after any other failure the file tests below are false
    // and nothing is loaded.
    Print(kAlways, "ERROR.  Unable to open personality file %s\n", path.c_str());
  } else if (file && std::ranges::count(personalities_being_read, file.Identity()) != 0) {
    Print(kAlways, "ERROR.  personality file %s is already being read\n", path.c_str());
  } else if (file && MayNest(path)) {
    personalities_being_read.push_back(file.Identity());
    RunPersonality(file, path);
    personalities_being_read.pop_back();
  }
}

}  // namespace

CommandResult EvaluationCommand(const CommandLine& line) {
  if (line[1] == "list" && line.size() == 2) {
    ListTerms();
  } else if (line[1] == "save" && line.Whole(2).size() == 3) {
    SaveTerms(line.Whole(2)[2]);
  } else if (Searching()) {
    return kRefused;
  } else {
    ChangeTerm(ToInt(line[1]), line.args().From(2));
  }
  return kDone;
}

CommandResult PersonalityCommand(const CommandLine& line) {
  if (line[1] != "save" && line[1] != "load") return kDone;
  // Taken from the whole text so that a path such as "my/fast.cpf" stays one word.
  const std::string name = line.Whole(2)[2];
  if (name.empty()) return Usage("personality load|save <filename>");
  if (line[1] == "save") {
    SavePersonality(name);
  } else if (Searching()) {
    return kRefused;
  } else {
    // The origin goes along because opening the file depends on who asked for it.
    LoadPersonality(name, line.origin());
  }
  return kDone;
}

}  // namespace plovix
