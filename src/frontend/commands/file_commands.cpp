/*
 * Carries out the commands that choose directories, manage the log, read command files, show help
 * and end the program. The handlers take their words from the CommandLine and act on global
 * settings or on a file opened for the purpose. Two local helpers do the searching: one keeps the
 * tail of the log, the other moves the help file to a topic. Help depends on that second helper
 * leaving the read position just behind the heading it found, since it goes on reading from there.
 * Quit finishes the work left by a search before it ends the process.
 */
#include "frontend/commands/file_commands.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <utility>

#include "book/book_file.h"
#include "book/learn.h"
#include "console/input.h"
#include "console/print.h"
#include "frontend/commands/evaluation_commands.h"
#include "frontend/commands/tablebase_commands.h"
#include "frontend/game_files.h"
#include "frontend/interrupt.h"
#include "frontend/startup.h"
#include "plovix/settings.h"

namespace plovix {
namespace {

using enum CommandResult;

// To the file of that name, or to standard output.
void ShowEndOfLog(int count, const std::string& output_name) {
  File log = File::Open(log_path, "r");
  if (!log) return;
  std::deque<std::string> lines;
  for (std::string line; log.ReadLine(line);) {
    lines.push_back(line);
    // At most `count` lines stay in memory, however long the log is. With a count of 2, the third
    // line makes the size 3 and the oldest line goes. A count of 0 drops each line as it comes, so
    // the output is empty. std::cmp_greater compares the unsigned size with the signed count
    // correctly.
    if (std::cmp_greater(lines.size(), count)) lines.pop_front();
  }
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  WriteOut(output_name, text);
}

// A heading names its topics as words. One that only contains the word is taken if there is no
// such.
bool SeekTopic(File& help, const std::string& topic) {
  // The whole file is searched for an exact word before any looser match is taken, so a heading
  // further down that names the topic beats an earlier one that merely contains it. Both passes
  // need the rewind, as the first one ends at the end of the file.
  for (const bool whole_word : {true, false}) {
    std::rewind(help.get());
    for (std::string line; help.ReadLine(line);) {
      if (!line.starts_with('<') || line.starts_with("<end>")) continue;
      if (whole_word ? std::ranges::count(ReadParse(line, "<> "), topic) != 0
                     : Mentions(line, topic)) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

CommandResult SetPath(const CommandLine& line) {
  const bool files_depend_on_it =
      OptionMatch("logpath", line[0]) || OptionMatch("bookpath", line[0]);
  if (files_depend_on_it && log_file) {
    Print(kAlways, "ERROR -- this must be used on command line only\n");
  }
  // Several directories stand apart by "," or ";", so only blanks and "=" end the value.
  std::string path = line.Whole(1, " \t=")[1];
  if (path.empty()) return Usage("bookpath|perspath|logpath|tbpath <path>");
  // Parentheses are optional around a single directory. For "(a;b)" the opening one is at 0 and
  // the closing one at 4, so three characters from position 1 are kept: "a;b". The closing one is
  // sought from the opening one onwards, so the length cannot become negative.
  if (const size_t open = path.find('('); open != std::string::npos) {
    const size_t close = path.find(')', open);
    if (close == std::string::npos) {
      Print(kAlways, "ERROR multiple paths must be enclosed in ( and )\n");
      return kDone;
    }
    path = path.substr(open + 1, close - open - 1);
  }
  for (const auto& [keyword, directory] : {std::pair{"bookpath", &book_directory},
                                           {"perspath", &pers_directory},
                                           {"logpath", &log_directory},
                                           {"tbpath", &tb_directory}}) {
    if (line[0] == keyword) *directory = path;
  }
  return kDone;
}

CommandResult LogCommand(const CommandLine& line) {
  if (line.size() < 2) return Usage("log on|off|n [filename]");
  if (line[1] == "off") {
    if (log_file) std::remove(log_path.c_str());
    log_file.Close();
  } else if (IsDigit(line[1][0]) && starting_up) {
    if (log_id == 0) log_id = ToInt(line[1]);
  } else if (IsDigit(line[1][0])) {
    ShowEndOfLog(ToInt(line[1]), line.Whole(2)[2]);
  }
  return kDone;
}

CommandResult InputFile(const CommandLine& line) {
  const std::string name = line.Whole(1, kBlanks)[1];
  if (name.empty()) return Usage("input <filename>");
  const OpenResult result = OpenCommandFile(name, line.origin());
  if (result == OpenResult::kMissing) Write("file does not exist.\n");
  if (result == OpenResult::kAlreadyOpen) {
    Print(kAlways, "ERROR.  input file %s is already being read\n", name.c_str());
  }
  return kDone;
}

CommandResult ExitFile(const CommandLine& line) {
  // During analysis the line is returned as not a command, so the command file it came from is not
  // closed here.
  if (analyze_mode) return kNotACommand;
  ExitCommandFile(line.origin());
  Print(kGeneral, "\n");
  return kDone;
}

CommandResult Help(const CommandLine& line) {
  constexpr int kLinesPerPage = 23;
  // The help file lies in the working directory, where an archive may have put one of its own.
  File help;
  const OpenResult opened = OpenOwnFile("plovix.hlp", "the help file", Contents::kHelp, help);
  if (opened == OpenResult::kRefused) return kDone;
  if (!help) {
    Write("ERROR.  Unable to open \"plovix.hlp\" -- help unavailable\n");
    return kDone;
  }
  // Without a topic, reading starts at the top of the file. With one, it starts at the line after
  // the heading, and in both cases the loop below stops at the next "<end>".
  if (line.size() > 1 && !SeekTopic(help, line[1])) {
    Write("Sorry, no help available for \"%s\"\n", line[1].c_str());
    return kDone;
  }
  std::string text;
  for (int written = 1; help.ReadLine(text) && !text.starts_with("<end>"); ++written) {
    Write("%s\n", text.c_str());
    if (written % kLinesPerPage != 0) continue;
    Write("<return> for more...");
    // The answer overwrites `text`, which does no harm because the loop reads the next help line
    // into it before testing or printing it.
    Read(Wait::kYes, text);
  }
  return kDone;
}

CommandResult Quit(const CommandLine& /*line*/) {
  CatchUpAfterSearch();
  LearnFromLeftGame();
  // There is no return statement after this call, so PlovixExit must not come back.
  PlovixExit(0);
}

}  // namespace plovix
