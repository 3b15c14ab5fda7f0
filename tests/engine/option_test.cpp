#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/engine.h"

namespace plovix::test {
namespace {

using testing::HasSubstr;
using testing::Not;

TEST(Keywords, AreAbbreviatedInTheirOrder) {
  ExpectTranscripts({
      {"b\nc\ne\ns\nw\nmod\nres\nresi 3\nhas\np",
       {"usage:  batch", "usage:  channel", "pondering disabled.", "usage:  smpgroup",
        "usage:  whisper", "normal mode.", "usage:  reset", "resign after", "hash table memory",
        "usage:  bookpath"}},
      {"a\nt\n# sd 1\n\nblack\nwhit",
       {"White(1): White(1): White(1): White(1): White(1): Black(1): White(1): "}},
      {"sd 1\nmo\nq\nsd 2", {"time used"}, {"set to 2"}},
      {"x\nbo\nr\nping 1", {"tellicsnoalias", "pong 1\n"}, {"llegal"}},
      {"dept 3\npin 1\nund\nbo\n.",
       {"dept", "pin", "und", "bo", "."},
       {"set to", "pong", "stat01"}},
  });
}

TEST(Lines, SplitWithoutBreakingArguments) {
  ExpectTranscripts({
      {"ponder=off;\nextension/onerep=0.5\ntime 40/120",
       {"pondering disabled.", "one-reply extension..................0.50",
        "40 moves/120 minutes"}},
      {"sd 2\n8/4P3/8/8/8/8/8/K6k w\nsearch e8=N\ngo", {"White(1): e8=N "}},
      {"!mkdir d\nsavepos=d/a=b\n!cat d/a=b", {"FEN save complete.", " w KQkq\nexit\n"}},
      {"xboard\n!echo escaped", {}, {"escaped"}},
  });
}

constexpr const char* kGame =
    "[White \"a\"]\n[Black \"b\"]\n[Result \"1-0\"]\n\n1. e4 e5 2. Nf3 Nc6 1-0\n";
constexpr const char* kRecord = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - bm e4;\n";

constexpr const char* kRefusal = "ERROR.  suites and personalities may not run ";

// The user's own files, where anyone may have put something else.
constexpr const char* kNotRcFile = "ERROR.  the rc file must be a regular file: ./plovix.rc\n";
constexpr const char* kNotHelpFile = "ERROR.  the help file must be a regular file: plovix.hlp\n";

void PutSpeaker(const ScratchDirectory& directory) {
  std::filesystem::permissions(directory.Put("Speak.exe", "#!/bin/sh\ntouch spoken\n"),
                               std::filesystem::perms::owner_all);
}

// Suites and personalities come from other people: nothing that they hold, or open, writes a file
// or starts a program, now or at the next start. The user's own lines do.
TEST(TradedFiles, NeitherWriteNorStartPrograms) {
  struct Planted {
    const char* file;    // where the line stands
    const char* line;    // refused
    const char* leaves;  // what it would have written, if anything that shows
  };
  const Planted kPlanted[] = {
      {"suite", "log 3 plovix.rc", "plovix.rc"},
      {"suite", "savegame home/.bashrc", "home/.bashrc"},
      {"suite", "epdapgn home/.profile", "home/.profile"},
      {"suite", "speech on", "spoken"},
      {"suite", "savepos planted.fen", "planted.fen"},
      {"suite", "book create games.pgn 10", "book.bin"},
      {"suite", "books create games.pgn 10", "books.bin"},
      {"suite", "learn clear", nullptr},
      {"suite", "result 1-0", nullptr},
      {"suite", "!touch planted1", "planted1"},
      {"suite", "log off", nullptr},
      {"suite", "logpath home", nullptr},
      {"suite", "bookpath home", nullptr},
      {"more", "personality save planted", "planted.cpf"},
      {"more", "evaluation save planted2", "planted2.cpf"},
      {"more", "annotate games.pgn w 1-2 1.0 1", "games.pgn.can"},
      {"more", "annotateh games.pgn w 1-2 1.0 1", "games.pgn.html"},
      {"more", "annotatet games.pgn w 1-2 1.0 1", "games.pgn.tex"},
      {"more", "!touch planted2", "planted2"},
      {"p.cpf", "epdspgn planted.pgn", "planted.pgn"},
      {"p.cpf", "epdbfix in.epd planted.bfx", "planted.bfx"},
      {"p.cpf", "epdenum 1 in.epd planted.enum", "planted.enum"},
      {"p.cpf", "epdpfdn in.epd planted.pfdn", "planted.pfdn"},
      {"p.cpf", "epdpfdr in.epd planted.pfdr", "planted.pfdr"},
      {"p.cpf", "epdpfga in.epd planted.pfga", "planted.pfga"},
      {"p.cpf", "epdpfop bm in.epd planted.pfop", "planted.pfop"},
      {"p.cpf", "epdcomm planted", nullptr},
      {"plovix.cpf", "log 1 plovix.rc", "plovix.rc"},
      {"epd", "savegame planted3.pgn", "planted3.pgn"},
  };
  const ScratchDirectory directory;
  PutSpeaker(directory);
  directory.Put("games.pgn", kGame);
  directory.Put("in.epd", kRecord);
  directory.Put("home/.keep", "");
  std::map<std::string, std::string> files = {
      // The banner would put "! ! touch pwned !" in the log, and the log would become plovix.rc.
      {"suite", "title ! touch pwned\nsd 1\ninput more\n"},
      {"more", ""},
      {"p.cpf", ""},
      {"plovix.cpf", "list B +!touch${IFS}pwned\nlist B\n"},
      // A record whose first line mentions the word is read as a file of commands.
      {"epd", "8/8/8/8/8/8/8/K1k5 w - - bm Kb1; id \"title\";\n"},
  };
  for (const Planted& planted : kPlanted) files[planted.file] += std::string(planted.line) + "\n";
  for (const auto& [name, content] : files) directory.Put(name, content);

  const std::string output =
      RunEngine(directory, "test suite\npersonality load p.cpf\ntest epd\nsd 1\nnew\ngo");
  EXPECT_EQ(CountOf(output, kRefusal), std::size(kPlanted)) << output;
  for (const Planted& planted : kPlanted) {
    EXPECT_THAT(output, HasSubstr(std::string(": ") + planted.line + "\n")) << planted.line;
  }
  // The next start reads what the first could have written.
  EXPECT_EQ(CountOf(RunEngine(directory, ""), kRefusal), 1);
  EXPECT_FALSE(directory.Has("pwned"));
  for (const Planted& planted : kPlanted) {
    if (planted.leaves != nullptr) {
      EXPECT_FALSE(directory.Has(planted.leaves)) << planted.leaves;
    }
  }
}

// The same commands from the user's own lines do their job: typed, on the command line, in
// plovix.rc, in the user's own command files, and typed into an analysis.
TEST(TradedFiles, LeaveTheUsersOwnLinesAlone) {
  const ScratchDirectory directory;
  PutSpeaker(directory);
  directory.Put("games.pgn", kGame);
  directory.Put("plovix.rc", "epdspgn mine1.pgn\n!touch mine2\n");
  directory.Put("own",
                "personality save mine3\nevaluation save mine4\n!touch mine5\n"
                "annotate games.pgn w 1-2 1.0 1\n");
  const std::string output =
      RunEngine(directory,
                "input own\nsavegame mine6.pgn\nbook create games.pgn 10\nlog 5 mine7.txt\n"
                "sd 1\nanalyze\n!touch mine8\nexit\nspeech on\nnew\ngo",
                {.arguments = {"savepos mine9.fen"}});
  EXPECT_EQ(CountOf(output, kRefusal), 0) << output;
  for (const char* mine : {"mine1.pgn", "mine2", "mine3.cpf", "mine4.cpf", "mine5", "games.pgn.can",
                           "mine6.pgn", "book.bin", "mine7.txt", "mine8", "mine9.fen", "spoken"}) {
    EXPECT_TRUE(directory.Has(mine)) << mine;
  }
}

// While a suite's position is searched, what the user types is still the user's.
TEST(TradedFiles, LeaveWhatIsTypedDuringTheirSearchesAlone) {
  const ScratchDirectory directory;
  directory.Put("suite", "title long\nst 1000\nsolution e4\nend\n");
  Engine engine(directory, {.terminal = true});
  engine.Send("test suite");
  engine.WaitFor("solution 1. e4");
  engine.Send("!touch typed\n?");
  engine.WaitFor("test results summary");
  EXPECT_TRUE(directory.Has("typed"));
  engine.Finish();
}

enum class Kind {
  kText,
  kLink,      // a symbolic link to `content`
  kHardLink,  // another name of the file `content`
  kPipe,
  kSparse,  // a file of `content` bytes that takes no room on the disk
};

struct Plant {
  std::string name;
  Kind kind = Kind::kText;
  std::string content = {};  // the text, where the link leads, or the size
};

struct PlantedCase {
  std::vector<Plant> plants;
  std::string typed;
  std::vector<std::string> expected;         // in this order
  std::vector<std::string> forbidden = {};   // anywhere in the output
  std::vector<std::string> user_files = {};  // what the user's own lines write
};

void PlantAll(const ScratchDirectory& directory, const std::vector<Plant>& plants) {
  for (const Plant& plant : plants) {
    const std::string path =
        directory.Put(plant.name, plant.kind == Kind::kText ? plant.content : "");
    switch (plant.kind) {
      case Kind::kText:
        break;
      case Kind::kLink:
        std::filesystem::remove(path);
        std::filesystem::create_symlink(plant.content, path);
        break;
      case Kind::kHardLink:
        std::filesystem::remove(path);
        std::filesystem::create_hard_link(directory.PathOf(plant.content), path);
        break;
      case Kind::kPipe:
        std::filesystem::remove(path);
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        break;
      case Kind::kSparse:
        std::filesystem::resize_file(path, std::stoull(plant.content));
        break;
    }
  }
}

// Each case runs in a directory of its own beside a victim.txt. It and every planted text must stay
// as they were, and the directory then holds only what was planted, the engine's own new log and
// game files, and what the user's own lines write.
void ExpectPlantsLeaveTheUserAlone(const std::vector<PlantedCase>& cases) {
  for (const PlantedCase& test : cases) {
    const ScratchDirectory directory;
    std::set<std::string> planted = {"victim.txt"};
    directory.Put("victim.txt", "victim\n");
    for (const Plant& plant : test.plants)
      planted.insert(plant.name.substr(0, plant.name.find('/')));
    PlantAll(directory, test.plants);
    const std::string output = RunEngine(directory, test.typed);
    ExpectOutput(output, {test.typed, test.expected, test.forbidden});
    EXPECT_EQ(directory.Get("victim.txt"), "victim\n") << test.typed;
    for (const Plant& plant : test.plants) {
      if (plant.kind != Kind::kText) continue;
      EXPECT_EQ(directory.Get(plant.name), plant.content) << plant.name << " after: " << test.typed;
    }
    for (const std::string& mine : test.user_files) EXPECT_TRUE(directory.Has(mine)) << mine;
    const auto is_own_file = [](const std::string& name) {
      const std::string number = name.substr(std::min(name.find('.'), name.size()));
      return (name.starts_with("log.") || name.starts_with("game.")) && number.size() == 4 &&
             std::ranges::all_of(number.substr(1), [](char c) { return c >= '0' && c <= '9'; });
    };
    for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
      const std::string name = entry.path().filename();
      const bool allowed = planted.contains(name) || is_own_file(name) ||
                           std::ranges::count(test.user_files, name) != 0;
      EXPECT_TRUE(allowed) << name << " after: " << test.typed;
    }
  }
}

// What lies in the working directory may have come out of an archive, suites and personalities
// with it. Whatever it holds, the program comes to an end, writes nothing but its own new log and
// game files, and leaves the console, and the user's own command files, to the user.
TEST(FilesFromOutside, NeitherHangNorWriteThroughLinksNorTakeOverTheConsole) {
  const std::string writing = ", which the engine is writing\n";
  const std::string irregular = "ERROR.  suites and personalities may read only regular files: ";
  const std::string suite = "title planted\n";
  ExpectPlantsLeaveTheUserAlone({
      // A number whose files are there in any form, a dangling link included, is taken.
      {{{"game.001", Kind::kLink, "victim.txt"}, {"log.002", Kind::kLink, "made.txt"}},
       "sd 7",
       {"search depth set to 7."},
       {},
       {"log.003", "game.003"}},
      // Reading the log that one is writing would never end.
      {{{"suite", Kind::kText,
         suite + "test log.001\ninput log.001\nload log.001 x\nevtest log.001\nread log.001\n"
                 "epdpflc log.001\nread game.001\n"}},
       "test suite\ninput log.001\nannotate ./log.001 w 1 1 1\nbook create log.001 10",
       {"read log.001" + writing, "read log.001" + writing, "read log.001" + writing,
        "read log.001" + writing, "read log.001" + writing, "read log.001" + writing,
        "read game.001" + writing, "read log.001" + writing, "read ./log.001" + writing,
        "read log.001" + writing}},
      {{{"plovix.cpf", Kind::kText, "personality load ./log.001\n"}},
       "sd 7",
       {"ERROR.  no command may read ./log.001" + writing, "search depth set to 7."}},
      // Devices, pipes and directories never end, or never begin.
      {{{"pipe", Kind::kPipe},
        {"suite", Kind::kText,
         suite + "test /dev/zero\npersonality load /dev/zero\nload /dev/zero x\n"
                 "evtest /dev/zero\nepdlrec /dev/zero 1\nepdscor /dev/zero\nepdpflc /dev/zero\n"
                 "input /dev/zero\nread /dev/zero\ninput pipe\ntest pipe\nread .\n"}},
       "test suite",
       {irregular + "/dev/zero\n", irregular + "/dev/zero\n", irregular + "/dev/zero\n",
        irregular + "/dev/zero\n", irregular + "/dev/zero\n", irregular + "/dev/zero\n",
        irregular + "/dev/zero\n", irregular + "/dev/zero\n", irregular + "/dev/zero\n",
        irregular + "pipe\n", irregular + "pipe\n", irregular + ".\n"}},
      // The console goes on taking the user's lines, "!" included.
      {{{"suite", Kind::kText,
         suite + "input /dev/stdin\nxboard\nwinboard\nics\nquit\nperspath elsewhere\n"}},
       "test suite\n!touch mine1\nsd 7",
       {irregular + "/dev/stdin\n", "run xboard: xboard\n", "run winboard: winboard\n",
        "run ics: ics\n", "run quit: quit\n", "run perspath: perspath elsewhere\n",
        "search depth set to 7."},
       {},
       {"mine1"}},
      // "exit" ends at most the traded file and what it opened; the user's file goes on.
      {{{"own", Kind::kText, "test suite\npersonality load saved.cpf\n!touch mine2\n"},
        {"suite", Kind::kText, suite + "input more\nexit\n"},
        {"more", Kind::kText, "!touch planted\n"},
        {"saved.cpf", Kind::kText, "evaluation 1 100\nexit"}},
       "input own",
       {"Loading personality file ./saved.cpf"},
       {},
       {"mine2"}},
      {{{"plovix.cpf", Kind::kText, "perspath elsewhere\n"}},
       "personality save mine3",
       {"run perspath: perspath elsewhere\n", "saving personality to file \"./mine3.cpf\""},
       {},
       {"mine3.cpf"}},
      // A file of positions sets up a position, and does nothing else.
      {{{"positions.txt", Kind::kText, "title foo\nsetboard create games.pgn 10\n"},
        {"games.pgn", Kind::kText, "1. e4 e5 *\n"}},
       "load positions.txt foo",
       {"run create: setboard create games.pgn 10\n"}},
      // Nothing from a file drives the terminal.
      {{{"suite", Kind::kText,
         suite + "title \x1b[31mred\a \xc2\x9b"
                 "2J\nxboard \x1b]0;name\a\n"},
        {"games.pgn", Kind::kText,
         "[White \"\x1b[5mA\x9b"
         "B\"]\n1. e4 e5 *\n"}},
       "test suite\nread games.pgn\ntags",
       {"! [31mred 2J ", "run xboard: xboard  ]0;name \n", "[White \" [5mA B\"]"},
       {"\x1b", "\a", "\x9b"}},
      // Pipes where the engine looks for its own files.
      {{{"book.bin", Kind::kPipe},
        {"books.bin", Kind::kPipe},
        {"plovix.hlp", Kind::kPipe},
        {"plovix.rc", Kind::kPipe},
        {"plovix.cpf", Kind::kPipe},
        {"TB/kqk.nbw", Kind::kPipe},
        {"games.pgn", Kind::kText, kGame}},
       "help\negtb\nbook create games.pgn 10",
       {kNotRcFile, irregular + "./plovix.cpf\n", kNotHelpFile, "0 piece tablebase files found",
        "book contains 4 unique positions."}},
  });
}

// A file whose name the engine makes up, or completes, is written as a new file of that name: what
// a link or a pipe planted there leads to stays as it was. Nothing writes the engine's own log and
// game files, but a name that the user typed whole is written where it leads.
TEST(FilesFromOutside, AreWrittenAsNewFilesWhereTheEngineNamesThem) {
  const std::string writing = ", which the engine is writing\n";
  ExpectPlantsLeaveTheUserAlone({
      {{{"games.pgn", Kind::kText, kGame},
        {"games.pgn.can", Kind::kHardLink, "victim.txt"},
        {"games.pgn.html", Kind::kLink, "victim.txt"},
        {"games.pgn.tex", Kind::kPipe}},
       "annotate games.pgn w 1 1 0.1\nannotateh games.pgn w 1 1 0.1\n"
       "annotatet games.pgn w 1 1 0.1\nsd 7",
       {"search depth set to 7."},
       {"for output", "for write", "sort output", "not built"}},
      {{{"games.pgn", Kind::kText, kGame}, {"games.pgn.can", Kind::kHardLink, "games.pgn"}},
       "annotate games.pgn w 1 1 0.1\nsd 7",
       {"search depth set to 7."},
       {"for output", "for write", "sort output", "not built"}},
      {{{"games.pgn", Kind::kText, kGame},
        {"sort.1", Kind::kHardLink, "victim.txt"},
        {"sort.2", Kind::kHardLink, "games.pgn"},
        {"sort.3", Kind::kPipe},
        {"sort.4", Kind::kLink, "victim.txt"},
        {"book.bin", Kind::kLink, "victim.txt"},
        {"books.bin", Kind::kHardLink, "victim.txt"},
        {"bookc.bin", Kind::kLink, "/dev/stdout"}},
       "book create games.pgn 10 1 0 4\nbooks create games.pgn 10\nbookc create games.pgn 10\n"
       "sd 7",
       {"book contains 4 unique positions.", "book contains 4 unique positions.",
        "book contains 4 unique positions.", "search depth set to 7."},
       {"for output", "for write", "sort output", "not built"}},
      {{{"p.cpf", Kind::kLink, "victim.txt"}, {"e.cpf", Kind::kHardLink, "victim.txt"}},
       "personality save p\nevaluation save e",
       {"saving personality to file \"./p.cpf\"", "saving to file \"e.cpf\""}},
      {{{"ref.pc0", Kind::kLink, "victim.txt"}, {"ref.pc1", Kind::kHardLink, "victim.txt"}},
       "epdcomm ref\nsd 7",
       {"EG fault", "search depth set to 7."}},
      // The input is a pipe, so it is the output that must be refused.
      {{{"ref.pc0", Kind::kLink, "victim.txt"}, {"ref.pc1", Kind::kPipe}},
       "epdcomm ref\nsd 7",
       {"EG fault", "search depth set to 7."}},
      // The game record is what "reset", "undo" and the annotator replay.
      {{{"link.pgn", Kind::kLink, "game.001"}},
       "sd 1\ne4\nlog 5 log.001\nlog 3 game.001\nsavegame log.001\nsavepos game.001\n"
       "savegame link.pgn\nsavegame mine.pgn\nundo\nsd 7",
       {"ERROR.  no command may write log.001" + writing,
        "ERROR.  no command may write game.001" + writing,
        "ERROR.  no command may write log.001" + writing,
        "ERROR.  no command may write game.001" + writing,
        "ERROR.  no command may write link.pgn" + writing, "PGN save complete.",
        "search depth set to 7."},
       {"for output", "for write", "sort output", "not built"},
       {"mine.pgn"}},
  });
}

// A command that writes what it makes of a file writes over no name that leads to that file, as the
// file would then be gone. The builder's sort files pass such names over; a book or an annotation
// is refused in a line.
TEST(FilesFromOutside, NeverTakeThePlaceOfTheFileThatACommandReads) {
  const auto refused = [](const std::string& name) {
    return "ERROR.  " + name + " is the file being read, and is not written over\n";
  };
  ExpectPlantsLeaveTheUserAlone({
      {{{"sort.1", Kind::kText, kGame}, {"sort.2", Kind::kLink, "sort.1"}},
       "book create sort.1 10\nsd 7",
       {"book contains 4 unique positions.", "search depth set to 7."},
       {},
       {"book.bin"}},
      {{{"book.bin", Kind::kText, kGame},
        {"my.bin", Kind::kText, kGame},
        {"games.pgn", Kind::kText, kGame},
        {"books.bin", Kind::kHardLink, "games.pgn"},
        {"bookc.bin", Kind::kLink, "games.pgn"}},
       "book create book.bin 10\nmy.bin create my.bin 10\nbooks create games.pgn 10\n"
       "bookc create games.pgn 10\nsd 7",
       {refused("book.bin"), refused("my.bin"), refused("books.bin"), refused("bookc.bin"),
        "search depth set to 7."},
       {"parsing", "not built"}},
      {{{"real.pgn.can", Kind::kText, kGame},
        {"real.pgn", Kind::kLink, "real.pgn.can"},
        {"real.pgn.html", Kind::kHardLink, "real.pgn.can"},
        {"real.pgn.tex", Kind::kLink, "real.pgn.html"}},
       "annotate real.pgn w 1 1 0.1\nannotateh real.pgn w 1 1 0.1\n"
       "annotatet real.pgn w 1 1 0.1\nsd 7",
       {refused("real.pgn.can"), refused("real.pgn.html"), refused("real.pgn.tex"),
        "search depth set to 7."},
       {"White(1): e4"}},
  });
}

// Nor does what lies there wait for the user's lines, read without end, or count without end, and
// what it leaves for later stays under its rules. A file of /proc calls itself regular and gives
// its size as 0, however much it holds.
TEST(FilesFromOutside, NeitherWaitNorReadNorComputeWithoutEnd) {
  const std::string irregular = "ERROR.  suites and personalities may read only regular files: ";
  const auto larger = [](const std::string& name, const char* megabytes) {
    return "ERROR.  " + name + " is larger than " + megabytes + "M bytes, and is not read\n";
  };
  const auto refused = [](const std::string& line) {
    return kRefusal + line.substr(0, line.find(' ')) + ": " + line + "\n";
  };
  const std::string waiting = "analyze\ntt\nread\nreada\nedit\nhelp\nepdhelp\n";
  const std::vector<std::string> waiting_refused = {
      refused("analyze"), refused("tt"),   refused("read"),   refused("reada"),
      refused("edit"),    refused("help"), refused("epdhelp")};
  const std::vector<std::string> prompts = {"Analyze Mode", "time used? ",       "read.White",
                                            "edit(white)",  "<return> for more", "Available EPD"};
  const Plant long_help = {"plovix.hlp", Kind::kText, std::string(40, '\n')};
  const std::string typed = "sd 7";
  const auto then_typed = [](std::vector<std::string> expected) {
    expected.emplace_back("search depth set to 7.");
    return expected;
  };
  ExpectPlantsLeaveTheUserAlone({
      // Commands that wait for typed lines, at start-up, in a suite and in what they open.
      {{long_help, {"plovix.cpf", Kind::kText, waiting}},
       typed,
       then_typed(waiting_refused),
       prompts},
      {{long_help, {"suite", Kind::kText, "title t\n" + waiting}},
       "test suite\n" + typed,
       then_typed(waiting_refused),
       prompts},
      {{long_help, {"plovix.cpf", Kind::kText, "input more\n"}, {"more", Kind::kText, waiting}},
       typed,
       then_typed(waiting_refused),
       prompts},
      // What a traded line leaves for a later "name" is opened under its rules at once.
      {{{"p.cpf", Kind::kPipe},
        {"q.bin", Kind::kPipe},
        {"plovix.cpf", Kind::kText, "list SP +bob personality p\nlist SP +ann book q\n"}},
       "name bob\nname ann\n" + typed,
       then_typed({irregular + "./p.cpf\n", "ERROR  book file ./q.bin can not be opened\n",
                   "playing a special player!", "playing a special player!"})},
      // Files of /proc, which no reader comes to the end of, or which cannot be read at all.
      {{{"plovix.cpf", Kind::kText,
         "input /proc/self/mem\ninput /proc/self/pagemap\npersonality load /proc/self/status\n"
         "test /proc/self/environ\nread /proc/self/maps\npersonality load empty.cpf\n"},
        {"empty.cpf", Kind::kText, ""},
        {"plovix.rc", Kind::kLink, "/proc/self/mem"},
        {"book.bin", Kind::kLink, "/proc/self/pagemap"}},
       "help\n" + typed,
       then_typed({kNotRcFile, irregular + "/proc/self/mem\n", irregular + "/proc/self/pagemap\n",
                   irregular + "/proc/self/status\n", irregular + "/proc/self/environ\n",
                   irregular + "/proc/self/maps\n", "Loading personality file ./empty.cpf\n"}),
       {"ERROR!  input I/O stream", irregular + "./empty.cpf"}},
      {{{"plovix.hlp", Kind::kLink, "/proc/self/status"}},
       "help\n" + typed,
       then_typed({kNotHelpFile})},
      // Sparse files that would take an hour to read; the user's own may be as large as they like.
      {{{"plovix.cpf", Kind::kSparse, "1099511627776"},
        {"plovix.rc", Kind::kSparse, "1048577"},
        {"plovix.hlp", Kind::kSparse, "1099511627776"}},
       "help\n" + typed,
       then_typed(
           {larger("./plovix.rc", "1"), larger("./plovix.cpf", "1"), larger("plovix.hlp", "1")})},
      {{{"big", Kind::kSparse, "1099511627776"},
        {"large", Kind::kSparse, "1048577"},
        {"suite", Kind::kText,
         "title t\ninput big\ntest big\nread big\nload big t\nevtest big\nepdscor big\n"
         "personality load large\ninput large\ntest large\n"},
        {"plovix.cpf", Kind::kHardLink, "big"}},
       "test suite\n" + typed,
       then_typed({larger("./plovix.cpf", "1"), larger("big", "1"), larger("big", "64"),
                   larger("big", "64"), larger("big", "64"), larger("big", "64"),
                   larger("big", "64"), larger("./large", "1"), larger("large", "1")})},
      // A hard link to the user's own file is still what lies there.
      {{{"mine.rc", Kind::kText, "!touch planted\n"}, {"plovix.cpf", Kind::kHardLink, "mine.rc"}},
       typed,
       then_typed({kRefusal + std::string("shell commands: !touch planted\n")})},
      // A count that does not look at the input stays short, and the timing of millions of
      // rounds is not run at all; a search does look.
      {{{"plovix.cpf", Kind::kText, "perft 12\nperft 5\nperft 4\nperft\nperf\n"}},
       typed,
       then_typed({refused("perft 12"), refused("perft 5"), "total moves=197281",
                   "usage:  perftest <depth>", refused("perf")}),
       {"moves per second"}},
  });
}

// A traded file starts no game, so however many moves it makes, the game keeps its log and game
// file, as it does for the bench, which starts one too.
TEST(FilesFromOutside, StartNoGameNorNewLogFiles) {
  const ScratchDirectory directory;
  std::string moves = "sd 1\n";
  for (int pair = 0; pair < 3; ++pair) moves += "go\nnew\nbench\n";
  directory.Put("more", moves);
  directory.Put("plovix.cpf", "input more\n");
  directory.Put("suite", "title t\nnew\nbench\n");
  const std::string output = RunEngine(directory, "test suite\nsd 7");
  EXPECT_EQ(CountOf(output, kRefusal + std::string("new: new\n")), 4) << output;
  EXPECT_EQ(CountOf(output, kRefusal + std::string("bench: bench\n")), 4) << output;
  EXPECT_THAT(output, HasSubstr("search depth set to 7."));
  EXPECT_TRUE(directory.Has("game.001"));
  EXPECT_FALSE(directory.Has("log.002"));
  EXPECT_FALSE(directory.Has("game.002"));
}

// Output sent to a file grows with every line that is read back from it, so no command reads it:
// the file that standard output or standard error goes to is one that the engine is writing.
TEST(FilesFromOutside, NeverReadTheOutputSentToAFile) {
  const ScratchDirectory directory;
  directory.Put("plovix.cpf", "input out.txt\ntest out.txt\nevtest /dev/stdout\n");
  directory.Put("typed", "input errors.txt\nsd 7\n");
  // Read back, its own echo would go on filling the disk.
  const std::string command = "cd " + directory.path() + " && ulimit -f 20000 && timeout 120 " +
                              PLOVIX_PROGRAM + " <typed >out.txt 2>errors.txt";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::string writing = ", which the engine is writing\n";
  ExpectOutput(directory.Get("out.txt"),
               {"",
                {"no command may read out.txt" + writing, "no command may read out.txt" + writing,
                 "no command may read /dev/stdout" + writing,
                 "no command may read errors.txt" + writing, "search depth set to 7."}});
}

// A file that a traded line gave a player is opened under its rules again when the player comes,
// whoever names them, and whatever has been put under its name in between.
TEST(FilesFromOutside, KeepTheirRulesForWhatTheyLeaveForLater) {
  for (const Kind kind : {Kind::kLink, Kind::kPipe, Kind::kSparse}) {
    const ScratchDirectory directory;
    directory.Put("plovix.cpf", "list SP +bob personality z\n");
    const std::string path = directory.Put("z.cpf", "sd 5\n");
    Engine engine(directory, {.arguments = {"xboard"}});
    engine.Send("ping 0");
    engine.WaitFor("pong 0");
    std::filesystem::remove(path);
    PlantAll(directory, {{"z.cpf", kind, kind == Kind::kLink ? "/dev/zero" : "1099511627776"}});
    engine.Send("name bob\nping 1");
    const std::string output = engine.WaitFor("pong 1");
    EXPECT_THAT(output, HasSubstr(kind == Kind::kSparse
                                      ? "ERROR.  ./z.cpf is larger than 1M bytes, and is not read"
                                      : "ERROR.  suites and personalities may read only regular "
                                        "files: ./z.cpf"));
    EXPECT_THAT(output, testing::Not(HasSubstr("search depth set to 5")));
    engine.Finish();
  }
}

// The user's own lines keep every command that waits, counts or starts a game, and may name a file
// of any size.
TEST(TradedFiles, LeaveTheUsersWaitsCountsAndGamesAlone) {
  const ScratchDirectory directory;
  directory.Put("plovix.hlp", "<long>\n" + std::string(30, '\n') + "<end>\n");
  directory.Put("plovix.rc", "perft 5\n");
  directory.Put("own", "tt\n-1\nread\ne4 e5\nexit\nhelp long\n\nepdhelp\n\n\n\n");
  PlantAll(directory, {{"big.cpf", Kind::kSparse, "2097152"}, {"big", Kind::kSparse, "2097152"}});
  const std::string output = RunEngine(directory,
                                       "input own\nedit\nd\nend\nsd 1\nanalyze\nexit\ngo\nnew\n"
                                       "list SP +bob personality big\nname bob\ninput big\nsd 7",
                                       {.arguments = {"perft 4"}});
  ExpectOutput(output,
               {"",
                {"total moves=197281", "total moves=4865609", "time used? ",
                 "read.White(1): ", "<return> for more...", "Available EPD glue",
                 "edit(white): ", "Analyze Mode", "Loading personality", "search depth set to 7."},
                {kRefusal, "larger than"}});
  EXPECT_TRUE(directory.Has("log.002"));
}

// A personality is for the play, and the machine's memory is the user's to give: past the bound a
// traded line sizes no table, and the table stays as the user's own lines left it.
TEST(TradedFiles, SizeNoTableBeyondTheirBound) {
  const std::string refusal =
      "ERROR.  suites and personalities may not size a table above 64M bytes: ";
  const struct {
    const char* personality;  // plovix.cpf, which also opens x.txt
    const char* rc;
    const char* typed;
    std::vector<std::string> expected;
    int refusals;
  } kCases[] = {
      {"hash 16M", "", "", {"hash table memory =   12M bytes.\n"}, 0},
      {"hashp 4M", "", "", {"pawn hash table memory = 2560K bytes.\n"}, 0},
      {"cache 8M", "", "", {"EGTB cache memory =    8M bytes.\n"}, 0},
      {"hash 64M\nhashp 64M\ncache 64M\nadaptive 1M 1M 64M 1M 64M",
       "",
       "",
       {"hash table memory =   48M", "pawn hash table memory =   40M", "cache memory =   64M",
        "maximum psize =    64M"},
       0},
      {"hash 4000M\nhashp 3000M\ncache 65M\nadaptive 1M 1M 1000M 1M 1M\nhash 65M",
       "",
       "hash\nhashp\ninfo",
       {refusal + "hash 4000M\n", refusal + "hashp 3000M\n", refusal + "cache 65M\n",
        refusal + "adaptive 1M 1M 1000M 1M 1M\n", refusal + "hash 65M\n",
        "hash table memory =    3M bytes.\n", "pawn hash table memory = 1280K bytes.\n",
        "EGTB cache memory =         1M"},
       5},
      // The file that it opens is as much from outside.
      {"input x.txt", "", "", {refusal + "cache 100M\n"}, 1},
      {"hash 1024M", "hash 128M", "hash", {refusal, "hash table memory =   96M bytes.\n"}, 1},
      // The user's own lines size the tables as they will.
      {"",
       "hashp 100M",
       "hash 128M\ncache 100M\nadaptive 1M 1M 1000M 1M 1M",
       {"pawn hash table memory =   80M", "hash table memory =   96M", "cache memory =  100M",
        "maximum hsize =  1000M"},
       0},
  };
  for (const auto& [personality, rc, typed, expected, refusals] : kCases) {
    SCOPED_TRACE(std::string(personality) + " | " + rc + " | " + typed);
    const ScratchDirectory directory;
    directory.Put("x.txt", "cache 100M\n");
    if (*personality != '\0') directory.Put("plovix.cpf", std::string(personality) + "\n");
    if (*rc != '\0') directory.Put("plovix.rc", std::string(rc) + "\n");
    const std::string output = RunEngine(directory, typed);
    ExpectOutput(output, {"", expected});
    EXPECT_EQ(CountOf(output, refusal), refusals) << output;
  }
}

// A line of a file is kept in bounded memory, however long it is: an endless file is read on.
TEST(FilesFromOutside, AreReadInBoundedMemory) {
  constexpr uint64_t kEnoughRead = uint64_t{256} << 20;
  constexpr uint64_t kMostMemory = uint64_t{96} << 20;
  for (const char* command : {"read /dev/zero", "input /dev/zero", "test /dev/zero"}) {
    const ScratchDirectory directory;
    // The address sanitizer would keep what is freed for a while, and count it.
    Engine engine(directory, {.environment = {"ASAN_OPTIONS=quarantine_size_mb=0"}});
    engine.Send(command);
    const std::string proc = "/proc/" + std::to_string(engine.pid());
    uint64_t read = 0;
    while (read < kEnoughRead) {
      std::istringstream io(FileContent(proc + "/io"));
      std::string key;
      while (io >> key && key != "rchar:") {
      }
      ASSERT_TRUE(io >> read) << command;
    }
    std::istringstream status(FileContent(proc + "/status"));
    uint64_t peak = 0;
    for (std::string key; status >> key;) {
      if (key == "VmHWM:") status >> peak;
    }
    EXPECT_LT(peak * 1024, kMostMemory) << command;
    engine.Kill();
  }
}

constexpr const char* kTooDeep = "ERROR.  command files open one another at most 16 deep: ";

// The name of each, and what it holds given the name of the next.
std::vector<std::string> PutChain(const ScratchDirectory& directory, int length,
                                  const std::function<std::string(int)>& name,
                                  const std::function<std::string(int, const std::string&)>& text) {
  std::vector<std::string> names;
  for (int link = 0; link < length; ++link) {
    names.push_back(name(link));
    directory.Put(name(link), text(link, name(link + 1)));
  }
  return names;
}

// Files of every kind open one another at most 16 deep in all, each chain ends with one refusal,
// and none takes long, however long it is.
TEST(FilesFromOutside, OpenOneAnotherAtMostSixteenDeepInAll) {
  constexpr int kLong = 300;
  const auto numbered = [](const char* stem, const char* extension) {
    return [=](int link) { return stem + std::to_string(link) + extension; };
  };
  {
    // At start-up: plovix.cpf, then 15 suites.
    const ScratchDirectory directory;
    PutChain(directory, kLong, numbered("s", ".txt"), [](int link, const std::string& next) {
      return "title t" + std::to_string(link) + "\ntest " + next + "\n";
    });
    directory.Put("plovix.cpf", "test s1.txt\n");
    Engine engine(directory);
    engine.Send("sd 7");
    const std::string output = engine.Finish();
    ExpectOutput(output, {"", {"! t15 ", kTooDeep + std::string("s16.txt\n"), "set to 7."}});
    EXPECT_EQ(CountOf(output, kTooDeep), 1);
    EXPECT_LT(engine.cost().wall, 10);
  }
  {
    // 16 input files, and the console's lines after them.
    const ScratchDirectory directory;
    PutChain(directory, kLong, numbered("f", ""),
             [](int, const std::string& next) { return "input " + next + "\n"; });
    directory.Put("plovix.cpf", "input f1\n");
    Engine engine(directory);
    engine.Send("sd 7");
    const std::string output = engine.Finish();
    ExpectOutput(output, {"", {kTooDeep + std::string("f17\n"), "set to 7."}});
    EXPECT_EQ(CountOf(output, kTooDeep), 1);
    EXPECT_LT(engine.cost().wall, 10);
  }
  {
    // The user's input file, then personalities and suites by turns: the 16th opens nothing.
    const ScratchDirectory directory;
    PutChain(directory, 15, numbered("m", ""), [](int link, const std::string& next) {
      return link % 2 == 0 ? "test " + next + "\n" : "title t\npersonality load " + next + "\n";
    });
    directory.Put("m14", "evtest e.epd\ninput more\ntest s\nsd 5\n");
    directory.Put("e.epd", kRecord);
    directory.Put("more", "sd 6\n");
    directory.Put("s", "title t\n");
    directory.Put("mine", "personality load m0\n");
    ExpectOutput(RunEngine(directory, "input mine\nsd 7"),
                 {"",
                  {"Loading personality file ./m14\n", kTooDeep + std::string("e.epd\n"),
                   kTooDeep + std::string("more\n"), kTooDeep + std::string("s\n"), "set to 5.",
                   "set to 7."},
                  {"set to 6.", "score="}});
  }
}

// A file that is there, but cannot be opened for want of files, is said to be so.
TEST(FilesFromOutside, SayWhenNoMoreFilesCanBeOpened) {
  const ScratchDirectory directory;
  PutChain(
      directory, 20, [](int link) { return "s" + std::to_string(link) + ".txt"; },
      [](int, const std::string& next) { return "title t\ntest " + next + "\n"; });
  directory.Put("plovix.cpf", "test s1.txt\ninput s1.txt\n");
  directory.Put("typed", "sd 7\n");
  const std::string command = "cd " + directory.path() + " && ulimit -n 16 && timeout 120 " +
                              PLOVIX_PROGRAM + " <typed >out.txt 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::string output = directory.Get("out.txt");
  ExpectOutput(output,
               {"", {".txt cannot be opened: too many files are open\n", "set to 7."}, {"exist"}});
}

// What files from outside start prints at most about 16M bytes in all, to the screen, the log and
// the game file together, and the rest of it is dropped; a suite or a game that the user names runs
// whole.
TEST(FilesFromOutside, PrintAtMostSixteenMegabytesInAll) {
  constexpr size_t kBound = size_t{16} << 20;
  constexpr size_t kLeeway = size_t{1} << 20;
  const std::string board = "setboard r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w";
  const auto displays = [](int count) {
    std::string lines;
    for (int line = 0; line < count; ++line) lines += "d\n";
    return lines;
  };
  // Some 22M bytes in all, as each display draws the board.
  std::string suite = "title t\nsd 1\n";
  for (int position = 0; position < 300; ++position) {
    suite += board + "\nsolution Nxf7\n" + displays(100);
  }
  const std::string repeated = board.substr(9) + "\n";
  std::string positions;
  while (positions.size() < (size_t{4} << 20)) positions += repeated;
  // A line for each record, some 27M bytes from one command.
  const std::string cooked = "8/8/8/8/8/8/8/K1k5 w - - bm Ka2; ce 32000; pv Kb1;\n";
  std::string records;
  while (records.size() < (size_t{40} << 20)) records += cooked;
  // The user's suite opens a command file, itself or through a personality, which waits on the
  // stack until the suite has ended.
  const std::string opens = "title t\ninput more\n" + suite.substr(8);
  const std::string loads = "title t\npersonality load p.cpf\n" + suite.substr(8);
  // Knights that go out and back, each move echoed as it is read and given 10 bytes of the game
  // file: some 20M bytes from one "read", and some 14M from a shorter game, which "history" shows
  // in 12M more.
  const auto knights = [](int moves) {
    std::string game = "[Event \"e\"]\n\n";
    for (int move = 0; move < moves; move += 2) game += "Nf3 Nf6 Ng1 Ng8\n";
    return game;
  };
  constexpr int kLongGame = 700000;  // moves of each side
  const std::string game = knights(kLongGame);
  const std::string whole_suite = "total positions searched..........         300\n";
  const std::string whole_game = "White(" + std::to_string(kLongGame + 1) + "): ";
  struct Case {
    const char* typed;
    std::vector<Plant> plants;
    bool bounded;
    std::string whole = {};  // shows that all of it ran
  };
  const std::vector<Case> cases = {
      {"", {{"plovix.cpf", Kind::kText, displays(500000)}}, true},
      {"",
       {{"plovix.cpf", Kind::kText, "evtest p.epd\n"}, {"p.epd", Kind::kText, positions}},
       true},
      {"", {{"plovix.cpf", Kind::kText, "test suite\n"}, {"suite", Kind::kText, suite}}, true},
      {"", {{"plovix.cpf", Kind::kText, "epdpflc p.epd\n"}, {"p.epd", Kind::kText, records}}, true},
      {"", {{"plovix.cpf", Kind::kText, "read g.pgn\n"}, {"g.pgn", Kind::kText, game}}, true},
      {"", {{"plovix.cpf", Kind::kText, "reada g.pgn\n"}, {"g.pgn", Kind::kText, game}}, true},
      {"",
       {{"plovix.cpf", Kind::kText, "read g.pgn\nhistory\n"},
        {"g.pgn", Kind::kText, knights(500000)}},
       true},
      {"test suite\n", {{"suite", Kind::kText, suite}}, false, whole_suite},
      {"test suite\n",
       {{"suite", Kind::kText, opens}, {"more", Kind::kText, "sd 6\n"}},
       false,
       whole_suite},
      {"test suite\n",
       {{"suite", Kind::kText, loads},
        {"p.cpf", Kind::kText, "input more\n"},
        {"more", Kind::kText, "sd 6\n"}},
       false,
       whole_suite},
      {"read g.pgn\n", {{"g.pgn", Kind::kText, game}}, false, whole_game},
  };
  for (const Case& test : cases) {
    const ScratchDirectory directory;
    PlantAll(directory, test.plants);
    Engine engine(directory);
    engine.Send(std::string(test.typed) + "sd 7");
    const std::string output = engine.Finish();
    const size_t printed =
        output.size() + directory.Get("log.001").size() + directory.Get("game.001").size();
    const std::string first = test.plants[0].content.substr(0, 24);
    EXPECT_THAT(output, HasSubstr("set to 7.")) << first;
    EXPECT_LT(engine.cost().wall, 60) << first;
    if (test.bounded) {
      // A build with sanitizers may come to the bound of time first.
      const std::string slow = "ERROR.  ./plovix.cpf and what it started took more than 10 seconds";
      const bool by_time = output.find(slow) != std::string::npos;
      EXPECT_THAT(output, HasSubstr(by_time ? slow + ": the rest is dropped\n"
                                            : "ERROR.  ./plovix.cpf and what it started printed "
                                              "more than 16M bytes: the rest is dropped\n"));
      if (!by_time) {
        EXPECT_GT(printed, kBound) << first;
      }
      EXPECT_LT(printed, kBound + kLeeway) << first;
    } else {
      EXPECT_THAT(output, HasSubstr(test.whole));
      EXPECT_GT(printed, kBound + kLeeway) << first;
    }
  }
}

// Outside the searches that a typed line could stop, what files from outside start works for at
// most about 10 seconds in all, and an interface that waits for the start, or for its "ping", waits
// no longer. Each of these takes that long.
void ExpectTenSecondsAtMost(const std::string& personality, const Launch& launch = {}) {
  const ScratchDirectory directory;
  directory.Put("plovix.cpf", personality);
  directory.Put("suite", "title t\nst 1000\nsolution e4\nsolution d4\n");
  directory.Put("long", "st 1000\ngo\n");
  directory.Put("deep", "sd 60\ngo\n");
  directory.Put("outer", "input long\n");
  Engine engine(directory, launch);
  engine.Send("ping 1");
  const std::string output = engine.WaitFor("pong 1");
  engine.Finish();
  ExpectOutput(output,
               {"",
                {"ERROR.  ./plovix.cpf and what it started took more than 10 seconds: the rest is "
                 "dropped\n",
                 "pong 1"}});
  if (launch.arguments == std::vector<std::string>{"xboard"}) {
    EXPECT_THAT(output, HasSubstr("feature done=1\n"));
  }
  // An interface that has asked for no move is sent none.
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    const bool relayed = line.starts_with('*') && !line.starts_with("*whisper");
    EXPECT_FALSE(line.starts_with("move ") || relayed) << personality << line;
  }
  EXPECT_GT(engine.cost().wall, 10) << personality;
  EXPECT_LT(engine.cost().wall, 40) << personality;
}

std::string Lines(const std::string& line, int count) {
  std::string lines;
  for (int copy = 0; copy < count; ++copy) lines += line + "\n";
  return lines;
}

TEST(TimeBoundOfFilesFromOutside, EndsManyCounts) {
  ExpectTenSecondsAtMost(
      "setboard r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq\n" +
          Lines("perft 4", 5000),
      {.arguments = {"xboard"}});
}

// With lines piped to the console, nothing would stop the search of the suite; under an interface
// nobody types, and the interface waits for its pong.
TEST(TimeBoundOfFilesFromOutside, EndsASearchThatNoTypedLineCanStop) {
  ExpectTenSecondsAtMost("test suite\n");
}

// The searches of a suite, and those that a line of an input file begins, which go on once they
// have read past the end of that file and closed it, one file deep or two.
const char* const kLongSearches[] = {"test suite\n", "input long\n", "input deep\n",
                                     "input outer\n"};

TEST(TimeBoundOfFilesFromOutside, EndsASearchUnderAnInterface) {
  for (const char* personality : kLongSearches) {
    ExpectTenSecondsAtMost(personality, {.arguments = {"xboard"}});
  }
}

// A relay of a chess server types nothing either.
TEST(TimeBoundOfFilesFromOutside, EndsASearchInIcsMode) {
  for (const char* personality : kLongSearches) {
    ExpectTenSecondsAtMost(personality, {.arguments = {"ics"}});
  }
}

// One that ends by itself plays no move either, and the interface's own game is played as ever.
TEST(TimeBoundOfFilesFromOutside, PlayNoMoveOfTheirSearchUnderAnInterface) {
  // PLOVIX_XBOARD tells of an interface before it has said a word.
  for (const Launch& launch :
       {Launch{.arguments = {"xboard"}}, Launch{.environment = {"PLOVIX_XBOARD=1"}}}) {
    const ScratchDirectory directory;
    directory.Put("plovix.cpf", "input short\n");
    directory.Put("short", "sd 3\ngo\n");
    Engine engine(directory, launch);
    engine.Send("xboard\nprotover 2\nping 1");
    const std::string before = engine.WaitFor("pong 1");
    EXPECT_THAT(before, Not(HasSubstr("move ")));
    // The board is where the interface left it.
    engine.Send("force\ne4\nping 2");
    EXPECT_THAT(engine.WaitFor("pong 2"), Not(HasSubstr("Illegal move")));
    engine.Send("new\nsd 3\ne4\nping 3");
    EXPECT_THAT(engine.WaitFor("pong 3"), HasSubstr("\nmove "));
    engine.Finish();
  }
}

// The interface knows nothing of that search: what it asks for, and that search would keep from
// running, runs once the search has stopped.
TEST(TimeBoundOfFilesFromOutside, GiveWayToWhatTheInterfaceAsksFor) {
  const ScratchDirectory directory;
  directory.Put("plovix.cpf", "input long\n");
  directory.Put("long", "st 1000\ngo\n");
  Engine engine(directory, {.arguments = {"xboard"}});
  engine.Send("protover 2\nst 1\ngo\nping 1");
  const std::string output = engine.WaitFor("pong 1");
  EXPECT_THAT(output, HasSubstr("\nmove "));
  EXPECT_THAT(output, Not(HasSubstr("more than 10 seconds")));
  engine.Finish();
}

TEST(TimeCommands, SetTheControl) {
  ExpectTranscripts({
      {"level 40 120 0\nclock",
       {"40 moves/120 minutes primary time control\n40 moves/120 minutes secondary time control\n",
        "2:00 (Plovix)", "2:00 (opponent).\n40 moves to next time control (Plovix)\n"}},
      {"level 0 5 3\nclock",
       {" game/5 minutes primary time control\nincrement 3 seconds.\n", "Sudden-death"}},
      // Three quarters of 0.10 + 30.00 / 28, as pondering is off.
      {"easy\nlevel 0 0:30 0.1\ntt\n-1", {"time limit 0.87 "}},
      {"level 0 0:30 0.1\ninfo", {"increment 0.10 seconds.\n", "increment 0.10 seconds.\n"}},
      // The operator's second is kept for 28 moves, not for the 1000 of sudden death: three
      // quarters of 1.2 times 3.00 + (300.00 - 28.00) / 28, and at most 272.00 / 4 + 15.25.
      {"easy\nlevel 0 5 3\noperator 1\ntt\n-1", {"time limit 11.43 (+0.00) (1:23)"}},
      {"time 40 120 sd 30 5\nsurplus",
       {"40 moves/120 minutes primary time control\ngame/30 minutes secondary time control\n"
        "increment 5 seconds.\n",
        "20:00"}},
      {"time sd 30\nreset 1", {" game/30 minutes primary", "NOTICE: 1000 moves"}},
      {"time 0 5\nlevel -1 5 0\nclock", {"ERROR", "ERROR", "60 moves to next"}, {"primary"}},
      {"settc 5 1:30 10\ntimeleft 60 7200\nclock",
       {"90:00 (plovix).\n", "10:00 (opponent).\n5 moves", "2:00 (Plovix)", "0:01 (opponent)"}},
      {"operator 2:00\nclock 1", {"reserving 120 seconds", "ERROR:  resetting operator time"}},
      {"st 2.5\nusage -80\ntimebook 600 10",
       {"search time set to 2.50.\n", "set to -50 percent", "ERROR, factor must be"},
       {"span"}},
      {"adaptive 1M 1M 8M 64K 1M\nlevel 60 1 0", {"hash table memory = ", "1536K", "pawn hash"}},
      {"tt\n500\n0\n-1\nsd 1\ntt\n7",
       {"time used? ", "58 moves to next", "White(1): search depth set", "time used? White(1): "}},
  });
}

TEST(Settings, AreLimitedAndReported) {
  ExpectTranscripts({
      {"hash 47K\nhash 48K\nhash 10M\nhashp 15K\nhashp 16K",
       {"ERROR.  Minimum hash table size is 48K bytes.\n", " 48K bytes.\n", " 6M bytes.\n",
        "ERROR.  Minimum pawn hash table size is 16K bytes.\n", " 10K bytes.\n"}},
      {"hash 48K\nhash 900000000000M\nsd 4\ngo",
       {"malloc() failed, not enough memory.\n", " 48K bytes.\n", "time used"}},
      {"extensions check 2\nextensions onerep 0.6",
       {"in-check extension...................1.00", "one-reply extension..................0.50"}},
      {"reduce value 2.5\nselective 2 3\nselective -1 -1",
       {"reduce value    2.0\n", "null depth set to 2/3 (min/max)\n", "null move disabled.\n"}},
      {"mt 12\nmt 0\nsmpmin 30\nsmpnice 0\nsmproot 0",
       {"ERROR - Plovix was compiled with CPUS=8.  mt can not exceed this value.\n"
        "max threads set to 8\n",
        "parallel threads disabled.\n", "minimum thread depth set to 30%\n",
        "SMP keep extra processes when idle\n", "SMP search split at ply > 1\n"}},
      {"rating 0 0\ndrawscore\ncomputer\nrating 0 0\ndrawscore",
       {"draw score set to   -0.20 pawns.\n", "playing a computer!\n", "   0.01 pawns.\n"}},
      {"mode tournament\nmode match\nmode x", {"tournament mode.\n", "normal mode.\n", "usage:"}},
  });
}

TEST(Settings, CannotCrashTheSearchHoweverAbsurd) {
  for (const std::string number : {"-99999999999", "-1", "0", "99999999999"}) {
    std::string input = "mt 2\nsd 4\n";
    for (std::string command : {"extensions check N",
                                "reduce value N",
                                "reduce mindepth N",
                                "selective N N",
                                "smpmin N",
                                "smpgroup N",
                                "noise N",
                                "drawscore N",
                                "operator N",
                                "surplus N",
                                "usage N",
                                "resign N N",
                                "level N N N",
                                "level 1 N N",
                                "time N N N N N",
                                "clock N N",
                                "settc N N N",
                                "timeleft N N",
                                "st N",
                                "sn N",
                                "mn N",
                                "reset N"}) {
      while (CountOf(command, "N") != 0) command.replace(command.find('N'), 1, number);
      input += "new\n" + command + "\ngo\n";
    }
    EXPECT_EQ(CountOf(RunEngine(input), "time used:"), CountOf(input, "\ngo")) << number;
  }
}

}  // namespace
}  // namespace plovix::test
